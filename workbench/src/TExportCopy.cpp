#include "TExportCopy.h"

#include "VTKUtil.h"

#include <vtkAbstractArray.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkDataSetAttributes.h>
#include <vtkFieldData.h>
#include <vtkInformation.h>
#include <vtkLookupTable.h>
#include <vtkImageData.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTexture.h>

namespace
{
// A new array object over the same values (a data array's buffer is shared and
// reference counted); other arrays, which have no buffer to share, are copied.
vtkSmartPointer<vtkAbstractArray> ownArray(vtkAbstractArray* array)
{
    if (!array)
        return nullptr;
    auto copy = vtkSmartPointer<vtkAbstractArray>::Take(array->NewInstance());
    auto* values = vtkDataArray::SafeDownCast(array);
    if (values)
    {
        vtkDataArray::SafeDownCast(copy)->ShallowCopy(values);
    }
    else
    {
        copy->DeepCopy(array);
    }
    // A deep copy (other arrays, and data arrays of another storage) brings the
    // information along: it starts empty, as the shared ones do.
    if (copy->HasInformation())
        copy->GetInformation()->Clear();
    // Not every kind of array copies its names (bit arrays do not).
    copy->SetName(array->GetName());
    copy->CopyComponentNames(array);
    // A shallow copy leaves the lookup table behind. The export gets a table of its
    // own, so that nothing the export does with it (the OBJ and U3D exports draw
    // the copy) reaches the document's table.
    if (values && values->GetLookupTable())
    {
        vtkLookupTable* table = values->GetLookupTable();
        auto own = vtkSmartPointer<vtkLookupTable>::Take(table->NewInstance());
        own->DeepCopy(table);
        vtkDataArray::SafeDownCast(copy)->SetLookupTable(own);
    }
    return copy;
}

void copyFieldData(vtkFieldData* from, vtkFieldData* to)
{
    to->Initialize();
    for (int i = 0; from && i < from->GetNumberOfArrays(); ++i)
        to->AddArray(ownArray(from->GetAbstractArray(i)));
}

void copyAttributes(vtkDataSetAttributes* from, vtkDataSetAttributes* to)
{
    copyFieldData(from, to);
    if (!from)
        return;
    int active[vtkDataSetAttributes::NUM_ATTRIBUTES];
    from->GetAttributeIndices(active);
    for (int attribute = 0; attribute < vtkDataSetAttributes::NUM_ATTRIBUTES; ++attribute)
        if (active[attribute] >= 0)
            to->SetActiveAttribute(active[attribute], attribute);
}

vtkSmartPointer<vtkPoints> ownPoints(vtkPoints* points)
{
    if (!points)
        return nullptr;
    auto copy = vtkSmartPointer<vtkPoints>::New();
    copy->SetData(vtkDataArray::SafeDownCast(ownArray(points->GetData())));
    return copy;
}

// A cell array with its own cursor over the same offsets and connectivity.
vtkSmartPointer<vtkCellArray> ownCells(vtkCellArray* cells)
{
    auto copy = vtkSmartPointer<vtkCellArray>::New();
    if (!cells)
        return copy;
    vtkSmartPointer<vtkAbstractArray> offsets = ownArray(cells->GetOffsetsArray());
    vtkSmartPointer<vtkAbstractArray> connectivity = ownArray(cells->GetConnectivityArray());
    if (!copy->SetData(vtkDataArray::SafeDownCast(offsets),
                       vtkDataArray::SafeDownCast(connectivity)))
        copy->DeepCopy(cells); // storage of a kind SetData does not take
    return copy;
}

void copyDataSetParts(vtkDataSet* from, vtkDataSet* to)
{
    copyAttributes(from->GetPointData(), to->GetPointData());
    copyAttributes(from->GetCellData(), to->GetCellData());
    copyFieldData(from->GetFieldData(), to->GetFieldData());
}
} // namespace

vtkSmartPointer<vtkPolyData> TExportCopy::of(vtkPolyData* pd)
{
    if (!pd)
        return nullptr;
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->SetPoints(ownPoints(pd->GetPoints()));
    // The model's cell arrays are only asked for when they exist and hold cells:
    // GetVerts() and the like make a missing one, which would change the model.
    if (pd->GetNumberOfVerts() > 0)
        copy->SetVerts(ownCells(pd->GetVerts()));
    if (pd->GetNumberOfLines() > 0)
        copy->SetLines(ownCells(pd->GetLines()));
    if (pd->GetNumberOfPolys() > 0)
        copy->SetPolys(ownCells(pd->GetPolys()));
    if (pd->GetNumberOfStrips() > 0)
        copy->SetStrips(ownCells(pd->GetStrips()));
    copyDataSetParts(pd, copy);
    return copy;
}

vtkSmartPointer<vtkDataObject> TExportCopy::of(vtkDataObject* obj)
{
    if (!obj)
        return nullptr;
    if (auto* pd = vtkPolyData::SafeDownCast(obj))
        return of(pd);
    if (auto* blocks = vtkMultiBlockDataSet::SafeDownCast(obj))
    {
        auto copy = vtkSmartPointer<vtkMultiBlockDataSet>::New();
        copy->SetNumberOfBlocks(blocks->GetNumberOfBlocks());
        for (unsigned int i = 0; i < blocks->GetNumberOfBlocks(); ++i)
        {
            copy->SetBlock(i, of(blocks->GetBlock(i)));
            if (blocks->HasMetaData(i))
                copy->GetMetaData(i)->Copy(blocks->GetMetaData(i));
        }
        copyFieldData(blocks->GetFieldData(), copy->GetFieldData());
        return copy;
    }
    auto copy = vtkSmartPointer<vtkDataObject>::Take(obj->NewInstance());
    copy->ShallowCopy(obj);
    if (auto* from = vtkDataSet::SafeDownCast(obj))
    {
        auto* to = vtkDataSet::SafeDownCast(copy);
        copyDataSetParts(from, to);
        if (auto* pointSet = vtkPointSet::SafeDownCast(to))
            pointSet->SetPoints(ownPoints(vtkPointSet::SafeDownCast(from)->GetPoints()));
    }
    else
    {
        copyFieldData(obj->GetFieldData(), copy->GetFieldData());
    }
    return copy;
}

vtkSmartPointer<vtkProperty> TExportCopy::of(vtkProperty* property)
{
    if (!property)
        return nullptr;
    auto copy = vtkSmartPointer<vtkProperty>::New();
    VTKUtil::deepCopyProperty(copy, property);
    copy->RemoveAllTextures();
    for (const auto& named : property->GetAllTextures())
    {
        vtkTexture* from = named.second;
        vtkNew<vtkTexture> texture;
        texture->SetInputData(of(from->GetInput()));
        texture->SetInterpolate(from->GetInterpolate());
        texture->SetMipmap(from->GetMipmap());
        texture->SetMaximumAnisotropicFiltering(from->GetMaximumAnisotropicFiltering());
        texture->SetQuality(from->GetQuality());
        texture->SetColorMode(from->GetColorMode());
        texture->SetLookupTable(from->GetLookupTable());
        texture->SetTransform(from->GetTransform());
        texture->SetBlendingMode(from->GetBlendingMode());
        texture->SetPremultipliedAlpha(from->GetPremultipliedAlpha());
        texture->SetRestrictPowerOf2ImageSmaller(from->GetRestrictPowerOf2ImageSmaller());
        texture->SetCubeMap(from->GetCubeMap());
        texture->SetUseSRGBColorSpace(from->GetUseSRGBColorSpace());
        texture->SetBorderColor(from->GetBorderColor());
        texture->SetWrap(from->GetWrap());
        copy->SetTexture(named.first.c_str(), texture);
    }
    return copy;
}

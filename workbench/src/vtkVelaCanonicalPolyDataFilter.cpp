#include "vtkVelaCanonicalPolyDataFilter.h"

#include "ShapeKernelInput.h"

#include <vtkAlgorithm.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCellType.h>
#include <vtkGeometryFilter.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointSet.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>
#include <vtkVertexGlyphFilter.h>

#include <algorithm>
#include <numeric>
#include <vector>

vtkStandardNewMacro(vtkVelaCanonicalPolyDataFilter);

namespace
{
// A set of points without cells, or with vertex cells only, becomes one vertex per
// point, whatever its vertex cells held.
bool onlyVertexCells(vtkPointSet* input)
{
    for (vtkIdType c = 0; c < input->GetNumberOfCells(); ++c)
    {
        const int type = input->GetCellType(c);
        if (type != VTK_VERTEX && type != VTK_POLY_VERTEX && type != VTK_EMPTY_CELL)
            return false;
    }
    return true;
}

// What the geometry filter names the cell each of its cells comes from.
const char* const originName = "vtkVelaCanonicalPolyDataFilter origin";

// The cells of one cell array in the order of the cells they come from, and faces of
// one cell by their point ids; their cell data follows them into `data`.
vtkSmartPointer<vtkCellArray> ordered(vtkCellArray* cells, vtkIdTypeArray* origin,
                                      vtkCellData* from, vtkIdType& first, vtkCellData* data,
                                      vtkIdType& next)
{
    const vtkIdType n = cells->GetNumberOfCells();
    std::vector<vtkIdType> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    vtkNew<vtkIdList> a;
    vtkNew<vtkIdList> b;
    std::sort(order.begin(), order.end(),
              [&](vtkIdType i, vtkIdType j)
              {
                  const vtkIdType oi = origin->GetValue(first + i);
                  const vtkIdType oj = origin->GetValue(first + j);
                  if (oi != oj)
                      return oi < oj;
                  cells->GetCellAtId(i, a);
                  cells->GetCellAtId(j, b);
                  return std::lexicographical_compare(
                      a->GetPointer(0), a->GetPointer(0) + a->GetNumberOfIds(), b->GetPointer(0),
                      b->GetPointer(0) + b->GetNumberOfIds());
              });
    auto result = vtkSmartPointer<vtkCellArray>::New();
    result->AllocateExact(n, cells->GetNumberOfConnectivityIds());
    for (vtkIdType i : order)
    {
        cells->GetCellAtId(i, a);
        result->InsertNextCell(a);
        data->CopyData(from, first + i, next++);
    }
    first += n;
    return result;
}

// VTK 9.1's geometry filter works in threads and hands out its cells in the order the
// threads finish: the same file would read as a model of another cell order each time.
void orderByOrigin(vtkPolyData* pd)
{
    vtkCellData* cellData = pd->GetCellData();
    vtkSmartPointer<vtkIdTypeArray> origin =
        vtkIdTypeArray::SafeDownCast(cellData->GetArray(originName));
    if (!origin || origin->GetNumberOfValues() != pd->GetNumberOfCells())
        return;
    cellData->RemoveArray(originName);
    vtkNew<vtkCellData> data;
    data->CopyAllocate(cellData, pd->GetNumberOfCells());
    vtkIdType first = 0;
    vtkIdType next = 0;
    // Cell ids run through vertices, lines, polygons and strips in that order.
    auto verts = ordered(pd->GetVerts(), origin, cellData, first, data, next);
    auto lines = ordered(pd->GetLines(), origin, cellData, first, data, next);
    auto polys = ordered(pd->GetPolys(), origin, cellData, first, data, next);
    auto strips = ordered(pd->GetStrips(), origin, cellData, first, data, next);
    pd->SetVerts(verts);
    pd->SetLines(lines);
    pd->SetPolys(polys);
    pd->SetStrips(strips);
    data->Squeeze();
    cellData->ShallowCopy(data);
}
} // namespace

void vtkVelaCanonicalPolyDataFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    // No settings of its own.
    this->Superclass::PrintSelf(os, indent);
}

int vtkVelaCanonicalPolyDataFilter::FillInputPortInformation(int, vtkInformation* info)
{
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPointSet");
    return 1;
}

int vtkVelaCanonicalPolyDataFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                                vtkInformationVector* outputVector)
{
    vtkPointSet* input = vtkPointSet::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!input || !output || (!input->GetPoints() && input->GetNumberOfCells() == 0))
        return 1;
    // A damaged file can hand over cells that name missing points, offsets past
    // the connectivity or arrays shorter than the points: the triangle filter would
    // read past them.
    if (!ShapeKernelInput::isSound(this, input))
        return 0;

    vtkNew<vtkVertexGlyphFilter> vertices;
    vtkSmartPointer<vtkPolyData> polyData = vtkPolyData::SafeDownCast(input);
    if (!polyData && !onlyVertexCells(input))
    {
        // VTK's own conversion keeps vertices, lines, polygons and the outer faces of
        // volume cells; the triangles are made from its result below.
        vtkNew<vtkGeometryFilter> geometry;
        geometry->SetInputData(input);
        geometry->PassThroughCellIdsOn();
        geometry->SetOriginalCellIdsName(originName);
        geometry->Update();
        polyData = geometry->GetOutput();
        orderByOrigin(polyData);
    }
    if (polyData)
    {
        vtkNew<vtkTriangleFilter> triangles;
        triangles->SetInputData(polyData);
        triangles->Update();
        if (triangles->GetOutput()->GetNumberOfCells() > 0)
        {
            output->ShallowCopy(triangles->GetOutput());
            return 1;
        }
        vertices->SetInputData(triangles->GetOutput());
    }
    else
    {
        vertices->SetInputData(input);
    }
    vertices->Update();
    output->ShallowCopy(vertices->GetOutput());
    return 1;
}

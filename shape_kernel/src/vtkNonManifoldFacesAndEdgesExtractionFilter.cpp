/*
 * Finds the edges of a mesh that are shared by three or more faces and outputs them as lines.
 * Polygons, followed by the triangles of any triangle strips, form a working mesh with point
 * links. Each edge of each face is checked against the faces across it. A qualifying edge gives
 * one line per bordering face. Its end points are merged through the locator, so shared points are
 * output once, and the face's working-mesh id goes into the "Face IDs" cell array. Point data
 * comes from the input points, and cell data from the input cell each face came from.
 */
#include "vtkNonManifoldFacesAndEdgesExtractionFilter.h"

#include "ShapeKernelInput.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMergePoints.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleStrip.h>

#include <algorithm>
#include <vector>

vtkStandardNewMacro(vtkNonManifoldFacesAndEdgesExtractionFilter);

namespace
{
// Used both for a normal result and for an input without faces, so a caller can find the array by
// name even when it is empty.
vtkSmartPointer<vtkIdTypeArray> makeFaceIds()
{
    auto faceIds = vtkSmartPointer<vtkIdTypeArray>::New();
    faceIds->SetName("Face IDs");
    faceIds->SetNumberOfComponents(1);
    return faceIds;
}
} // namespace

// Releases the locator reference.
vtkNonManifoldFacesAndEdgesExtractionFilter::~vtkNonManifoldFacesAndEdgesExtractionFilter()
{
    this->SetLocator(nullptr);
}

// Holds a counted reference to the locator and releases the old one; setting the same locator
// again changes nothing.
void vtkNonManifoldFacesAndEdgesExtractionFilter::SetLocator(vtkIncrementalPointLocator* locator)
{
    if (locator == this->Locator)
    {
        return;
    }
    if (this->Locator)
    {
        this->Locator->UnRegister(this);
    }
    this->Locator = locator;
    if (locator)
    {
        locator->Register(this);
    }
    this->Modified();
}

// A vtkMergePoints locator is made only when none was set; the vtkNew reference ends with this
// scope, leaving only the filter's reference.
void vtkNonManifoldFacesAndEdgesExtractionFilter::CreateDefaultLocator()
{
    if (!this->Locator)
    {
        vtkNew<vtkMergePoints> locator;
        this->SetLocator(locator);
    }
}

void vtkNonManifoldFacesAndEdgesExtractionFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "Locator: " << static_cast<void*>(this->Locator) << "\n";
}

int vtkNonManifoldFacesAndEdgesExtractionFilter::RequestData(vtkInformation*,
                                                             vtkInformationVector** inputVector,
                                                             vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }
    vtkPoints* inputPoints = input->GetPoints();
    const vtkIdType pointCount = inputPoints->GetNumberOfPoints();
    vtkCellArray* inputPolys = input->GetPolys();
    vtkCellArray* inputStrips = input->GetStrips();
    const vtkIdType polyCount = inputPolys->GetNumberOfCells();
    const vtkIdType stripCount = inputStrips->GetNumberOfCells();
    if (pointCount < 1 || (polyCount < 1 && stripCount < 1))
    {
        // An input without points or faces gets an empty "Face IDs" array and no geometry.
        output->GetCellData()->AddArray(makeFaceIds());
        return 1;
    }
    if (!ShapeKernelInput::hasValidCells(this, input) ||
        !ShapeKernelInput::hasFullAttributes(this, input))
    {
        return 1;
    }

    // The working mesh: polygons, then the strips' triangles. sourceCell maps each of
    // its cells to the input cell it came from (input ids count vertices and lines first).
    const vtkIdType firstPolyId = input->GetNumberOfVerts() + input->GetNumberOfLines();
    // Without strips, the input's polygon array is used as it is; with strips, a copy is built so
    // the input is not changed.
    vtkSmartPointer<vtkCellArray> polys = inputPolys;
    std::vector<vtkIdType> stripOfTriangle;
    if (stripCount > 0)
    {
        polys = vtkSmartPointer<vtkCellArray>::New();
        if (polyCount > 0)
        {
            polys->DeepCopy(inputPolys);
        }
        else
        {
            polys->AllocateEstimate(stripCount, 3);
        }
        auto strips = vtk::TakeSmartPointer(inputStrips->NewIterator());
        for (strips->GoToFirstCell(); !strips->IsDoneWithTraversal(); strips->GoToNextCell())
        {
            vtkIdType stripSize;
            const vtkIdType* stripIds;
            strips->GetCurrentCell(stripSize, stripIds);
            vtkTriangleStrip::DecomposeStrip(static_cast<int>(stripSize), stripIds, polys);
            // Each triangle added for this strip is tagged with the strip's index. For example,
            // with 4 polygons, if strip 0 yields 3 triangles, stripOfTriangle becomes {0,0,0} for
            // working cells 4 to 6; resize fills only the new entries.
            stripOfTriangle.resize(polys->GetNumberOfCells() - polyCount,
                                   strips->GetCurrentCellId());
        }
    }
    auto sourceCell = [&](vtkIdType cellId)
    {
        // With 1 vertex, 2 lines, 4 polygons and the strip above, working cell 2 maps to input
        // cell 3 + 2 = 5, and working cell 5 maps to 3 + 4 + 0 = 7.
        return cellId < polyCount ? firstPolyId + cellId
                                  : firstPolyId + polyCount + stripOfTriangle[cellId - polyCount];
    };

    vtkNew<vtkPolyData> mesh;
    mesh->SetPoints(inputPoints);
    mesh->SetPolys(polys);
    // The links let GetCellEdgeNeighbors find the cells at each edge's two points.
    mesh->BuildLinks();
    const vtkIdType cellCount = mesh->GetNumberOfCells();

    vtkNew<vtkPoints> points;
    points->SetDataType(inputPoints->GetDataType());
    // The output is estimated at a tenth of the input, and the arrays grow when more is needed.
    points->Allocate(pointCount / 10 + 1);
    vtkNew<vtkCellArray> lines;
    lines->AllocateEstimate(cellCount / 10 + 1, 2);
    vtkSmartPointer<vtkIdTypeArray> faceIds = makeFaceIds();
    faceIds->Allocate(cellCount / 10 + 1);
    vtkPointData* inputPD = input->GetPointData();
    vtkCellData* inputCD = input->GetCellData();
    vtkPointData* outputPD = output->GetPointData();
    vtkCellData* outputCD = output->GetCellData();
    outputPD->CopyAllocate(inputPD, pointCount / 10 + 1);
    outputCD->CopyAllocate(inputCD, cellCount / 10 + 1);

    this->CreateDefaultLocator();
    // The input bounds cover every point that can be inserted.
    this->Locator->InitPointInsertion(points, input->GetBounds(), pointCount / 10 + 1);

    vtkNew<vtkIdList> cellPoints;
    vtkNew<vtkIdList> neighbors;
    // Progress is reported about twenty times; the + 1 keeps the interval non-zero for small
    // meshes.
    const vtkIdType progressInterval = cellCount / 20 + 1;
    for (vtkIdType c = 0; c < cellCount; ++c)
    {
        if (c % progressInterval == 0)
        {
            this->UpdateProgress(static_cast<double>(c) / static_cast<double>(cellCount));
            if (this->GetAbortExecute())
            {
                // After an abort, the lines found so far are still output.
                break;
            }
        }
        mesh->GetCellPoints(c, cellPoints);
        const vtkIdType size = cellPoints->GetNumberOfIds();
        for (vtkIdType i = 0; i < size; ++i)
        {
            // Edges go round the face, with the last point joined back to the first: a triangle
            // (a,b,c) gives ab, bc and ca.
            const vtkIdType ends[2] = {cellPoints->GetId(i), cellPoints->GetId((i + 1) % size)};
            // A repeated point is no edge; its "neighbours" would be every cell at the point.
            if (ends[0] == ends[1])
            {
                continue;
            }
            mesh->GetCellEdgeNeighbors(c, ends[0], ends[1], neighbors);
            // The neighbour list excludes the face itself, so a count of two or more means at
            // least three faces share the edge.
            if (neighbors->GetNumberOfIds() < 2)
            {
                continue;
            }
            vtkIdType lineIds[2];
            for (int e = 0; e < 2; ++e)
            {
                double x[3];
                inputPoints->GetPoint(ends[e], x);
                // Point data is copied only when the locator adds a new point, so a merged point
                // keeps the data of its first insertion.
                if (this->Locator->InsertUniquePoint(x, lineIds[e]))
                {
                    outputPD->CopyData(inputPD, ends[e], lineIds[e]);
                }
            }
            const vtkIdType lineId = lines->InsertNextCell(2, lineIds);
            // The line takes the cell data of the input cell its face came from.
            outputCD->CopyData(inputCD, sourceCell(c), lineId);
            // There is one line per bordering face: an edge shared by three faces gives three
            // lines with three different face ids.
            faceIds->InsertNextValue(c);
        }
    }

    output->SetPoints(points);
    output->SetLines(lines);
    output->Squeeze();
    // Clears the locator's search structure before the next run.
    this->Locator->Initialize();
    outputCD->AddArray(faceIds);
    if (faceIds->GetNumberOfTuples() > 0)
    {
        outputCD->SetActiveScalars("Face IDs");
    }
    return 1;
}

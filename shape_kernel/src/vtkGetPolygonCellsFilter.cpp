/*
 * Copies the polygons of a poly data into a new mesh that holds only those polygons and the points
 * they use. Points are renumbered in order of first use. Point attributes follow their points and
 * cell attributes follow their polygons. Each kept point passes through OperateOnPoint, which here
 * copies it unchanged. Every failed check returns 0, which the pipeline reports as an error.
 */
#include "vtkGetPolygonCellsFilter.h"

#include "ShapeKernelInput.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vector>

vtkStandardNewMacro(vtkGetPolygonCellsFilter);

void vtkGetPolygonCellsFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
}

void vtkGetPolygonCellsFilter::OperateOnPoint(double in[3], double out[3])
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

int vtkGetPolygonCellsFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                          vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    // Missing points, an empty polygon array, incomplete attributes and bad point ids all fail the
    // request.
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 0;
    }
    vtkPoints* inputPoints = input->GetPoints();
    const vtkIdType inputPointCount = inputPoints->GetNumberOfPoints();
    vtkCellArray* inputPolys = input->GetPolys();
    if (inputPointCount < 1 || inputPolys->GetNumberOfCells() < 1)
    {
        return 0;
    }
    if (!ShapeKernelInput::hasFullAttributes(this, input))
    {
        return 0;
    }

    vtkPointData* inputPD = input->GetPointData();
    vtkCellData* inputCD = input->GetCellData();
    vtkPointData* outputPD = output->GetPointData();
    vtkCellData* outputCD = output->GetCellData();
    // Allocated for the full input sizes, which bound what can be copied.
    outputPD->CopyAllocate(inputPD, inputPointCount);
    outputCD->CopyAllocate(inputCD, inputPolys->GetNumberOfCells());

    vtkNew<vtkPoints> points;
    points->SetDataType(inputPoints->GetDataType());
    points->Allocate(inputPointCount);
    vtkNew<vtkCellArray> polys;
    polys->AllocateCopy(inputPolys);
    // Maps input point ids to output ids, with -1 for points no polygon has used yet. For polygons
    // (5,2) and then (2,9), points 5, 2 and 9 become 0, 1 and 2.
    std::vector<vtkIdType> outputIdOf(inputPointCount, -1);
    vtkNew<vtkIdList> cellIds;
    cellIds->Allocate(inputPolys->GetMaxCellSize());

    // Cell ids count vertices and lines before polygons.
    const vtkIdType firstPolyId = input->GetNumberOfVerts() + input->GetNumberOfLines();
    auto cells = vtk::TakeSmartPointer(inputPolys->NewIterator());
    for (cells->GoToFirstCell(); !cells->IsDoneWithTraversal(); cells->GoToNextCell())
    {
        vtkIdType cellSize;
        const vtkIdType* ids;
        cells->GetCurrentCell(cellSize, ids);
        cellIds->Reset();
        for (vtkIdType k = 0; k < cellSize; ++k)
        {
            const vtkIdType inputId = ids[k];
            if (inputId < 0 || inputId >= inputPointCount)
            {
                vtkErrorMacro("Polygon " << cells->GetCurrentCellId()
                                         << " refers to a point that does not exist.");
                // Emptied so that a half-built mesh is not left behind.
                output->Initialize();
                return 0;
            }
            // A point shared by several polygons is copied only once.
            if (outputIdOf[inputId] < 0)
            {
                double in[3], out[3];
                inputPoints->GetPoint(inputId, in);
                this->OperateOnPoint(in, out);
                outputIdOf[inputId] = points->InsertNextPoint(out);
                outputPD->CopyData(inputPD, inputId, outputIdOf[inputId]);
            }
            cellIds->InsertNextId(outputIdOf[inputId]);
        }
        const vtkIdType outputCellId = polys->InsertNextCell(cellIds);
        // Polygon k of the polygon array has input cell id firstPolyId + k. For example, with 3
        // vertices and 2 lines, polygon 0 takes its cell data from cell 5.
        outputCD->CopyData(inputCD, firstPolyId + cells->GetCurrentCellId(), outputCellId);
    }

    // Trims the memory reserved for the full input down to what was used.
    points->Squeeze();
    polys->Squeeze();
    output->SetPoints(points);
    output->SetPolys(polys);
    outputPD->Squeeze();
    outputCD->Squeeze();
    return 1;
}

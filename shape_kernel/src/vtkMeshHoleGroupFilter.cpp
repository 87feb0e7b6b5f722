/*
 * Passes a poly data through unchanged, but only when it has points, at least one cell and a
 * non-empty cell array named "PointNumInCell". Otherwise the output is left unfilled, and the run
 * still reports success.
 */
#include "vtkMeshHoleGroupFilter.h"

#include "ShapeKernelInput.h"

#include <vtkCellData.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

vtkStandardNewMacro(vtkMeshHoleGroupFilter);

void vtkMeshHoleGroupFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
}

int vtkMeshHoleGroupFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                        vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }
    if (input->GetNumberOfCells() < 1)
    {
        return 1;
    }
    // The array must hold vtkIdType values; an array of another type under this name counts as
    // absent.
    auto* holeCounts =
        vtkIdTypeArray::SafeDownCast(input->GetCellData()->GetArray("PointNumInCell"));
    if (!holeCounts || holeCounts->GetNumberOfTuples() < 1)
    {
        return 1;
    }
    output->ShallowCopy(input);
    return 1;
}

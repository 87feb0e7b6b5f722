#ifndef SHAPEKERNELINPUT_H
#define SHAPEKERNELINPUT_H

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkObject.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>

// Input checks shared by the kernel's filters: what they refuse before reading anything.
namespace ShapeKernelInput
{

// An input without a points object is refused with a VTK error on the filter (the
// same report vtkErrorMacro makes) instead of being dereferenced.
inline bool hasPoints(vtkObject* filter, vtkPointSet* input,
                      const char* refusal = "Input has no points.")
{
    if (input && input->GetPoints())
    {
        return true;
    }
    vtkErrorWithObjectMacro(filter, << refusal);
    return false;
}

// Cells may be walked only when every point id they hold names an existing point.
inline bool cellsInRange(vtkCellArray* cells, vtkIdType pointCount)
{
    if (cells->GetNumberOfConnectivityIds() == 0)
    {
        return true;
    }
    double range[2];
    cells->GetConnectivityArray()->GetRange(range, 0);
    return range[0] >= 0 && range[1] < pointCount;
}

} // namespace ShapeKernelInput

#endif

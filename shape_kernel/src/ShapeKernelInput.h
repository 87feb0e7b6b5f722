#ifndef SHAPEKERNELINPUT_H
#define SHAPEKERNELINPUT_H

#include <vtkAbstractArray.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkObject.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnstructuredGrid.h>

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

// Cells that name missing points would be read out of bounds by anything that walks
// them: such an input is refused with a VTK error on the filter.
inline bool hasValidCells(vtkObject* filter, vtkDataSet* input)
{
    const vtkIdType pointCount = input->GetNumberOfPoints();
    bool valid = true;
    if (auto* poly = vtkPolyData::SafeDownCast(input))
    {
        valid = cellsInRange(poly->GetVerts(), pointCount) &&
                cellsInRange(poly->GetLines(), pointCount) &&
                cellsInRange(poly->GetPolys(), pointCount) &&
                cellsInRange(poly->GetStrips(), pointCount);
    }
    else if (auto* grid = vtkUnstructuredGrid::SafeDownCast(input))
    {
        valid = !grid->GetCells() || cellsInRange(grid->GetCells(), pointCount);
    }
    if (!valid)
    {
        vtkErrorWithObjectMacro(filter, << "Input cells refer to points that do not exist.");
    }
    return valid;
}

// Point or cell arrays shorter than the points or cells they describe would be read
// out of bounds when attributes are copied: such an input is refused.
inline bool hasFullAttributes(vtkObject* filter, vtkDataSet* input)
{
    auto covers = [](vtkDataSetAttributes* attributes, vtkIdType count)
    {
        for (int i = 0; i < attributes->GetNumberOfArrays(); ++i)
        {
            vtkAbstractArray* array = attributes->GetAbstractArray(i);
            if (array && array->GetNumberOfTuples() < count)
            {
                return false;
            }
        }
        return true;
    };
    if (covers(input->GetPointData(), input->GetNumberOfPoints()) &&
        covers(input->GetCellData(), input->GetNumberOfCells()))
    {
        return true;
    }
    vtkErrorWithObjectMacro(
        filter, << "Input point or cell data arrays are shorter than the points or cells.");
    return false;
}

// All of the above, for filters that hand the whole mesh to VTK filters of their own.
inline bool isSound(vtkObject* filter, vtkPointSet* input)
{
    return hasPoints(filter, input) && hasValidCells(filter, input) &&
           hasFullAttributes(filter, input);
}

} // namespace ShapeKernelInput

#endif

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

// Input checks shared by the shape kernel's filters and by the readers: what they
// refuse before any VTK filter reads the data.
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

// Offsets start at 0, never fall, and end at the connectivity's size: otherwise a
// cell would be read past the connectivity.
template <typename Offsets> bool offsetsConsistent(Offsets* offsets, vtkIdType connectivitySize)
{
    const vtkIdType n = offsets->GetNumberOfValues();
    if (n == 0)
    {
        return connectivitySize == 0;
    }
    if (offsets->GetValue(0) != 0 || offsets->GetValue(n - 1) != connectivitySize)
    {
        return false;
    }
    for (vtkIdType i = 1; i < n; ++i)
    {
        if (offsets->GetValue(i) < offsets->GetValue(i - 1))
        {
            return false;
        }
    }
    return true;
}

// Cells may be walked only when their offsets are consistent and every point id
// they hold names an existing point.
inline bool cellsInRange(vtkCellArray* cells, vtkIdType pointCount)
{
    const vtkIdType size = cells->GetNumberOfConnectivityIds();
    const bool consistent = cells->IsStorage64Bit()
                                ? offsetsConsistent(cells->GetOffsetsArray64(), size)
                                : offsetsConsistent(cells->GetOffsetsArray32(), size);
    if (!consistent)
    {
        return false;
    }
    if (size == 0)
    {
        return true;
    }
    // Read without GetRange, which would keep its result in the information of the
    // model's own array.
    auto inRange = [pointCount](auto* ids)
    {
        for (vtkIdType i = 0; i < ids->GetNumberOfValues(); ++i)
        {
            const vtkIdType id = static_cast<vtkIdType>(ids->GetValue(i));
            if (id < 0 || id >= pointCount)
            {
                return false;
            }
        }
        return true;
    };
    return cells->IsStorage64Bit() ? inRange(cells->GetConnectivityArray64())
                                   : inRange(cells->GetConnectivityArray32());
}

// Cells that name missing points would be read out of bounds by anything that walks
// them: such an input is refused with a VTK error on the filter.
inline bool hasValidCells(vtkObject* filter, vtkDataSet* input)
{
    const vtkIdType pointCount = input->GetNumberOfPoints();
    bool valid = true;
    if (auto* poly = vtkPolyData::SafeDownCast(input))
    {
        // GetVerts() and the like make a missing cell array, which would change the
        // model: only those that exist are asked for.
        valid = (poly->GetNumberOfVerts() == 0 || cellsInRange(poly->GetVerts(), pointCount)) &&
                (poly->GetNumberOfLines() == 0 || cellsInRange(poly->GetLines(), pointCount)) &&
                (poly->GetNumberOfPolys() == 0 || cellsInRange(poly->GetPolys(), pointCount)) &&
                (poly->GetNumberOfStrips() == 0 || cellsInRange(poly->GetStrips(), pointCount));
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

#ifndef SHAPEKERNELFIXTURES_H
#define SHAPEKERNELFIXTURES_H

// Fixture builders shared by the shape kernel's tests.
#include <vtkIdList.h>
#include <vtkLinearTransform.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace ShapeKernelFixtures
{

struct Point
{
    double x, y, z;
};

// A poly data holding only these points (no cells), in the given precision.
inline vtkSmartPointer<vtkPolyData> pointCloud(const std::vector<Point>& points,
                                               int dataType = VTK_FLOAT)
{
    vtkNew<vtkPoints> vtkpoints;
    vtkpoints->SetDataType(dataType);
    for (const Point& p : points)
        vtkpoints->InsertNextPoint(p.x, p.y, p.z);
    auto cloud = vtkSmartPointer<vtkPolyData>::New();
    cloud->SetPoints(vtkpoints);
    return cloud;
}

// The points of cloud moved by motion, as a new poly data without cells.
inline vtkSmartPointer<vtkPolyData> movedCopy(vtkPolyData* cloud, vtkLinearTransform* motion)
{
    vtkNew<vtkPoints> points;
    motion->TransformPoints(cloud->GetPoints(), points);
    auto moved = vtkSmartPointer<vtkPolyData>::New();
    moved->SetPoints(points);
    return moved;
}

inline std::vector<vtkIdType> cellPointIds(vtkPolyData* mesh, vtkIdType cellId)
{
    vtkNew<vtkIdList> ids;
    mesh->GetCellPoints(cellId, ids);
    return std::vector<vtkIdType>(ids->begin(), ids->end());
}

} // namespace ShapeKernelFixtures

#endif

/*
 * Holds a float copy of one point set's points and normals with their bounding box, and maps
 * points through the cloud's transform on demand. BuildFrom fills everything from a vtkPolyData
 * and ends with ComputeBounds. TransformedPoint is the only place the transform is applied, so
 * minCorner and maxCorner describe the stored, untransformed points.
 */
#include "CVPointCloud.h"

#include "ShapeKernelNormals.h"

#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>

CVPointCloud::CVPointCloud() : transform(vtkSmartPointer<vtkMatrix4x4>::New())
{
    // Leaves count at zero, no elements and a zero box; the transform is a fresh identity.
    Reset();
}

void CVPointCloud::Reset()
{
    Clear();
    std::fill(minCorner, minCorner + 3, 0.0f);
    std::fill(maxCorner, maxCorner + 3, 0.0f);
}

void CVPointCloud::Clear()
{
    count = 0;
    elements.clear();
}

void CVPointCloud::ComputeBounds()
{
    if (elements.empty())
    {
        std::fill(minCorner, minCorner + 3, 0.0f);
        std::fill(maxCorner, maxCorner + 3, 0.0f);
        return;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        minCorner[axis] = maxCorner[axis] = elements[0].point[axis];
    }
    for (const Element& element : elements)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            minCorner[axis] = std::min(minCorner[axis], element.point[axis]);
            maxCorner[axis] = std::max(maxCorner[axis], element.point[axis]);
        }
    }
}

void CVPointCloud::BuildFrom(vtkPolyData* poly)
{
    Reset();
    // Reset does not touch the transform, so a new identity matrix replaces any motion from an
    // earlier build.
    transform = vtkSmartPointer<vtkMatrix4x4>::New();
    // points is dereferenced without a check, so poly must have a points object.
    vtkPoints* points = poly->GetPoints();
    const vtkIdType numberOfPoints = points->GetNumberOfPoints();
    // Normals of another length or shape would be read out of bounds.
    vtkDataArray* normals = poly->GetPointData()->GetNormals();
    if (!ShapeKernelNormals::matchPoints(normals, numberOfPoints))
    {
        normals = nullptr;
    }
    elements.resize(static_cast<size_t>(numberOfPoints));
    for (vtkIdType i = 0; i < numberOfPoints; ++i)
    {
        Element& element = elements[static_cast<size_t>(i)];
        double value[3];
        points->GetPoint(i, value);
        for (int axis = 0; axis < 3; ++axis)
        {
            element.point[axis] = static_cast<float>(value[axis]);
        }
        if (normals)
        {
            normals->GetTuple(i, value);
        }
        else
        {
            value[0] = 0.0;
            value[1] = 0.0;
            value[2] = 1.0;
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            element.normal[axis] = static_cast<float>(value[axis]);
        }
    }
    // count mirrors elements.size(); code that changes elements must keep the two in step.
    count = static_cast<int>(numberOfPoints);
    ComputeBounds();
}

void CVPointCloud::TransformedPoint(int index, float out[3]) const
{
    // index must lie in 0 .. count - 1; no bounds check is made.
    const float* p = elements[static_cast<size_t>(index)].point;
    const double in[4] = {p[0], p[1], p[2], 1.0};
    double mapped[4];
    // The point is treated as homogeneous with w = 1 and the result's fourth component is ignored,
    // so only affine transforms map correctly.
    transform->MultiplyPoint(in, mapped);
    for (int axis = 0; axis < 3; ++axis)
    {
        out[axis] = static_cast<float>(mapped[axis]);
    }
}

/*
 * Copies an actor's poly data into U3dGeometry: every point becomes a float position, point
 * normals are kept only when there is one finite three-component tuple per point, and polygons and
 * strips are triangulated into point-id triples. Colours come from the mapper's own scalar
 * mapping, and only when triangles exist, so a point set never carries colours. extract fails only
 * on a non-finite position; bad normals or unusable colours are dropped instead.
 */
#include "U3dGeometryExtractor.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>

namespace
{
bool isFinite(const std::array<float, 3>& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Triangles of the polygons and strips, by point id.
std::vector<std::array<uint32_t, 3>> triangulate(vtkPolyData* input)
{
    std::vector<std::array<uint32_t, 3>> triangles;
    // Data with only vertices and lines gives no triangles, and the caller then treats the
    // geometry as a point set.
    if (input->GetNumberOfPolys() == 0 && input->GetNumberOfStrips() == 0)
    {
        return triangles;
    }
    // Only points, polygons and strips go into the filter, so vertices and lines never become
    // cells; the points are the input's, so output ids index geometry.positions.
    vtkNew<vtkPolyData> surface;
    surface->SetPoints(input->GetPoints());
    surface->SetPolys(input->GetPolys());
    surface->SetStrips(input->GetStrips());
    vtkNew<vtkTriangleFilter> triangleFilter;
    triangleFilter->SetInputData(surface);
    triangleFilter->PassVertsOff();
    triangleFilter->PassLinesOff();
    triangleFilter->Update();
    vtkCellArray* polys = triangleFilter->GetOutput()->GetPolys();
    triangles.reserve(static_cast<size_t>(polys->GetNumberOfCells()));
    vtkIdType size = 0;
    const vtkIdType* ids = nullptr;
    for (polys->InitTraversal(); polys->GetNextCell(size, ids);)
    {
        // Cells of any other size are skipped.
        if (size == 3)
        {
            triangles.push_back({static_cast<uint32_t>(ids[0]), static_cast<uint32_t>(ids[1]),
                                 static_cast<uint32_t>(ids[2])});
        }
    }
    return triangles;
}

// Per-point colours as the mapper draws them; empty when it colours by cell
// or not at all.
std::vector<std::array<float, 4>> mappedPointColors(vtkMapper* mapper, vtkPolyData* input)
{
    std::vector<std::array<float, 4>> colors;
    if (!mapper->GetScalarVisibility())
    {
        return colors;
    }
    int cellFlag = 0;
    // cellFlag comes back nonzero when the mapper colours by cell data; with alpha 1.0 each tuple
    // is four RGBA bytes.
    vtkUnsignedCharArray* rgba = mapper->MapScalars(input, 1.0, cellFlag);
    // Colours must match positions one to one, because the mesh encoder uses a corner's position
    // index as its colour index.
    if (!rgba || cellFlag != 0 || rgba->GetNumberOfComponents() != 4 ||
        rgba->GetNumberOfTuples() != input->GetNumberOfPoints())
    {
        return colors;
    }
    colors.resize(static_cast<size_t>(rgba->GetNumberOfTuples()));
    for (vtkIdType i = 0; i < rgba->GetNumberOfTuples(); ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            // Bytes become floats from 0 to 1: 255 gives 1.0 and 128 gives about 0.502.
            colors[i][c] = static_cast<float>(rgba->GetTypedComponent(i, c)) / 255.0f;
        }
    }
    return colors;
}
} // namespace

bool U3dGeometryExtractor::extract(vtkPolyData* input, vtkMapper* mapper, U3dGeometry& geometry)
{
    const vtkIdType pointCount = input->GetNumberOfPoints();
    geometry.positions.resize(static_cast<size_t>(pointCount));
    for (vtkIdType i = 0; i < pointCount; ++i)
    {
        double p[3];
        input->GetPoint(i, p);
        geometry.positions[i] = {static_cast<float>(p[0]), static_cast<float>(p[1]),
                                 static_cast<float>(p[2])};
        // Stops at the first non-finite point and leaves positions partly filled.
        if (!isFinite(geometry.positions[i]))
        {
            return false;
        }
    }
    vtkDataArray* normals = input->GetPointData()->GetNormals();
    if (normals && normals->GetNumberOfComponents() == 3 &&
        normals->GetNumberOfTuples() == pointCount)
    {
        geometry.normals.resize(static_cast<size_t>(pointCount));
        for (vtkIdType i = 0; i < pointCount; ++i)
        {
            double n[3];
            normals->GetTuple(i, n);
            geometry.normals[i] = {static_cast<float>(n[0]), static_cast<float>(n[1]),
                                   static_cast<float>(n[2])};
            // One bad normal drops all normals, since the encoders take one normal per position or
            // none; extraction still succeeds.
            if (!isFinite(geometry.normals[i]))
            {
                geometry.normals.clear();
                break;
            }
        }
    }
    geometry.triangles = triangulate(input);
    if (!geometry.triangles.empty())
    {
        geometry.colors = mappedPointColors(mapper, input);
    }
    return true;
}

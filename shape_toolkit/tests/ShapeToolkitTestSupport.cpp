/*
 * Builds the shared test geometries and compares them. bumpyShape deforms a sphere and returns a
 * shallow copy of vtkPolyDataNormals' output, so the result carries point normals. pointSet puts
 * one vertex per x on the x axis. The two distance helpers share one loop over matching tuples and
 * report the largest gap, 0 for empty arrays.
 */
#include "ShapeToolkitTestSupport.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <cmath>

namespace ShapeTest
{
vtkSmartPointer<vtkPolyData> bumpyShape(int resolution)
{
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(resolution);
    sphere->SetPhiResolution(resolution);
    sphere->SetRadius(1.0);
    sphere->Update();
    vtkNew<vtkPoints> points;
    vtkPoints* in = sphere->GetOutput()->GetPoints();
    for (vtkIdType i = 0; i < in->GetNumberOfPoints(); ++i)
    {
        double p[3];
        in->GetPoint(i, p);
        // A smooth radial bump off every symmetry plane of the squashed sphere.
        const double c[3] = {0.6, 0.3, 0.74};
        const double d2 = vtkMath::Distance2BetweenPoints(p, c);
        // The radius factor is 1.3 at c and falls off fast: at squared distance 1 from c it is 1 +
        // 0.3 * e^-6, about 1.0007.
        const double r = 1.0 + 0.3 * std::exp(-6.0 * d2);
        points->InsertNextPoint(1.2 * r * p[0], 0.8 * r * p[1], 0.5 * r * p[2]);
    }
    vtkNew<vtkPolyData> shape;
    shape->SetPoints(points);
    shape->SetPolys(sphere->GetOutput()->GetPolys());
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputData(shape);
    // With splitting off no point is duplicated at sharp edges, so the point count and order stay
    // the sphere's; consistency and auto-orientation point the normals outward on this closed
    // surface.
    normals->SplittingOff();
    normals->ConsistencyOn();
    normals->AutoOrientNormalsOn();
    normals->ComputeCellNormalsOff();
    normals->Update();
    auto result = vtkSmartPointer<vtkPolyData>::New();
    // The caller gets its own polydata sharing the filter output's arrays.
    result->ShallowCopy(normals->GetOutput());
    return result;
}

vtkSmartPointer<vtkPolyData> pointSet(const std::vector<double>& xs)
{
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> verts;
    for (double x : xs)
    {
        const vtkIdType id = points->InsertNextPoint(x, 0.0, 0.0);
        verts->InsertNextCell(1, &id);
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(points);
    pd->SetVerts(verts);
    return pd;
}

namespace
{
double maxTupleDistance(vtkDataArray* a, vtkDataArray* b)
{
    double worst = 0.0;
    // b is read at a's indices, so it needs at least as many tuples, and both arrays need 3
    // components to fill p and q.
    for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i)
    {
        double p[3], q[3];
        a->GetTuple(i, p);
        b->GetTuple(i, q);
        worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
    }
    return worst;
}
} // namespace

double maxPointDistance(vtkPolyData* a, vtkPolyData* b)
{
    return maxTupleDistance(a->GetPoints()->GetData(), b->GetPoints()->GetData());
}

double maxNormalDifference(vtkPolyData* a, vtkPolyData* b)
{
    // Both inputs need a normals array.
    return maxTupleDistance(a->GetPointData()->GetNormals(), b->GetPointData()->GetNormals());
}

} // namespace ShapeTest

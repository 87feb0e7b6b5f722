/*
 * Fixtures for the workflow tests. They create filters through the toolkit manager, build point
 * clouds and sphere meshes in memory, wrap them in document elements, and check coordinates of
 * results. Point sets carry one vertex cell per point, and normals only when given.
 */
#include "WorkflowTestSupport.h"

#include "TVelaFilter.h"
#include "TVelaToolkitMananger.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

#include <cmath>
#include <limits>
#include <vector>

namespace WorkflowTest
{
std::unique_ptr<TVelaFilter> createFilter(const QString& classId)
{
    QObject* object = TVelaToolkitMananger::getInst()->createObject(classId, nullptr);
    auto* filter = qobject_cast<TVelaFilter*>(object);
    // A non-filter object is deleted; the caller owns the filter and gets an empty pointer when
    // none was made.
    if (!filter)
        delete object;
    return std::unique_ptr<TVelaFilter>(filter);
}

QStringList missingClassIds(const QStringList& wanted)
{
    QStringList missing;
    for (const QString& id : wanted)
        if (!TVelaToolkitMananger::getInst()->getMetaObject(id))
            missing.append(id);
    return missing;
}

vtkSmartPointer<vtkPolyData> points(const std::vector<std::array<double, 3>>& xyz,
                                    const std::vector<std::array<float, 3>>& normals)
{
    vtkNew<vtkPoints> pts;
    vtkNew<vtkCellArray> verts;
    for (const auto& p : xyz)
    {
        const vtkIdType id = pts->InsertNextPoint(p.data());
        // Each point gets its own single-point cell, so the data has as many vertex cells as
        // points.
        verts->InsertNextCell(1, &id);
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetVerts(verts);
    // An empty normal list leaves the point data without normals.
    if (!normals.empty())
    {
        vtkNew<vtkFloatArray> n;
        n->SetName("Normals");
        n->SetNumberOfComponents(3);
        for (const auto& v : normals)
            n->InsertNextTuple3(v[0], v[1], v[2]);
        pd->GetPointData()->SetNormals(n);
    }
    return pd;
}

vtkSmartPointer<vtkPolyData> spherePoints(double cx, double cy, double cz, double radius,
                                          int resolution)
{
    std::vector<std::array<double, 3>> xyz;
    std::vector<std::array<float, 3>> normals;
    // Starting at 1 and stopping before resolution skips both poles: resolution 4 gives 3 rings of
    // 8 points, 24 in all.
    for (int i = 1; i < resolution; ++i)
    {
        const double theta = vtkMath::Pi() * i / resolution;
        for (int j = 0; j < 2 * resolution; ++j)
        {
            const double phi = vtkMath::Pi() * j / resolution;
            const double n[3] = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                 std::cos(theta)};
            // Each point is the center plus radius times its unit normal, so the normals point
            // outward for a positive radius.
            xyz.push_back({cx + radius * n[0], cy + radius * n[1], cz + radius * n[2]});
            normals.push_back({float(n[0]), float(n[1]), float(n[2])});
        }
    }
    return points(xyz, normals);
}

vtkSmartPointer<vtkPolyData> sphereMesh(double cx, double cy, double cz, double radius,
                                        int resolution)
{
    vtkNew<vtkSphereSource> sphere;
    sphere->SetCenter(cx, cy, cz);
    sphere->SetRadius(radius);
    sphere->SetThetaResolution(resolution);
    sphere->SetPhiResolution(resolution);
    sphere->Update();
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    // Deep copy, so the returned data owns its arrays apart from the source.
    pd->DeepCopy(sphere->GetOutput());
    return pd;
}

TVDPolyDataGroupElement model(const QString& name, vtkPolyData* pd, vtkPolyData* markers)
{
    TVDPolyDataGroupElement e;
    e.name = name;
    e.visibility = true;
    e.modelPolyData = pd;
    e.markerPolyData = markers;
    // The document registers what it stores; the fixture's own reference lives as
    // long as the test program.
    static std::vector<vtkSmartPointer<vtkProperty>> properties;
    properties.push_back(vtkSmartPointer<vtkProperty>::New());
    e.modelProperty = properties.back();
    return e;
}

namespace
{
double extremeCoordinate(vtkPolyData* pd, int axis, bool largest)
{
    // A null or empty polydata gives +infinity as the minimum and -infinity as the maximum.
    double result = largest ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
    for (vtkIdType i = 0; pd && i < pd->GetNumberOfPoints(); ++i)
    {
        const double v = pd->GetPoint(i)[axis];
        result = largest ? std::max(result, v) : std::min(result, v);
    }
    return result;
}
} // namespace

double minCoordinate(vtkPolyData* pd, int axis)
{
    return extremeCoordinate(pd, axis, false);
}

double maxCoordinate(vtkPolyData* pd, int axis)
{
    return extremeCoordinate(pd, axis, true);
}

bool allPointsFinite(vtkPolyData* pd)
{
    for (vtkIdType i = 0; pd && i < pd->GetNumberOfPoints(); ++i)
    {
        const double* p = pd->GetPoint(i);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            return false;
    }
    // A null or empty polydata counts as all finite.
    return true;
}

} // namespace WorkflowTest

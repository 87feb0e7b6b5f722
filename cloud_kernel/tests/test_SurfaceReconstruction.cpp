// Greedy triangulation and Poisson reconstruction side by side with the same PCL calls,
// and floor points cut from the Poisson surface.
#include "ErrorObserver.h"
#include "StdStreamCapture.h"
#include "vtkPclPoissonReconstructionFilter.h"
#include "vtkVelaCreateFloorPointsAndNormalFilter.h"
#include "vtkVelaFastTriangulationMRB09Filter.h"

#include <pcl/PolygonMesh.h>
#include <pcl/common/io.h>
#include <pcl/conversions.h>
#include <pcl/features/normal_3d.h>
#include <pcl/search/kdtree.h>
#include <pcl/surface/gp3.h>
#include <pcl/surface/poisson.h>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Fibonacci sphere with outward unit normals.
vtkSmartPointer<vtkPolyData> sphere(int n, const double centre[3], double radius,
                                    bool normals = true)
{
    // Heights z are spread evenly over (-1, 1), one per point, and the azimuth advances by the
    // golden angle, spreading the points without clusters.
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normalArray;
    normalArray->SetName("Normals");
    normalArray->SetNumberOfComponents(3);
    // pi * (3 - sqrt 5) is the golden angle in radians, about 2.39996.
    const double golden = vtkMath::Pi() * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < n; ++i)
    {
        // Each point takes the middle of its band; with n = 600, i = 0 gives z = 1 - 1/600 and i =
        // 599 gives -(1 - 1/600), so neither pole is hit exactly.
        const double z = 1.0 - 2.0 * (i + 0.5) / n;
        // r is the ring radius at height z, which keeps d at unit length.
        const double r = std::sqrt(1.0 - z * z);
        const double d[3] = {r * std::cos(golden * i), r * std::sin(golden * i), z};
        points->InsertNextPoint(centre[0] + radius * d[0], centre[1] + radius * d[1],
                                centre[2] + radius * d[2]);
        // The unit direction from the centre doubles as the outward normal.
        normalArray->InsertNextTuple(d);
    }
    poly->SetPoints(points);
    // With normals off, the point data has no arrays at all.
    if (normals)
        poly->GetPointData()->SetNormals(normalArray);
    return poly;
}

// Coordinates and normals are narrowed to float; without a normals array every normal is zero, and
// curvature is always 0.
pcl::PointCloud<pcl::PointNormal>::Ptr toPcl(vtkPolyData* poly)
{
    pcl::PointCloud<pcl::PointNormal>::Ptr cloud(new pcl::PointCloud<pcl::PointNormal>);
    vtkDataArray* n = poly->GetPointData()->GetNormals();
    for (vtkIdType i = 0; i < poly->GetNumberOfPoints(); ++i)
    {
        pcl::PointNormal p;
        const double* x = poly->GetPoint(i);
        p.x = float(x[0]);
        p.y = float(x[1]);
        p.z = float(x[2]);
        p.normal_x = n ? float(n->GetComponent(i, 0)) : 0.f;
        p.normal_y = n ? float(n->GetComponent(i, 1)) : 0.f;
        p.normal_z = n ? float(n->GetComponent(i, 2)) : 0.f;
        p.curvature = 0;
        cloud->push_back(p);
    }
    return cloud;
}

// Point ids of each polygon in cell order, so == compares two meshes polygon by polygon with
// vertex order included.
std::vector<std::vector<vtkIdType>> polygonsOf(vtkPolyData* poly)
{
    std::vector<std::vector<vtkIdType>> result;
    vtkCellArray* polys = poly->GetPolys();
    vtkIdType npts;
    const vtkIdType* ids;
    for (polys->InitTraversal(); polys->GetNextCell(npts, ids);)
        result.emplace_back(ids, ids + npts);
    return result;
}

// PCL's vertex indices are copied into vtkIdType so both meshes compare as the same type.
std::vector<std::vector<vtkIdType>> polygonsOf(const pcl::PolygonMesh& mesh)
{
    std::vector<std::vector<vtkIdType>> result;
    for (const pcl::Vertices& v : mesh.polygons)
        result.emplace_back(v.vertices.begin(), v.vertices.end());
    return result;
}

// greedy() sets no parameters, so the exact polygon matches below hold only if the filter's
// defaults equal these values.
pcl::PolygonMesh pclGreedy(const pcl::PointCloud<pcl::PointNormal>::Ptr& cloud)
{
    pcl::search::KdTree<pcl::PointNormal>::Ptr tree(new pcl::search::KdTree<pcl::PointNormal>);
    tree->setInputCloud(cloud);
    pcl::GreedyProjectionTriangulation<pcl::PointNormal> gp3;
    gp3.setSearchRadius(0.5);
    gp3.setMu(2.5);
    gp3.setMaximumNearestNeighbors(100);
    gp3.setMaximumSurfaceAngle(M_PI / 4);
    gp3.setMinimumAngle(M_PI / 18);
    gp3.setMaximumAngle(2 * M_PI / 3);
    gp3.setNormalConsistency(false);
    gp3.setInputCloud(cloud);
    gp3.setSearchMethod(tree);
    pcl::PolygonMesh mesh;
    gp3.reconstruct(mesh);
    return mesh;
}

vtkSmartPointer<vtkPolyData> greedy(vtkPolyData* input)
{
    // The filter is destroyed on return; the shallow copy below keeps its output arrays alive for
    // the caller.
    vtkNew<vtkVelaFastTriangulationMRB09Filter> filter;
    filter->SetInputData(input);
    filter->Update();
    auto out = vtkSmartPointer<vtkPolyData>::New();
    out->ShallowCopy(filter->GetOutput());
    return out;
}

const double origin[3] = {0, 0, 0};
} // namespace

TEST(SurfaceReconstruction, GreedyTriangulationMatchesPcl)
{
    auto input = sphere(600, origin, 1.0);
    auto out = greedy(input);
    pcl::PolygonMesh mesh = pclGreedy(toPcl(input));
    // Guards against a match between two empty or near-empty meshes.
    ASSERT_GT(mesh.polygons.size(), 500u);
    EXPECT_EQ(polygonsOf(out), polygonsOf(mesh));
    EXPECT_EQ(out->GetNumberOfPoints(), 600);
    EXPECT_EQ(out->GetNumberOfCells(), out->GetNumberOfPolys());
    // Normals is the only point array in the output.
    EXPECT_EQ(out->GetPointData()->GetNumberOfArrays(), 1);
    vtkDataArray* normals = out->GetPointData()->GetNormals();
    ASSERT_NE(normals, nullptr);
    EXPECT_STREQ(normals->GetName(), "Normals");
    EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
    // The input normals are used as they are.
    EXPECT_FLOAT_EQ(float(normals->GetComponent(7, 2)),
                    float(input->GetPointData()->GetNormals()->GetComponent(7, 2)));
}

TEST(SurfaceReconstruction, GreedyWithoutNormalsEstimatesThemLikePcl)
{
    // Without input normals the filter must estimate them; the reference path does the same with a
    // 100-neighbour PCL estimate.
    auto input = sphere(600, origin, 1.0, false);
    auto out = greedy(input);

    pcl::PointCloud<pcl::PointXYZ>::Ptr xyz(new pcl::PointCloud<pcl::PointXYZ>);
    pcl::copyPointCloud(*toPcl(input), *xyz);
    pcl::NormalEstimation<pcl::PointXYZ, pcl::Normal> ne;
    ne.setInputCloud(xyz);
    ne.setSearchMethod(
        pcl::search::KdTree<pcl::PointXYZ>::Ptr(new pcl::search::KdTree<pcl::PointXYZ>));
    ne.setKSearch(100);
    pcl::PointCloud<pcl::Normal> normals;
    ne.compute(normals);
    pcl::PointCloud<pcl::PointNormal>::Ptr joined(new pcl::PointCloud<pcl::PointNormal>);
    // Points and estimated normals are merged into PointNormal, the type pclGreedy expects.
    pcl::concatenateFields(*xyz, normals, *joined);
    pcl::PolygonMesh mesh = pclGreedy(joined);
    ASSERT_GT(mesh.polygons.size(), 100u);
    EXPECT_EQ(polygonsOf(out), polygonsOf(mesh));
}

TEST(SurfaceReconstruction, GreedyKeepsPointsThatNoTriangleUses)
{
    auto input = sphere(300, origin, 1.0);
    // The extra point at (50, 50, 50) is far beyond the 0.5 search radius from the unit sphere and
    // becomes id 300.
    input->GetPoints()->InsertNextPoint(50, 50, 50);
    input->GetPointData()->GetNormals()->InsertNextTuple3(0, 0, 1);
    auto out = greedy(input);
    // All 301 points stay in the output even though no polygon uses the last one.
    EXPECT_EQ(out->GetNumberOfPoints(), 301);
    for (const auto& polygon : polygonsOf(out))
        for (vtkIdType id : polygon)
            EXPECT_NE(id, 300);

    vtkNew<vtkPolyData> empty;
    // An empty input must give an empty output rather than fail.
    EXPECT_EQ(greedy(empty)->GetNumberOfPoints(), 0);
}

TEST(SurfaceReconstruction, GreedyOnDegenerateInputsDoesNotCrash)
{
    struct Case
    {
        const char* name;
        int n;
        double step[3];
    };
    // Coincident points, points on a line, two points, duplicated sphere points.
    const Case cases[] = {
        {"coincident", 20, {0, 0, 0}}, {"line", 20, {0.1, 0, 0}}, {"two", 2, {0.1, 0, 0}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vtkNew<vtkPolyData> input;
        vtkNew<vtkPoints> points;
        vtkNew<vtkFloatArray> normals;
        normals->SetNumberOfComponents(3);
        for (int i = 0; i < c.n; ++i)
        {
            // Point i lies at i * step, so step 0 gives coincident points and (0.1, 0, 0) a line.
            points->InsertNextPoint(c.step[0] * i, c.step[1] * i, c.step[2] * i);
            normals->InsertNextTuple3(0, 0, 1);
        }
        input->SetPoints(points);
        input->GetPointData()->SetNormals(normals);
        // However few triangles form, every input point stays in the output.
        EXPECT_EQ(greedy(input)->GetNumberOfPoints(), c.n);
        vtkNew<vtkPolyData> withoutNormals;
        withoutNormals->SetPoints(points);
        // Only the lack of a crash is checked when normals have to be estimated.
        greedy(withoutNormals);
    }
    auto doubled = sphere(200, origin, 1.0);
    vtkNew<vtkPolyData> twice;
    vtkNew<vtkPoints> twicePoints;
    vtkNew<vtkFloatArray> twiceNormals;
    twiceNormals->SetNumberOfComponents(3);
    // Every sphere point is inserted twice, at ids i and i + 200, with the same normal.
    for (int copy = 0; copy < 2; ++copy)
        for (vtkIdType i = 0; i < 200; ++i)
        {
            twicePoints->InsertNextPoint(doubled->GetPoint(i));
            twiceNormals->InsertNextTuple(doubled->GetPointData()->GetNormals()->GetTuple(i));
        }
    twice->SetPoints(twicePoints);
    twice->GetPointData()->SetNormals(twiceNormals);
    EXPECT_EQ(greedy(twice)->GetNumberOfPoints(), 400);
}

TEST(SurfaceReconstruction, PoissonMatchesPclWithTheSameSettings)
{
    auto input = sphere(500, origin, 1.0);
    vtkNew<vtkPclPoissonReconstructionFilter> filter;
    filter->SetInputData(input);
    // Depth and samples per node are set on the filter; the PCL reference sets them to match and
    // uses the other values the filter must have by default.
    filter->Setdepth(5);
    filter->SetsamplePerNode(2.0f);
    filter->Update();
    vtkPolyData* out = filter->GetOutput();

    pcl::Poisson<pcl::PointNormal> poisson;
    poisson.setDepth(5);
    poisson.setSolverDivide(6);
    poisson.setIsoDivide(6);
    poisson.setPointWeight(1.5f);
    poisson.setScale(1.25f);
    poisson.setSamplesPerNode(2.0f);
    poisson.setManifold(true);
    poisson.setInputCloud(toPcl(input));
    pcl::PolygonMesh mesh;
    poisson.reconstruct(mesh);
    pcl::PointCloud<pcl::PointXYZ> meshPoints;
    // mesh.cloud is a generic PCL blob; it is converted to XYZ points to compare coordinates.
    pcl::fromPCLPointCloud2(mesh.cloud, meshPoints);

    ASSERT_GT(mesh.polygons.size(), 100u);
    ASSERT_EQ(out->GetNumberOfPoints(), vtkIdType(meshPoints.size()));
    EXPECT_EQ(polygonsOf(out), polygonsOf(mesh));
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i)
        EXPECT_FLOAT_EQ(float(out->GetPoint(i)[1]), meshPoints[std::size_t(i)].y);
    // The Poisson output carries no point-data arrays.
    EXPECT_EQ(out->GetPointData()->GetNumberOfArrays(), 0);
}

TEST(SurfaceReconstruction, PoissonWithoutNormalsFailsWithTheConsoleLine)
{
    auto input = sphere(100, origin, 1.0, false);
    vtkNew<vtkPclPoissonReconstructionFilter> filter;
    vtkNew<ErrorObserver> errors;
    errors->observe(filter);
    filter->SetInputData(input);
    StdStreamCapture capture(1);
    filter->Update();
    // The text printed during Update is collected here, and the filter's console line is searched
    // for in it.
    const std::string text = capture.finish();
    EXPECT_NE(text.find("point normal 값이 존재하지 않습니다.\n"), std::string::npos);
    EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), 0);
    EXPECT_TRUE(errors->hasError());
}

TEST(SurfaceReconstruction, PoissonRefusesDegenerateInputs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<std::array<double, 6>> points;
    };
    // Each case is degenerate: too few points, all on one line, all in one place, or every point
    // with a NaN in its position or normal.
    const Case cases[] = {
        {"one point", {{0, 0, 0, 0, 0, 1}}},
        {"two points", {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}}},
        {"collinear",
         {{0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 1, 0}, {3, 0, 0, 0, 1, 0}}},
        {"coincident", {{1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 1, 0}, {1, 1, 1, 1, 0, 0}}},
        {"nan normals",
         {{0, 0, 0, nan, 0, 1}, {1, 0, 0, 0, nan, 1}, {0, 1, 0, 0, 0, nan}, {nan, 1, 1, 0, 0, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vtkNew<vtkPolyData> input;
        vtkNew<vtkPoints> points;
        vtkNew<vtkFloatArray> normals;
        normals->SetNumberOfComponents(3);
        for (const auto& p : c.points)
        {
            points->InsertNextPoint(p[0], p[1], p[2]);
            normals->InsertNextTuple3(p[3], p[4], p[5]);
        }
        input->SetPoints(points);
        input->GetPointData()->SetNormals(normals);
        vtkNew<vtkPclPoissonReconstructionFilter> filter;
        vtkNew<ErrorObserver> errors;
        errors->observe(filter);
        filter->SetInputData(input);
        // A shallow depth keeps each run small.
        filter->Setdepth(5);
        filter->Update();
        EXPECT_TRUE(errors->hasError());
        EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), 0);
    }
}

TEST(SurfaceReconstruction, PoissonDepthIsClampedToTwelve)
{
    vtkNew<vtkPclPoissonReconstructionFilter> filter;
    // The default depth is 10; values are clamped to the range 1 to 12.
    EXPECT_EQ(filter->Getdepth(), 10);
    filter->Setdepth(20);
    EXPECT_EQ(filter->Getdepth(), 12);
    EXPECT_EQ(filter->GetdepthMaxValue(), 12);
    filter->Setdepth(0);
    EXPECT_EQ(filter->Getdepth(), 1);

    // The shallowest octrees still give a surface, or at worst nothing.
    for (int depth : {1, 2, 3})
    {
        SCOPED_TRACE(depth);
        vtkNew<vtkPclPoissonReconstructionFilter> shallow;
        shallow->SetInputData(sphere(200, origin, 1.0));
        shallow->Setdepth(depth);
        shallow->Update();
        // Only the absence of point arrays is checked, so an empty output also passes.
        EXPECT_EQ(shallow->GetOutput()->GetPointData()->GetNumberOfArrays(), 0);
    }
}

TEST(SurfaceReconstruction, FloorPointsFillTheCutWithTheNegatedUnitNormal)
{
    // With the centre at z = 1 and radius 1, the plane z = 0.5 cuts the lower part of the sphere.
    const double centre[3] = {0.3, -0.2, 1.0};
    auto input = sphere(800, centre, 1.0);
    vtkNew<vtkVelaCreateFloorPointsAndNormalFilter> floor;
    vtkNew<ErrorObserver> errors;
    errors->observe(floor);
    // The plane normal has length 2; the exact unit values checked below show the filter
    // normalizes it.
    double normal[3] = {0, 0, 2}; // not unit length
    double planeOrigin[3] = {0, 0, 0.5};
    floor->SetplaneCutter(normal, planeOrigin);
    floor->SetInputData(input);
    floor->Update();
    EXPECT_FALSE(errors->hasError());
    vtkPolyData* out = floor->GetOutput();
    const vtkIdType n = out->GetNumberOfPoints();
    EXPECT_GT(n, 500);
    // The count is bounded above by 51 * 51.
    EXPECT_LE(n, 51 * 51);
    EXPECT_EQ(out->GetNumberOfVerts(), n);
    EXPECT_EQ(out->GetNumberOfCells(), n);
    ASSERT_EQ(out->GetPointData()->GetNumberOfArrays(), 1);
    vtkDataArray* normals = out->GetPointData()->GetNormals();
    ASSERT_NE(normals, nullptr);
    EXPECT_STREQ(normals->GetName(), "Normals");
    EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
    // The sphere meets z = 0.5 in a circle of radius sqrt(0.75) around its axis.
    for (vtkIdType i = 0; i < n; ++i)
    {
        const double* p = out->GetPoint(i);
        EXPECT_NEAR(p[2], 0.5, 1e-6);
        // sqrt(0.75) is about 0.866; the 0.95 bound leaves slack for the sampled surface.
        EXPECT_LT(std::hypot(p[0] - centre[0], p[1] - centre[1]), 0.95);
        // The exact equalities hold because (0, 0, 2) normalizes to (0, 0, 1), which is then
        // negated.
        EXPECT_EQ(normals->GetComponent(i, 0), 0.0);
        EXPECT_EQ(normals->GetComponent(i, 1), 0.0);
        EXPECT_EQ(normals->GetComponent(i, 2), -1.0);
    }
}

TEST(SurfaceReconstruction, FloorWithoutPlaneOrNormalsIsEmpty)
{
    const double centre[3] = {0, 0, 1};
    vtkNew<vtkVelaCreateFloorPointsAndNormalFilter> noPlane;
    vtkNew<ErrorObserver> errors;
    errors->observe(noPlane);
    noPlane->SetInputData(sphere(200, centre, 1.0));
    // With no plane set, the filter reports an error and produces nothing.
    noPlane->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(noPlane->GetOutput()->GetNumberOfPoints(), 0);

    vtkNew<vtkVelaCreateFloorPointsAndNormalFilter> noNormals;
    double normal[3] = {0, 0, 1}, planeOrigin[3] = {0, 0, 0.5};
    noNormals->SetplaneCutter(normal, planeOrigin);
    noNormals->SetInputData(sphere(200, centre, 1.0, false));
    StdStreamCapture capture(1);
    noNormals->Update();
    // The captured text is discarded; only the empty output is checked.
    capture.finish();
    EXPECT_EQ(noNormals->GetOutput()->GetNumberOfPoints(), 0);

    // A plane that misses the surface.
    vtkNew<vtkVelaCreateFloorPointsAndNormalFilter> miss;
    vtkNew<ErrorObserver> missErrors;
    missErrors->observe(miss);
    // The plane z = 10 lies above the sphere's top at z = 2, so nothing is cut; only an empty
    // output is required, not an error.
    double far[3] = {0, 0, 10};
    miss->SetplaneCutter(normal, far);
    miss->SetInputData(sphere(200, centre, 1.0));
    miss->Update();
    EXPECT_EQ(miss->GetOutput()->GetNumberOfPoints(), 0);
}

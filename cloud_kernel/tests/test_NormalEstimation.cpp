// Normal estimation: raw normals equal PCL's up to sign, and the orientation pass makes
// every normal of a closed surface point outward.
#include "ErrorObserver.h"
#include "vtkPointSetNormalEstimation.h"

#include <pcl/features/normal_3d.h>
#include <pcl/point_types.h>
#include <pcl/search/kdtree.h>

#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace
{
// Fibonacci sphere; the first point is the one nearest to the origin, so the sign PCL
// gives it (towards the origin, the viewpoint) is the outward one.
void addSphere(vtkPoints* points, const double centre[3], double radius, int n)
{
    // This is the golden angle, pi * (3 - sqrt 5), about 2.39996 rad. x = 1 - 2(i + 0.5)/n steps
    // evenly down the sphere: for n = 400, point 0 has x = 0.9975 and point 399 has x = -0.9975.
    const double golden = vtkMath::Pi() * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < n; ++i)
    {
        const double x = 1.0 - 2.0 * (i + 0.5) / n;
        const double r = std::sqrt(1.0 - x * x);
        const double a = golden * i;
        // x runs from +1 to -1; flip it for spheres beyond the origin on +x.
        const double sx = centre[0] > 0 ? -x : x;
        points->InsertNextPoint(centre[0] + radius * sx, centre[1] + radius * r * std::cos(a),
                                centre[2] + radius * r * std::sin(a));
    }
}

vtkSmartPointer<vtkPolyData> wavySurface(int side)
{
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
        {
            const double x = 0.1 * i + 0.013 * ((i * 7 + j * 3) % 5);
            const double y = 0.1 * j + 0.011 * ((i * 3 + j * 5) % 7);
            points->InsertNextPoint(x, y, 0.2 * std::sin(3 * x) * std::cos(2 * y) + 1.0);
        }
    poly->SetPoints(points);
    return poly;
}

// The filter object is destroyed on return. The shallow copy keeps the output's points and arrays
// alive through VTK reference counting. Mode 0 is the fixed neighbour count (SetModeToFixedNumber
// sets 0), and radius matters in mode 1.
vtkSmartPointer<vtkPolyData> estimate(vtkPolyData* input, int mode, unsigned int k, float radius)
{
    vtkNew<vtkPointSetNormalEstimation> filter;
    filter->SetInputData(input);
    filter->SetMode(mode);
    filter->SetNumberOfNeighbors(k);
    filter->SetRadius(radius);
    filter->Update();
    auto out = vtkSmartPointer<vtkPolyData>::New();
    out->ShallowCopy(filter->GetOutput());
    return out;
}

// Counts points in [from, to) whose normal has a positive dot product with the vector from the
// centre to the point. A normal exactly tangent to the sphere is not counted.
int countOutward(vtkPolyData* out, const double centre[3], vtkIdType from, vtkIdType to)
{
    vtkDataArray* normals = out->GetPointData()->GetNormals();
    int outward = 0;
    for (vtkIdType i = from; i < to; ++i)
    {
        double p[3], n[3], d[3];
        out->GetPoint(i, p);
        normals->GetTuple(i, n);
        vtkMath::Subtract(p, centre, d);
        if (vtkMath::Dot(n, d) > 0)
            ++outward;
    }
    return outward;
}
} // namespace

// A dot product of magnitude 1 within 1e-5 means the two unit normals lie on one line, with either
// sign. Both sides use k = 10.
TEST(NormalEstimation, RawNormalsEqualPclUpToSign)
{
    auto input = wavySurface(15);
    auto out = estimate(input, 0, 10, 1.0f);
    ASSERT_EQ(out->GetNumberOfPoints(), input->GetNumberOfPoints());

    pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
    for (vtkIdType i = 0; i < input->GetNumberOfPoints(); ++i)
    {
        double p[3];
        input->GetPoint(i, p);
        cloud->push_back(pcl::PointXYZ(float(p[0]), float(p[1]), float(p[2])));
    }
    pcl::NormalEstimation<pcl::PointXYZ, pcl::Normal> ne;
    pcl::search::KdTree<pcl::PointXYZ>::Ptr tree(new pcl::search::KdTree<pcl::PointXYZ>);
    ne.setInputCloud(cloud);
    ne.setSearchMethod(tree);
    ne.setKSearch(10);
    pcl::PointCloud<pcl::Normal> reference;
    ne.compute(reference);

    vtkDataArray* normals = out->GetPointData()->GetNormals();
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i)
    {
        // Indexing PCL's result by the output id holds because no input point was dropped, as the
        // size assertion above shows.
        const pcl::Normal& r = reference[std::size_t(i)];
        const double d = r.normal_x * normals->GetComponent(i, 0) +
                         r.normal_y * normals->GetComponent(i, 1) +
                         r.normal_z * normals->GetComponent(i, 2);
        EXPECT_NEAR(std::fabs(d), 1.0, 1e-5) << "point " << i;
    }
    // Consistent orientation over a gentle surface: all on the seed's side (towards the
    // origin below the surface, so pointing down).
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i)
        EXPECT_LT(normals->GetComponent(i, 2), 0.0);
}

TEST(NormalEstimation, ClosedSurfacesEndWithEveryNormalOutward)
{
    vtkNew<vtkPolyData> input;
    vtkNew<vtkPoints> points;
    // Sphere a has radius 1 at +10 on x; sphere b has radius 1.5 at (-10, 2, 0). Their 400 points
    // each fill ids 0..399 and 400..799.
    const double a[3] = {10, 0, 0}, b[3] = {-10, 2, 0};
    addSphere(points, a, 1.0, 400);
    addSphere(points, b, 1.5, 400);
    input->SetPoints(points);

    // PCL alone turns every normal towards the origin: inward on each far hemisphere.
    auto raw = vtkSmartPointer<vtkPolyData>::New();
    {
        pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
        // Plain PCL estimation on all 800 points. Inward normals are then counted on sphere a
        // only.
        for (vtkIdType i = 0; i < 800; ++i)
        {
            double p[3];
            input->GetPoint(i, p);
            cloud->push_back(pcl::PointXYZ(float(p[0]), float(p[1]), float(p[2])));
        }
        pcl::NormalEstimation<pcl::PointXYZ, pcl::Normal> ne;
        ne.setInputCloud(cloud);
        ne.setSearchMethod(
            pcl::search::KdTree<pcl::PointXYZ>::Ptr(new pcl::search::KdTree<pcl::PointXYZ>));
        ne.setKSearch(10);
        pcl::PointCloud<pcl::Normal> normals;
        ne.compute(normals);
        int inward = 0;
        for (vtkIdType i = 0; i < 400; ++i)
        {
            double p[3];
            input->GetPoint(i, p);
            const pcl::Normal& n = normals[std::size_t(i)];
            if (n.normal_x * (p[0] - a[0]) + n.normal_y * (p[1] - a[1]) +
                    n.normal_z * (p[2] - a[2]) <
                0)
                ++inward;
        }
        // More than a quarter of sphere a's normals point inward without the orientation pass.
        EXPECT_GT(inward, 100);
    }

    // Both the fixed-count mode and the radius mode must make every one of the 800 normals point
    // away from its own sphere's centre.
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        // 400 points on a unit sphere cover about 12.57 / 400, roughly 0.031 of area each, so the
        // 0.45 radius takes in many neighbours in mode 1.
        auto out = estimate(input, mode, 10, 0.45f);
        ASSERT_EQ(out->GetNumberOfPoints(), 800);
        EXPECT_EQ(countOutward(out, a, 0, 400), 400);
        EXPECT_EQ(countOutward(out, b, 400, 800), 400);
    }
}

TEST(NormalEstimation, OutputIsThePointSetShapeWithoutInputArrays)
{
    auto input = wavySurface(8);
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetName("RGB");
    rgb->SetNumberOfComponents(3);
    rgb->SetNumberOfTuples(input->GetNumberOfPoints());
    rgb->FillValue(9);
    input->GetPointData()->SetScalars(rgb);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Point 5 gets a NaN coordinate. The filter must drop it, and output ids after it shift down
    // by one.
    input->GetPoints()->SetPoint(5, nan, 0, 0);
    auto out = estimate(input, 0, 6, 1.0f);
    // One point fewer and one vertex per point. The RGB scalars are not carried over: the only
    // array left is the float "Normals".
    EXPECT_EQ(out->GetNumberOfPoints(), input->GetNumberOfPoints() - 1);
    EXPECT_EQ(out->GetNumberOfVerts(), out->GetNumberOfPoints());
    EXPECT_EQ(out->GetPointData()->GetNumberOfArrays(), 1);
    vtkDataArray* normals = out->GetPointData()->GetNormals();
    ASSERT_NE(normals, nullptr);
    EXPECT_STREQ(normals->GetName(), "Normals");
    EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
    // Point 6 of the input is point 5 of the output.
    EXPECT_DOUBLE_EQ(out->GetPoint(5)[0], input->GetPoint(6)[0]);
}

// Neither an empty input nor an input whose only points are NaN or infinite gives any output
// point. This test does not check the error output.
TEST(NormalEstimation, EmptyAndNonFiniteInputsGiveEmptyOutput)
{
    vtkNew<vtkPolyData> empty;
    EXPECT_EQ(estimate(empty, 0, 10, 1.0f)->GetNumberOfPoints(), 0);
    vtkNew<vtkPolyData> allNan;
    vtkNew<vtkPoints> points;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    points->InsertNextPoint(nan, nan, nan);
    points->InsertNextPoint(std::numeric_limits<double>::infinity(), 0, 0);
    allNan->SetPoints(points);
    EXPECT_EQ(estimate(allNan, 0, 10, 1.0f)->GetNumberOfPoints(), 0);
}

// Too few points for a plane, or a radius that reaches no neighbour: no point gets a
// normal, which is an error and an empty output, not a set of NaN normals.
TEST(NormalEstimation, NoNormalAtAllIsAnError)
{
    // Two points cannot span a plane; mode 0 uses the default of 10 neighbours.
    vtkNew<vtkPolyData> two;
    vtkNew<vtkPoints> twoPoints;
    twoPoints->InsertNextPoint(0, 0, 0);
    twoPoints->InsertNextPoint(1, 0, 0);
    two->SetPoints(twoPoints);
    // A radius of 0.05 is half the surface's 0.1 grid step.
    vtkSmartPointer<vtkPolyData> spread = wavySurface(12);
    struct Case
    {
        vtkPolyData* input;
        int mode;
        float radius;
    };
    for (const Case& c : {Case{two, 0, 1.0f}, Case{spread, 1, 0.05f}})
    {
        vtkNew<vtkPointSetNormalEstimation> filter;
        vtkNew<ErrorObserver> errors;
        errors->observe(filter);
        filter->SetInputData(c.input);
        filter->SetMode(c.mode);
        filter->SetRadius(c.radius);
        filter->Update();
        EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), 0);
        // Every input point, and not only some, is counted as left without a normal.
        EXPECT_EQ(filter->GetNumberOfPointsWithoutNormal(), c.input->GetNumberOfPoints());
        EXPECT_TRUE(errors->errorContains("No point got a normal"));
    }
}

// Three copies of one point are their own three nearest neighbours and span no
// plane: those points stay NaN, the others get normals, and the count says how many.
TEST(NormalEstimation, CountsThePointsLeftWithoutNormal)
{
    // 300 sphere points, then four stacks of three identical points at x = 10, 15, 20 and 25. With
    // k = 3, each stack point's neighbours are its own copies.
    vtkNew<vtkPoints> points;
    const double centre[3] = {0, 0, 0};
    addSphere(points, centre, 1.0, 300);
    for (int stack = 0; stack < 4; ++stack)
        for (int copy = 0; copy < 3; ++copy)
            points->InsertNextPoint(10.0 + 5.0 * stack, 0, 0);
    vtkNew<vtkPolyData> input;
    input->SetPoints(points);

    vtkNew<vtkPointSetNormalEstimation> filter;
    vtkNew<ErrorObserver> errors;
    errors->observe(filter);
    filter->SetInputData(input);
    filter->SetNumberOfNeighbors(3);
    filter->Update();

    // Some points lacking a normal is not an error: the error is kept for the case where none gets
    // one.
    EXPECT_FALSE(errors->hasError());
    EXPECT_EQ(filter->GetNumberOfPointsWithoutNormal(), 12);
    vtkPolyData* out = filter->GetOutput();
    // The twelve stack points stay in the output with NaN normals, unlike non-finite input points,
    // which are dropped.
    ASSERT_EQ(out->GetNumberOfPoints(), 312);
    vtkDataArray* normals = out->GetPointData()->GetNormals();
    vtkIdType withoutNormal = 0;
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i)
        if (!std::isfinite(normals->GetComponent(i, 0)))
        {
            ++withoutNormal;
            EXPECT_GE(i, 300);
        }
    EXPECT_EQ(withoutNormal, 12);
    // Print reports the same count of points without a normal.
    std::ostringstream os;
    filter->Print(os);
    EXPECT_NE(os.str().find("NumberOfPointsWithoutNormal: 12"), std::string::npos);
}

TEST(NormalEstimation, SettersAreClamped)
{
    vtkNew<vtkPointSetNormalEstimation> filter;
    // The default is 10 neighbours. Setting 1 is raised to the minimum of 3, and mode 5 is lowered
    // to the maximum of 1.
    EXPECT_EQ(filter->GetNumberOfNeighbors(), 10u);
    filter->SetNumberOfNeighbors(1);
    EXPECT_EQ(filter->GetNumberOfNeighbors(), 3u);
    EXPECT_EQ(filter->GetNumberOfNeighborsMinValue(), 3u);
    filter->SetMode(5);
    EXPECT_EQ(filter->GetMode(), 1);
    filter->SetModeToFixedNumber();
    EXPECT_EQ(filter->GetMode(), 0);
    EXPECT_EQ(filter->GetModeMinValue(), 0);
    EXPECT_EQ(filter->GetModeMaxValue(), 1);
    std::ostringstream os;
    filter->Print(os);
    EXPECT_NE(os.str().find("NumberOfNeighbors: 3"), std::string::npos);
    // Print shows the radius default of 1.
    EXPECT_NE(os.str().find("Radius: 1"), std::string::npos);
    EXPECT_NE(os.str().find("Mode: 0"), std::string::npos);
}

TEST(NormalEstimation, OrientedNormalsOfANoisyScanAreUnchanged)
{
    // A noisy, lobed blob: every oriented normal, bit for bit, as the orientation pass
    // gave it when this test was written (FNV-1a hash of the float triples).
    vtkNew<vtkPoints> points;
    std::mt19937 generator(41);
    std::normal_distribution<double> noise(0.0, 0.0005);
    // The spiral runs z from +1 to -1 as on the Fibonacci sphere. The radius varies from about
    // 0.37 to 0.63 (0.5 ± 0.08 ± 0.05), centred at z = 0.6, with noise of standard deviation
    // 0.0005.
    const int n = 20000;
    for (int i = 0; i < n; ++i)
    {
        const double z = 1.0 - 2.0 * (i + 0.5) / n, ring = std::sqrt(1.0 - z * z);
        // This is the golden angle again, in radians.
        const double a = 2.399963229728653 * i;
        const double r = 0.5 + 0.08 * std::sin(3.0 * a) * ring + 0.05 * std::cos(5.0 * z);
        points->InsertNextPoint(r * ring * std::cos(a) + noise(generator),
                                r * ring * std::sin(a) + noise(generator),
                                0.6 + r * z + noise(generator));
    }
    vtkNew<vtkPolyData> scan;
    scan->SetPoints(points);
    // Mode 0 with 10 neighbours; the radius does not enter this mode.
    vtkSmartPointer<vtkPolyData> output = estimate(scan, 0, 10, 1.0f);
    vtkDataArray* normals = output->GetPointData()->GetNormals();
    ASSERT_NE(normals, nullptr);
    ASSERT_EQ(normals->GetNumberOfTuples(), n);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    int outward = 0;
    for (vtkIdType i = 0; i < n; ++i)
    {
        float v[3];
        // Components are narrowed to float so that the 12 hashed bytes per point are the stored
        // float normal.
        for (int c = 0; c < 3; ++c)
            v[c] = static_cast<float>(normals->GetComponent(i, c));
        for (std::size_t b = 0; b < sizeof v; ++b)
        {
            hash ^= reinterpret_cast<const unsigned char*>(v)[b];
            hash *= 0x100000001b3ull;
        }
        double p[3];
        output->GetPoint(i, p);
        // Shifting by the blob's centre height makes p point from the centre (0, 0, 0.6) to the
        // point.
        p[2] -= 0.6;
        // Only a strictly positive dot product counts as outward.
        outward += p[0] * v[0] + p[1] * v[1] + p[2] * v[2] > 0.0;
    }
    // The viewpoint lies below the blob: its seed points inward, and so does every normal.
    EXPECT_EQ(outward, 0);
    EXPECT_EQ(hash, 0x22065b681273c748ull);
}

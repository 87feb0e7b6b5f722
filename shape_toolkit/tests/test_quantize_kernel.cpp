// vtkVelaQuantizePolyDataPoints on its own: voxel keys, centroids, merging, the
// clamped grain sizes and the inputs that must not break it.
#include "ErrorObserver.h"
#include "vtkVelaQuantizePolyDataPoints.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace
{
using Point = std::array<double, 3>;

// The points, one vertex cell each.
vtkSmartPointer<vtkPolyData> vertices(const std::vector<Point>& points)
{
    // Double precision keeps the exact inputs the cases compare to 1e-12; with the default float
    // points, values such as 0.1 or 0.12 would already be rounded before the filter sees them.
    vtkNew<vtkPoints> pts;
    pts->SetDataTypeToDouble();
    vtkNew<vtkCellArray> verts;
    for (const Point& p : points)
    {
        const vtkIdType id = pts->InsertNextPoint(p.data());
        verts->InsertNextCell(1, &id);
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetVerts(verts);
    return pd;
}

// Copies the output coordinates in point-id order, which is the order every expected list in these
// tests follows.
std::vector<Point> outputPoints(vtkPolyData* pd)
{
    std::vector<Point> points;
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
    {
        Point p;
        pd->GetPoint(i, p.data());
        points.push_back(p);
    }
    return points;
}

struct QuantizeCase
{
    const char* what;
    std::vector<Point> input;
    Point factors;
    std::vector<Point> expected; // in output order
};

class QuantizeCases : public testing::TestWithParam<QuantizeCase>
{
};

// Each case sets one grain per axis, runs the filter with merging on by default, and compares
// every coordinate of every output point, so it checks both how many voxels survive and the order
// their means come out in. The expected values fit a per-axis key of floor(coordinate / grain +
// 0.5), with voxels emitted in the order their first point appears.
TEST_P(QuantizeCases, MovesPointsToTheirVoxelMeans)
{
    const QuantizeCase& c = GetParam();
    vtkNew<vtkVelaQuantizePolyDataPoints> q;
    q->SetQFactorX(c.factors[0]);
    q->SetQFactorY(c.factors[1]);
    q->SetQFactorZ(c.factors[2]);
    q->SetInputData(vertices(c.input));
    q->Update();
    const std::vector<Point> out = outputPoints(q->GetOutput());
    ASSERT_EQ(out.size(), c.expected.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[i][k], c.expected[i][k], 1e-12) << "point " << i << " axis " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QuantizeCases,
    testing::Values(QuantizeCase{"one voxel, one mean",
                                 {{0.1, 0, 0}, {0.12, 0, 0}},
                                 {0.25, 0.25, 0.25},
                                 {{0.11, 0, 0}}},
                    QuantizeCase{"0.13 lies in the next voxel",
                                 {{0.1, 0, 0}, {0.12, 0, 0}, {0.13, 0, 0}},
                                 {0.25, 0.25, 0.25},
                                 {{0.11, 0, 0}, {0.13, 0, 0}}},
                    QuantizeCase{"-0.125 has key 0, -0.13 key -1",
                                 {{-0.125, 0, 0}, {0.1, 0, 0}, {-0.13, 0, 0}, {-0.2, 0, 0}},
                                 {0.25, 0.25, 0.25},
                                 {{-0.0125, 0, 0}, {-0.165, 0, 0}}},
                    QuantizeCase{"each axis its own grain",
                                 // y 0.1 and 0.2 differ at 0.25 but z 0.4 and -0.4 share at 1.0
                                 {{0.3, 0.1, 0.4}, {0.6, 0.2, -0.4}, {0.3, 0.1, 0.6}},
                                 {0.5, 0.25, 1.0},
                                 {{0.3, 0.1, 0.4}, {0.6, 0.2, -0.4}, {0.3, 0.1, 0.6}}},
                    QuantizeCase{"each axis its own grain, shared voxel",
                                 {{0.3, 0.1, 0.4}, {0.6, 0.05, -0.4}},
                                 {0.5, 0.25, 1.0},
                                 {{0.45, 0.075, 0.0}}}),
    [](const testing::TestParamInfo<QuantizeCase>& info)
    { return "case" + std::to_string(info.index); });

// Out-of-range grain sizes are clamped, not rejected: 0 becomes the minimum 1e-5 and 1e300 becomes
// the reported maximum, and the min and max getters expose those same bounds.
TEST(VelaQuantize, GrainSizesAreClampedAndModifiedOnlyOnChange)
{
    vtkNew<vtkVelaQuantizePolyDataPoints> q;
    EXPECT_EQ(q->GetTolerance(), 0.0);
    EXPECT_EQ(q->GetQFactorX(), 0.25);
    q->SetQFactorX(0.0);
    EXPECT_EQ(q->GetQFactorX(), 1e-5);
    q->SetQFactorY(1e300);
    EXPECT_EQ(q->GetQFactorY(), 9.999999680285692e37);
    EXPECT_EQ(q->GetQFactorZMinValue(), 1e-5);
    EXPECT_EQ(q->GetQFactorZMaxValue(), 9.999999680285692e37);

    // A set that repeats the current value must leave the modification time alone, so a pipeline
    // does not re-execute on redundant sets; a different value must bump it.
    q->SetQFactorZ(0.5);
    const vtkMTimeType once = q->GetMTime();
    q->SetQFactorZ(0.5);
    EXPECT_EQ(q->GetMTime(), once);
    q->SetQFactorZ(0.75);
    EXPECT_GT(q->GetMTime(), once);
}

TEST(VelaQuantize, PrintSelfListsTheGrainSizes)
{
    vtkNew<vtkVelaQuantizePolyDataPoints> q;
    q->SetQFactorY(0.5);
    std::ostringstream os;
    q->Print(os);
    // Print indents the filter's own members by two spaces and writes each grain on its own line;
    // the untouched axes show the 0.25 default.
    EXPECT_NE(os.str().find("  QFactorX: 0.25\n"), std::string::npos) << os.str();
    EXPECT_NE(os.str().find("  QFactorY: 0.5\n"), std::string::npos);
    EXPECT_NE(os.str().find("  QFactorZ: 0.25\n"), std::string::npos);
    // The base class's settings come first.
    EXPECT_LT(os.str().find("Point Merging"), os.str().find("QFactorX"));
}

// With merging off every input point survives, but each still moves to its voxel's mean: 0.1 and
// 0.12 both become 0.11, while 0.3 (floor(1.7) = 1) is alone in its voxel and keeps its value, so
// points go to member means, not to voxel centres.
TEST(VelaQuantize, WithoutMergingPointsMoveButStay)
{
    vtkNew<vtkVelaQuantizePolyDataPoints> q;
    q->SetPointMerging(false);
    q->SetInputData(vertices({{0.1, 0, 0}, {0.12, 0, 0}, {0.3, 0, 0}}));
    q->Update();
    const std::vector<Point> out = outputPoints(q->GetOutput());
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(out[0][0], 0.11, 1e-12);
    EXPECT_NEAR(out[1][0], 0.11, 1e-12);
    EXPECT_NEAR(out[2][0], 0.3, 1e-12);
}

// At grain 0.25, 0 and 0.05 share key 0 and merge, so 5 points become 4 and the triangle is left
// with two distinct corners. With ConvertPolysToLines it becomes a second line; otherwise it is
// dropped. Either way no polygon remains.
TEST(VelaQuantize, CellsAreRenumberedAndCollapsedOnesConvertedOrDropped)
{
    // A triangle whose first two corners share a voxel, and a separate line.
    vtkSmartPointer<vtkPolyData> pd =
        vertices({{0.0, 0, 0}, {0.05, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}});
    // Removes the vertex cells the helper added, so only the triangle and the line reference the
    // points.
    pd->SetVerts(nullptr);
    vtkNew<vtkCellArray> polys;
    const vtkIdType tri[3] = {0, 1, 2};
    polys->InsertNextCell(3, tri);
    vtkNew<vtkCellArray> lines;
    const vtkIdType line[2] = {3, 4};
    lines->InsertNextCell(2, line);
    pd->SetPolys(polys);
    pd->SetLines(lines);

    for (bool convert : {true, false})
    {
        SCOPED_TRACE(convert);
        vtkNew<vtkVelaQuantizePolyDataPoints> q;
        q->SetConvertPolysToLines(convert);
        q->SetInputData(pd);
        q->Update();
        vtkPolyData* out = q->GetOutput();
        EXPECT_EQ(out->GetNumberOfPoints(), 4);
        EXPECT_EQ(out->GetNumberOfPolys(), 0);
        EXPECT_EQ(out->GetNumberOfLines(), convert ? 2 : 1);
    }
}

TEST(VelaQuantize, PointDataArraysAreKept)
{
    // 0.1 and 0.12 merge and 0.6 (floor(2.9) = 2) stays alone, so each array must shrink from 3
    // tuples to 2. The normals keep their attribute role, name and float type, and the colours
    // keep their name and unsigned char type.
    vtkSmartPointer<vtkPolyData> pd = vertices({{0.1, 0, 0}, {0.12, 0, 0}, {0.6, 0, 0}});
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetName("RGB");
    rgb->SetNumberOfComponents(3);
    for (int i = 0; i < 3; ++i)
    {
        normals->InsertNextTuple3(0, 0, 1);
        rgb->InsertNextTuple3(10 * i, 20, 30);
    }
    pd->GetPointData()->SetNormals(normals);
    pd->GetPointData()->SetScalars(rgb);

    vtkNew<vtkVelaQuantizePolyDataPoints> q;
    q->SetInputData(pd);
    q->Update();
    vtkPolyData* out = q->GetOutput();
    ASSERT_EQ(out->GetNumberOfPoints(), 2);
    vtkDataArray* outNormals = out->GetPointData()->GetNormals();
    ASSERT_TRUE(outNormals);
    EXPECT_STREQ(outNormals->GetName(), "Normals");
    EXPECT_EQ(outNormals->GetDataType(), VTK_FLOAT);
    EXPECT_EQ(outNormals->GetNumberOfTuples(), 2);
    vtkDataArray* outRgb = out->GetPointData()->GetArray("RGB");
    ASSERT_TRUE(outRgb);
    EXPECT_EQ(outRgb->GetDataType(), VTK_UNSIGNED_CHAR);
    EXPECT_EQ(outRgb->GetNumberOfTuples(), 2);
}

TEST(VelaQuantize, EmptyInputGivesEmptyOutputWithoutError)
{
    // The observer is attached before Update so that any error raised while handling the pointless
    // input is recorded.
    vtkNew<ErrorObserver> errors;
    vtkNew<vtkVelaQuantizePolyDataPoints> q;
    errors->observe(q);
    vtkNew<vtkPolyData> empty;
    q->SetInputData(empty);
    q->Update();
    EXPECT_EQ(q->GetOutput()->GetNumberOfPoints(), 0);
    EXPECT_FALSE(errors->hasError());
}

// Far-out points would overflow a 64-bit grid index and non-finite ones have none:
// they join no voxel and leave the other voxels' means alone.
TEST(VelaQuantize, PointsWithoutVoxelTakeNoPartInMeans)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    vtkNew<vtkVelaQuantizePolyDataPoints> q;
    q->SetQFactorX(1e-5);
    q->SetPointMerging(false);
    // At grain 1e-5, 1e30 / 1e-5 = 1e35 is beyond the 64-bit range, so that point keeps its exact
    // x. 0 and 2e-6 (0.2 + 0.5 floors to 0) share key 0 and both move to 1e-6, unaffected by the
    // three points that have no voxel.
    q->SetInputData(vertices({{1e30, 0, 0}, {0, 0, 0}, {nan, 0, 0}, {0, inf, 0}, {2e-6, 0, 0}}));
    q->Update();
    const std::vector<Point> out = outputPoints(q->GetOutput());
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0][0], 1e30);
    EXPECT_NEAR(out[1][0], 1e-6, 1e-18);
    EXPECT_TRUE(std::isnan(out[2][0]));
    EXPECT_TRUE(std::isinf(out[3][1]));
    EXPECT_NEAR(out[4][0], 1e-6, 1e-18);
}
// With merging on, a non-finite point must not break the locator for the others:
// an infinite one would make the relative tolerance not a number. The relative
// tolerance then follows the finite points (about 1.0 long here).
TEST(VelaQuantize, NonFinitePointsDoNotSpoilMerging)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        Point odd;
        double tolerance;
        std::vector<double> finiteXs;
    };
    // With tolerance 0, the finite voxels 0.11, 0.6 and 1.1 stay apart whichever of NaN, -inf or
    // +inf sits in slot 2. A relative tolerance of 0.55 against the finite extent of about 1.0
    // puts 0.6 within range of a neighbour, so only two finite points remain.
    const Case cases[] = {
        {{nan, 0, 0}, 0.0, {0.11, 0.6, 1.1}},
        {{0, -inf, 0}, 0.0, {0.11, 0.6, 1.1}},
        {{inf, 0, 0}, 0.0, {0.11, 0.6, 1.1}},
        {{inf, 0, 0}, 0.55, {0.11, 1.1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.odd[0] + c.odd[1] + c.tolerance);
        vtkNew<vtkVelaQuantizePolyDataPoints> q;
        q->SetTolerance(c.tolerance);
        q->SetInputData(vertices({{0.1, 0, 0}, c.odd, {0.12, 0, 0}, {0.6, 0, 0}, {1.1, 0, 0}}));
        q->Update();
        std::vector<double> finiteXs;
        // Only points finite on both x and y are collected; each odd point is non-finite on one of
        // those two axes.
        for (const Point& p : outputPoints(q->GetOutput()))
            if (std::isfinite(p[0]) && std::isfinite(p[1]))
                finiteXs.push_back(p[0]);
        ASSERT_EQ(finiteXs.size(), c.finiteXs.size());
        for (std::size_t i = 0; i < finiteXs.size(); ++i)
            EXPECT_NEAR(finiteXs[i], c.finiteXs[i], 1e-12);
        // The non-finite point is neither dropped nor merged away: the output holds exactly one
        // point beyond the finite ones.
        EXPECT_EQ(q->GetOutput()->GetNumberOfPoints(), static_cast<vtkIdType>(finiteXs.size()) + 1);
        // The settings are the caller's again.
        EXPECT_FALSE(q->GetToleranceIsAbsolute());
        EXPECT_EQ(q->GetAbsoluteTolerance(), 1.0);
    }
}
} // namespace

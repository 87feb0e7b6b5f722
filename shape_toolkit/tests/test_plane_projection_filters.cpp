// The plane filters' planes and patches, the point merges and the projections onto
// coordinate planes, on real documents.
#include "KernelFilterFixture.h"
#include "QtGTestPrinters.h"
#include "TVelaParameter.h"

#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using namespace KernelFilterTest;

// Checks the plane-finding, point-merge and projection filters on documents built by the shared
// fixture. The plane tests call execute and read the filter's raw output results, a plane and a
// square patch. Other tests call run and check what reaches the document: the added element, log
// lines and warnings. The merge tests compare merged positions with centroids worked out by hand.
// The projection suite maps each ProjectPlane value to the axis it zeroes.
double distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt(vtkMath::Distance2BetweenPoints(a.data(), b.data()));
}

class PlaneFilters : public Fixture
{
protected:
    // Runs a plane filter and checks its two results: the plane (of `normal`, through
    // a point at `offset` along it) and a square patch of `side` lying in it.
    void expectPlaneAndPatch(const char* classId, const Vec3& normal, double offset, double side)
    {
        // execute returns the filter itself, so its output results can be read without going
        // through the document.
        std::unique_ptr<TVelaFilter> filter = execute(classId);
        ASSERT_TRUE(filter);
        ASSERT_EQ(filter->getNumOfOutputResults(), 2);
        ASSERT_EQ(filter->getOutputResult(0)->getParamType(), TVP_VTK_PLANE);
        vtkPlane* plane = filter->getOutputResult(0)->getParamValVtkPlane();
        ASSERT_TRUE(plane);
        Vec3 n, o;
        plane->GetNormal(n.data());
        plane->GetOrigin(o.data());
        // The filter may choose either sign for the normal, so only the absolute cosine is
        // checked.
        EXPECT_NEAR(std::fabs(vtkMath::Dot(n.data(), normal.data())), 1.0, 1e-6);
        // The offset is measured along the expected normal, so this check holds whichever sign the
        // filter chose.
        EXPECT_NEAR(vtkMath::Dot(o.data(), normal.data()), offset, 1e-6);

        const TVelaParameter* patchResult = filter->getOutputResult(1);
        ASSERT_EQ(patchResult->getParamType(), TVP_PDGE);
        const TVDPolyDataGroupElement patch = patchResult->getParamValPdge();
        // The patch carries the active element's id and name.
        EXPECT_EQ(patch.objId, doc.getActivePdgeObjId());
        EXPECT_EQ(patch.name, "scan");
        ASSERT_TRUE(patch.modelPolyData);
        ASSERT_EQ(patch.modelPolyData->GetNumberOfPoints(), 4);
        EXPECT_EQ(patch.modelPolyData->GetNumberOfPolys(), 1);
        // vtkPlaneSource's corners: its origin, point 1, point 2, then the fourth.
        const Vec3 p0 = pointOf(patch.modelPolyData, 0), p1 = pointOf(patch.modelPolyData, 1),
                   p2 = pointOf(patch.modelPolyData, 2);
        // The tolerances scale with the side, so the huge-patch test uses the same relative bound.
        EXPECT_NEAR(distance(p0, p1), side, 1e-6 * side);
        EXPECT_NEAR(distance(p0, p2), side, 1e-6 * side);
        const Vec3 u = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const Vec3 v = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        // Perpendicular edges of equal length make the patch a square.
        EXPECT_NEAR(vtkMath::Dot(u.data(), v.data()), 0.0, 1e-6 * side * side);
        for (vtkIdType i = 0; i < 4; ++i)
        {
            const Vec3 p = pointOf(patch.modelPolyData, i);
            // Every corner lies on the found plane.
            EXPECT_NEAR(vtkMath::Dot(p.data(), n.data()), vtkMath::Dot(o.data(), n.data()),
                        1e-6 * side);
        }
    }
};

TEST_F(PlaneFilters, ADiagonalOfTenGivesASideOfTwelve)
{
    // 7 x 9 points over 6 x 8: diagonal 10, L = 11, h = 6.
    add(grid(7, 9, 6.0, 8.0));
    // The expected side is 12 = 2 x 6.
    expectPlaneAndPatch("TVelaFindPlaneFilter", {0, 0, 1}, 0.0, 12.0);
}

TEST_F(PlaneFilters, TheTiltedPlaneOfAMovedGrid)
{
    vtkSmartPointer<vtkTransform> motion = ShapeTest::rigidMotion(30.0, 1, 0, 0, 0, 0, 4.0);
    add(ShapeTest::transformed(grid(7, 9, 6.0, 8.0), motion));
    Vec3 normal = {0, 0, 1};
    // The expected normal is moved by the same motion as the grid.
    motion->TransformNormal(normal.data(), normal.data());
    // The expected offset is the dot product of (0, 0, 4) with the moved normal, which is 4 n_z.
    expectPlaneAndPatch("TVelaFindPlaneFilter", normal, 4.0 * normal[2], 12.0);
}

// The marker plane's patch is as large as the model: markers with a diagonal of 1 on
// z = 2, a model with a finite diagonal of 100 (and one infinite point): L = 101, h = 51.
TEST_F(PlaneFilters, MarkerPatchesAreSizedByTheModel)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The finite points span (0, 0) to (60, 80), a diagonal of 100. The infinite point is left out
    // of the size.
    const int id = add(cloud({{0, 0, 0}, {60, 80, 0}, {inf, 0, 0}}));
    vtkSmartPointer<vtkPolyData> markers = grid(3, 3, 0.6, 0.8);
    for (vtkIdType i = 0; i < markers->GetNumberOfPoints(); ++i)
    {
        Vec3 p = pointOf(markers, i);
        // The markers are lifted to z = 2. A 0.6 x 0.8 grid has a diagonal of 1.
        markers->GetPoints()->SetPoint(i, p[0], p[1], 2.0);
    }
    setMarkers(id, markers);
    // The expected side is 102 = 2 x 51.
    expectPlaneAndPatch("TVelaMarkerFindPlaneFilter", {0, 0, 1}, 2.0, 102.0);
}

// A diagonal beyond the int range is clamped before it is truncated.
TEST_F(PlaneFilters, AHugeModelGivesTheLargestPatch)
{
    // The model's diagonal is 5e9, far past the int range.
    const int id = add(cloud({{0, 0, 0}, {3e9, 4e9, 0}}));
    setMarkers(id, grid(3, 3, 0.6, 0.8));
    // The expected side, 2147483648, is one more than the largest 32-bit int.
    expectPlaneAndPatch("TVelaMarkerFindPlaneFilter", {0, 0, 1}, 0.0, 2147483648.0);
}

TEST_F(PlaneFilters, TheRunAddsThePatchAndPassesOverThePlane)
{
    add(grid(7, 9, 6.0, 8.0));
    const RunRecord record = run("TVelaFindPlaneFilter");
    EXPECT_TRUE(record.boxes.isEmpty());
    // Only the patch is added. The plane output gets this warning.
    EXPECT_TRUE(record.warned("Not supported output result"));
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(modelAt(1)->GetNumberOfPoints(), 4);
    EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(1)), "scan");
}

TEST_F(PlaneFilters, TheRunLogsHowManyPlanesItFound)
{
    add(grid(7, 9, 6.0, 8.0));
    EXPECT_TRUE(run("TVelaFindPlaneFilter")
                    .logged("TVelaFindPlaneFilter::executeFilter(): # of found planes: 1"));
    doc.newFile();
    // Markers from a 2 x 2 grid give no plane: the run logs 0, warns and adds nothing.
    setMarkers(add(grid(7, 9, 6.0, 8.0)), grid(2, 2, 1.0, 1.0));
    const RunRecord refused = run("TVelaMarkerFindPlaneFilter");
    EXPECT_TRUE(
        refused.logged("TVelaMarkerFindPlaneFilter::executeFilter(): # of found planes: 0"));
    EXPECT_TRUE(refused.warned("no plane found, no result."));
    EXPECT_EQ(doc.getNumOfPdges(), 1);
}

TEST_F(PlaneFilters, WeightedMergeMovesCloseGroupsToTheirCentroids)
{
    // Worked: 0 and 0.4 merge to 0.2, 3 and 3.3 merge to 3.15, and 10 stays alone.
    add(cloud({{0, 0, 0}, {0.4, 0, 0}, {3, 0, 0}, {3.3, 0, 0}, {10, 0, 0}}));
    run("TVelaWeightedPointMergeFilter");
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = modelAt(1);
    ASSERT_EQ(result->GetNumberOfPoints(), 3);
    std::vector<double> xs;
    for (vtkIdType i = 0; i < 3; ++i)
        xs.push_back(pointOf(result, i)[0]);
    // The result's point order is not asserted, so the xs are sorted first.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], 0.2, 1e-6);
    EXPECT_NEAR(xs[1], 3.15, 1e-6);
    EXPECT_NEAR(xs[2], 10.0, 1e-6);
}

TEST_F(PlaneFilters, MarkerMergeSharesTheModelAndItsProperty)
{
    vtkSmartPointer<vtkPolyData> model = grid(3, 3, 1.0, 1.0);
    const int id = add(model);
    vtkSmartPointer<vtkPolyData> markers = cloud({{0, 0, 0}, {0.5, 0, 0}, {5, 0, 0}});
    setMarkers(id, markers);

    run("TVelaMarkerWeightedPointMergeFilter");

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    const int resultId = doc.getPdgeObjId(1);
    // The result shares the input's model poly data and property objects. Only the markers are
    // new.
    EXPECT_EQ(doc.getPdgeModelPolyData(resultId), model.Get());
    EXPECT_EQ(doc.getPdgeModelProperty(resultId), doc.getPdgeModelProperty(id));
    ASSERT_TRUE(doc.getPdgeMarkerPolyData(resultId));
    // Markers 0 and 0.5 merge and 5 stays alone, which gives 2 markers.
    EXPECT_EQ(doc.getPdgeMarkerPolyData(resultId)->GetNumberOfPoints(), 2);
    // The input keeps its own three markers.
    EXPECT_EQ(doc.getPdgeMarkerPolyData(id), markers.Get());
    EXPECT_EQ(markers->GetNumberOfPoints(), 3);
}

struct ProjectionCase
{
    const char* name;
    QVariant plane; // invalid: never set
    int zeroed;     // the axis set to 0
};

void PrintTo(const ProjectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Projection : public Fixture, public testing::WithParamInterface<ProjectionCase>
{
};

// The run zeroes one coordinate and must copy the other two exactly.
TEST_P(Projection, ZeroesTheAxisOfThePlane)
{
    vtkSmartPointer<vtkPolyData> scan = cloud({{1, 2, 3}, {-4, 5, -6}});
    add(scan);
    const QVariant plane = GetParam().plane;
    std::unique_ptr<TVelaFilter> filter =
        execute("TProjectPointsToPlaneFilter",
                [plane](TVelaFilter* f)
                {
                    // A plane is set only when the case has one, so "Unset" runs with the default.
                    if (plane.isValid())
                        f->getParam("ProjectPlane")->setParamVal(plane);
                });
    ASSERT_TRUE(filter);
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);
    vtkPolyData* result = filter->getOutputResult(0)->getParamValPdge().modelPolyData;
    ASSERT_EQ(result->GetNumberOfPoints(), 2);
    for (vtkIdType i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(pointOf(result, i)[k], k == GetParam().zeroed ? 0.0 : pointOf(scan, i)[k])
                << i << " " << k;
}

// 1 zeroes z, 2 zeroes y and 3 zeroes x. The unset value, 0 and 7 all zero y, as XZ does.
INSTANTIATE_TEST_SUITE_P(
    Planes, Projection,
    testing::Values(ProjectionCase{"XY", 1, 2}, ProjectionCase{"XZ", 2, 1},
                    ProjectionCase{"YZ", 3, 0}, ProjectionCase{"Unset", QVariant(), 1},
                    ProjectionCase{"Zero", 0, 1}, ProjectionCase{"OutOfRange", 7, 1}),
    [](const testing::TestParamInfo<ProjectionCase>& info) { return info.param.name; });

TEST_F(PlaneFilters, TheProjectionDialogOpensOnXZ)
{
    add(cloud({{1, 2, 3}}));
    // The dialog callback changes nothing, so its initial choice, XZ, is applied and y becomes 0.
    run("TProjectPointsToPlaneFilter", false, [](QDialog*) {});
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(pointOf(modelAt(1), 0), (Vec3{1, 0, 3}));
}
} // namespace

// Normal orientation and flipping: point normal flip, consistent orientation over
// neighbours, face flip by point-normal votes, and the plane normal.
#include "ErrorObserver.h"
#include "ShapeKernelFixtures.h"
#include "StdStreamCapture.h"

#include "vtkPointNormalFlipFilter.h"
#include "vtkPointSetConsistentNormalOrientation.h"
#include "vtkSetPointNormalOnPlaneFilter.h"
#include "vtkVelaFlipFaceNormalConsistentWithPointNormalFilter.h"

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkExecutive.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkKdTree.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace
{

// A plain triple used to build point and normal lists.
struct Vec
{
    double x, y, z;
};

// Points are stored as doubles. Normals are scaled to unit length and stored as a double array
// named "input normals", which lets tests tell them apart from the float "Normals" the filters
// write. An empty normal list attaches no normals array.
vtkSmartPointer<vtkPolyData> cloudWithNormals(const std::vector<Vec>& points,
                                              const std::vector<Vec>& normals)
{
    vtkNew<vtkPoints> pts;
    pts->SetDataTypeToDouble();
    for (const Vec& p : points)
        pts->InsertNextPoint(p.x, p.y, p.z);
    auto cloud = vtkSmartPointer<vtkPolyData>::New();
    cloud->SetPoints(pts);
    if (!normals.empty())
    {
        vtkNew<vtkDoubleArray> n;
        n->SetName("input normals");
        n->SetNumberOfComponents(3);
        for (const Vec& v : normals)
        {
            double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            n->InsertNextTuple3(v.x / len, v.y / len, v.z / len);
        }
        cloud->GetPointData()->SetNormals(n);
    }
    return cloud;
}

// Evenly spread points on a sphere of the given radius and centre, with outward
// normals of which roughly every second one is reversed.
// With a stride coprime to count the points are listed in a shuffled order.
vtkSmartPointer<vtkPolyData> scrambledSphere(int count, double radius, Vec centre, int stride = 1)
{
    std::vector<Vec> points, normals;
    // This is the golden angle, in radians. Stepping the azimuth by it spreads points evenly
    // around the sphere.
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int k = 0; k < count; ++k)
    {
        // A stride coprime to count visits each index exactly once, in a shuffled order. For
        // example, with count 300 and stride 37, the values of k run to i = 0, 37, 74 and so on.
        const int i = static_cast<int>((static_cast<long>(k) * stride) % count);
        // z falls in equal steps from just below 1 to just above -1. r is the radius of the circle
        // at that height, so n is a unit outward direction.
        double z = 1.0 - 2.0 * (i + 0.5) / count;
        double r = std::sqrt(1.0 - z * z);
        Vec n{r * std::cos(golden * i), r * std::sin(golden * i), z};
        points.push_back(
            {centre.x + radius * n.x, centre.y + radius * n.y, centre.z + radius * n.z});
        // Six of the thirteen residues are reversed. For example, i = 1 gives 7919 % 13 = 2, so it
        // is reversed, while i = 3 gives 6, so it stays outward.
        double sign = ((i * 7919) % 13) < 6 ? -1.0 : 1.0;
        normals.push_back({sign * n.x, sign * n.y, sign * n.z});
    }
    return cloudWithNormals(points, normals);
}

// A normal counts as outward only when its dot product with the vector from the centre is strictly
// positive. Tangent normals are not counted.
int countOutward(vtkPolyData* sphere, Vec centre)
{
    vtkDataArray* normals = sphere->GetPointData()->GetNormals();
    int outward = 0;
    for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i)
    {
        double p[3], n[3];
        sphere->GetPoint(i, p);
        normals->GetTuple(i, n);
        double radial[3] = {p[0] - centre.x, p[1] - centre.y, p[2] - centre.z};
        if (vtkMath::Dot(radial, n) > 0)
            ++outward;
    }
    return outward;
}

// This is the form each normal-writing filter in this file is expected to give: a float array
// named "Normals" with three components and one tuple per point.
void expectHouseNormals(vtkPolyData* data)
{
    vtkDataArray* normals = data->GetPointData()->GetNormals();
    ASSERT_NE(normals, nullptr);
    EXPECT_STREQ(normals->GetName(), "Normals");
    EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
    EXPECT_EQ(normals->GetNumberOfComponents(), 3);
    EXPECT_EQ(normals->GetNumberOfTuples(), data->GetNumberOfPoints());
}

// The polydata has no points object, which is different from an empty points object.
vtkSmartPointer<vtkPolyData> noPointsObject()
{
    return vtkSmartPointer<vtkPolyData>::New();
}

} // namespace

TEST(PointNormalFlipFilter, NegatesNormalsIntoFloatNormalsArray)
{
    auto cloud = cloudWithNormals({{0, 0, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 1, 0}});
    vtkNew<vtkPointNormalFlipFilter> flip;
    flip->SetInputData(cloud);
    // The executive's Update returns 1 on success, which lets a failure be checked without an
    // observer.
    ASSERT_EQ(flip->GetExecutive()->Update(), 1);
    vtkPolyData* out = flip->GetOutput();
    expectHouseNormals(out);
    EXPECT_EQ(out->GetPointData()->GetArray("input normals"), nullptr) << "normals are replaced";
    double n[3];
    out->GetPointData()->GetNormals()->GetTuple(1, n);
    // The input (1, 1, 0) was already scaled to unit length by cloudWithNormals, so its negation
    // has both components equal to minus the square root of one half.
    EXPECT_NEAR(n[0], -M_SQRT1_2, 1e-6);
    EXPECT_NEAR(n[1], -M_SQRT1_2, 1e-6);
    EXPECT_NEAR(n[2], 0.0, 1e-6);
    EXPECT_EQ(out->GetPoints(), cloud->GetPoints()) << "geometry is shared";
    // The input keeps its own normals.
    cloud->GetPointData()->GetNormals()->GetTuple(0, n);
    EXPECT_DOUBLE_EQ(n[2], 1.0);
}

TEST(PointNormalFlipFilter, FlippingTwiceRestoresDirections)
{
    auto sphere = scrambledSphere(50, 1.0, {0, 0, 0});
    vtkNew<vtkPointNormalFlipFilter> first, second;
    first->SetInputData(sphere);
    // The second flip reads the first one's output through the pipeline, so applying the negation
    // twice should restore the inputs within float precision.
    second->SetInputConnection(first->GetOutputPort());
    second->Update();
    vtkDataArray* in = sphere->GetPointData()->GetNormals();
    vtkDataArray* out = second->GetOutput()->GetPointData()->GetNormals();
    for (vtkIdType i = 0; i < sphere->GetNumberOfPoints(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(in->GetComponent(i, c), out->GetComponent(i, c), 1e-6);
}

TEST(PointNormalFlipFilter, RefusesMissingOrMismatchedNormals)
{
    // There are three points but only two normals. The second input has no normals array at all.
    auto mismatched = cloudWithNormals({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 0, 1}, {0, 0, 1}});
    auto without = cloudWithNormals({{0, 0, 0}}, {});
    for (vtkPolyData* input : {mismatched.Get(), without.Get()})
    {
        vtkNew<vtkPointNormalFlipFilter> flip;
        vtkNew<ErrorObserver> errors;
        errors->observe(flip);
        flip->SetInputData(input);
        StdStreamCapture out(1);
        int status = flip->GetExecutive()->Update();
        std::string printed = out.finish();
        EXPECT_EQ(status, 0);
        // Both faults print the same fixed message on the captured stream, as well as raising a
        // VTK error and returning status 0.
        EXPECT_EQ(printed,
                  " Point Normal값이 존재하지 않거나, Point와 Normal 수가 일치하지 않습니다\n");
        EXPECT_TRUE(errors->hasError());
        EXPECT_EQ(flip->GetOutput()->GetNumberOfPoints(), 0);
    }
}

TEST(PointNormalFlipFilter, RefusesInputWithoutPointsObject)
{
    vtkNew<vtkPointNormalFlipFilter> flip;
    vtkNew<ErrorObserver> errors;
    errors->observe(flip);
    flip->SetInputData(noPointsObject());
    EXPECT_EQ(flip->GetExecutive()->Update(), 0);
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(flip->GetOutput()->GetNumberOfPoints(), 0);
}

TEST(PointSetConsistentNormalOrientation, OrientsSphereOutward)
{
    const Vec centre{2, -1, 3};
    auto sphere = scrambledSphere(1500, 2.0, centre);
    // The precondition keeps the test meaningful: the scrambled input starts well short of all
    // 1500 facing outward.
    ASSERT_LT(countOutward(sphere, centre), 1000);
    vtkNew<vtkPointSetConsistentNormalOrientation> orient;
    // The default neighbour count is 10.
    EXPECT_EQ(orient->GetNumberOfNeighbors(), 10u);
    orient->SetInputData(sphere);
    StdStreamCapture out(1);
    orient->Update();
    // The filter prints the point count on the captured stream before it orients.
    EXPECT_EQ(out.finish(), "input has 1500 Points and Normals.\n");
    vtkPolyData* result = orient->GetOutput();
    expectHouseNormals(result);
    EXPECT_EQ(countOutward(result, centre), 1500);
    // The points object is shared; only the normals are rewritten.
    EXPECT_EQ(result->GetPoints(), sphere->GetPoints());
}

TEST(PointSetConsistentNormalOrientation, EmptyCloudStillGetsFloatNormals)
{
    // No points to orient, yet the output's normals follow the house form like any other.
    auto empty = cloudWithNormals({}, {});
    vtkNew<vtkDoubleArray> none;
    none->SetName("input normals");
    none->SetNumberOfComponents(3);
    empty->GetPointData()->SetNormals(none);
    vtkNew<vtkPointSetConsistentNormalOrientation> orient;
    orient->SetInputData(empty);
    StdStreamCapture out(1);
    orient->Update();
    EXPECT_EQ(out.finish(), "input has 0 Points and Normals.\n");
    expectHouseNormals(orient->GetOutput());
}

TEST(PointSetConsistentNormalOrientation, RebuildsTreeForNewPoints)
{
    vtkNew<vtkPointSetConsistentNormalOrientation> orient;
    auto first = scrambledSphere(400, 1.0, {0, 0, 0});
    orient->SetInputData(first);
    // The capture only discards the count message the filter prints.
    StdStreamCapture quiet(1);
    orient->Update();
    quiet.finish();
    // After the first run the filter holds a tree that it built itself.
    ASSERT_NE(orient->GetKdTree(), nullptr);
    EXPECT_EQ(countOutward(orient->GetOutput(), {0, 0, 0}), 400);

    // Another, smaller point set in another order through the same filter: a stale
    // tree would hand back neighbours of the first set.
    const Vec centre{10, 10, 10};
    // The stride 37 is coprime to 300, so the points come in a different order from the first set.
    // Together with the new count and centre, this means neighbours from a stale tree would be
    // wrong.
    auto second = scrambledSphere(300, 0.5, centre, 37);
    orient->SetInputData(second);
    orient->Update();
    EXPECT_EQ(countOutward(orient->GetOutput(), centre), 300);

    // The same points object moved in place.
    vtkPoints* pts = second->GetPoints();
    for (vtkIdType i = 0; i < pts->GetNumberOfPoints(); ++i)
    {
        double p[3];
        pts->GetPoint(i, p);
        pts->SetPoint(i, p[0] - 20, p[1], p[2]);
    }
    // Modified marks the points changed, so Update runs again even though the same points object
    // is still in place.
    pts->Modified();
    orient->Update();
    // Every point moved by -20 in x, so the centre used for counting moves the same way.
    EXPECT_EQ(countOutward(orient->GetOutput(), {centre.x - 20, centre.y, centre.z}), 300);
}

TEST(PointSetConsistentNormalOrientation, UsesGivenTree)
{
    vtkNew<vtkKdTree> tree;
    vtkNew<vtkPointSetConsistentNormalOrientation> orient;
    orient->SetKdTree(tree);
    EXPECT_EQ(orient->GetKdTree(), tree.Get());
    // Two references are expected: the vtkNew holder and the filter. Clearing the tree at the end
    // drops back to one.
    EXPECT_EQ(tree->GetReferenceCount(), 2);
    auto sphere = scrambledSphere(300, 1.0, {0, 0, 0});
    orient->SetInputData(sphere);
    StdStreamCapture quiet(1);
    orient->Update();
    quiet.finish();
    EXPECT_EQ(countOutward(orient->GetOutput(), {0, 0, 0}), 300);
    orient->SetKdTree(nullptr);
    EXPECT_EQ(tree->GetReferenceCount(), 1);
}

TEST(PointSetConsistentNormalOrientation, SeparateClustersEachFaceTheViewPoint)
{
    // Two flat patches far apart, every second normal reversed. The view point lies
    // above both (z max = 10, centre z = 5, view z = 15).
    std::vector<Vec> points, normals;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
        {
            // Normals alternate between +z and -z with the parity of i + j. The far patch gets the
            // opposite sign at each grid position.
            double s = (i + j) % 2 ? -1 : 1;
            points.push_back({0.1 * i, 0.1 * j, 0});
            normals.push_back({0, 0, s});
            points.push_back({100 + 0.1 * i, 0.1 * j, 10});
            normals.push_back({0, 0, -s});
        }
    auto cloud = cloudWithNormals(points, normals);
    vtkNew<vtkPointSetConsistentNormalOrientation> orient;
    orient->SetInputData(cloud);
    StdStreamCapture quiet(1);
    orient->Update();
    quiet.finish();
    vtkDataArray* n = orient->GetOutput()->GetPointData()->GetNormals();
    // Every normal is a unit vector along z, so a z component above 0.99 means it points up
    // towards the view point.
    for (vtkIdType i = 0; i < n->GetNumberOfTuples(); ++i)
        EXPECT_GT(n->GetComponent(i, 2), 0.99) << "point " << i;
}

TEST(PointSetConsistentNormalOrientation, NearlyPerpendicularNeighboursAreNotLinked)
{
    // p1 is oriented towards the view point (0.15, 0, 0) on its own when its normal is
    // within the 0.3 band of p0's; otherwise it follows p0.
    struct Case
    {
        double z;
        double expectedX;
    } cases[] = {{0.2, 1.0}, {0.5, -1.0}};
    for (const Case& c : cases)
    {
        auto cloud = cloudWithNormals({{0, 0, 0}, {0.1, 0, 0}}, {{0, 0, 1}, {-1, 0, c.z}});
        vtkNew<vtkPointSetConsistentNormalOrientation> orient;
        orient->SetInputData(cloud);
        StdStreamCapture quiet(1);
        orient->Update();
        quiet.finish();
        double n[3];
        orient->GetOutput()->GetPointData()->GetNormals()->GetTuple(1, n);
        // The expected x is the sign times the x of the unit-length normal (-1, 0, z).
        EXPECT_NEAR(n[0], c.expectedX / std::sqrt(1 + c.z * c.z), 1e-6) << "z " << c.z;
    }
}

TEST(PointSetConsistentNormalOrientation, OneNeighbourOrientsEveryPointTowardsViewPoint)
{
    // With one neighbour, the test expects each normal to face the view point computed below.
    auto sphere = scrambledSphere(200, 1.0, {0, 0, 0});
    vtkNew<vtkPointSetConsistentNormalOrientation> orient;
    orient->SetNumberOfNeighbors(1);
    orient->SetInputData(sphere);
    StdStreamCapture quiet(1);
    orient->Update();
    quiet.finish();
    vtkPolyData* out = orient->GetOutput();
    double bounds[6];
    out->GetBounds(bounds);
    double viewPoint[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        double centre = 0.5 * (bounds[2 * axis] + bounds[2 * axis + 1]);
        // The view point lies half the extent beyond the upper bound on each axis, that is, the
        // maximum plus (maximum - centre). For the unit sphere this is about (2, 2, 2). The same
        // rule gives (0.15, 0, 0) in the previous test.
        viewPoint[axis] = centre + 2 * (bounds[2 * axis + 1] - centre);
    }
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i)
    {
        double p[3], n[3], d[3];
        out->GetPoint(i, p);
        out->GetPointData()->GetNormals()->GetTuple(i, n);
        vtkMath::Subtract(viewPoint, p, d);
        // A zero dot product is accepted, so a normal perpendicular to the view direction passes.
        EXPECT_GE(vtkMath::Dot(d, n), 0.0) << "point " << i;
    }
}

TEST(PointSetConsistentNormalOrientation, NeighbourCountIsClamped)
{
    vtkNew<vtkPointSetConsistentNormalOrientation> orient;
    // A requested count of 0 is raised to the minimum of 1, and Print reports the clamped value.
    orient->SetNumberOfNeighbors(0);
    EXPECT_EQ(orient->GetNumberOfNeighbors(), orient->GetNumberOfNeighborsMinValue());
    EXPECT_EQ(orient->GetNumberOfNeighborsMinValue(), 1u);
    std::ostringstream printed;
    orient->Print(printed);
    EXPECT_NE(printed.str().find("NumberOfNeighbors: 1"), std::string::npos);
}

TEST(PointSetConsistentNormalOrientation, RefusesInputWithoutNormalsOrPoints)
{
    auto without = cloudWithNormals({{0, 0, 0}, {1, 0, 0}}, {});
    auto empty = noPointsObject();
    // Both inputs must raise a VTK error and leave the output without points.
    for (vtkPolyData* input : {without.Get(), empty.Get()})
    {
        vtkNew<vtkPointSetConsistentNormalOrientation> orient;
        vtkNew<ErrorObserver> errors;
        errors->observe(orient);
        orient->SetInputData(input);
        orient->Update();
        EXPECT_TRUE(errors->hasError());
        EXPECT_EQ(orient->GetOutput()->GetNumberOfPoints(), 0);
    }
}

namespace
{
// One triangle (counter-clockwise seen from +z) and one quad, with the given normals.
vtkSmartPointer<vtkPolyData> triangleAndQuad(const std::vector<Vec>& normals)
{
    auto mesh = cloudWithNormals(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}}, normals);
    vtkNew<vtkCellArray> polys;
    vtkIdType tri[3] = {0, 1, 2};
    vtkIdType quad[4] = {3, 4, 5, 6};
    polys->InsertNextCell(3, tri);
    polys->InsertNextCell(4, quad);
    mesh->SetPolys(polys);
    return mesh;
}

} // namespace

TEST(VelaFlipFaceNormalConsistentWithPointNormalFilter, ReversesOnlyOutvotedPolygons)
{
    const Vec up{0, 0, 1}, down{0, 0, -1};
    // All three triangle normals point down, against its +z winding, so the triangle is reversed.
    // The quad gets two down and two up, a tie.
    auto mesh = triangleAndQuad({down, down, down, down, down, up, up});
    vtkNew<vtkVelaFlipFaceNormalConsistentWithPointNormalFilter> face;
    face->SetInputData(mesh);
    face->Update();
    vtkPolyData* out = face->GetOutput();
    ASSERT_EQ(out->GetNumberOfPolys(), 2);
    // Reversing the triangle turns 0, 1, 2 into 2, 1, 0.
    EXPECT_EQ(ShapeKernelFixtures::cellPointIds(out, 0), (std::vector<vtkIdType>{2, 1, 0}));
    EXPECT_EQ(ShapeKernelFixtures::cellPointIds(out, 1), (std::vector<vtkIdType>{3, 4, 5, 6}))
        << "a tie keeps the order";
    EXPECT_EQ(ShapeKernelFixtures::cellPointIds(mesh, 0), (std::vector<vtkIdType>{0, 1, 2}))
        << "input untouched";
    // Points and point normals are passed through by the same objects. Only the polygon order is
    // rebuilt.
    EXPECT_EQ(out->GetPoints(), mesh->GetPoints());
    EXPECT_EQ(out->GetPointData()->GetNormals(), mesh->GetPointData()->GetNormals());
}

TEST(VelaFlipFaceNormalConsistentWithPointNormalFilter, RefusesMissingNormalsOrPoints)
{
    auto withoutNormals = triangleAndQuad({});
    auto withoutPoints = noPointsObject();
    // Both inputs must raise a VTK error and produce no cells and no points.
    for (vtkPolyData* input : {withoutNormals.Get(), withoutPoints.Get()})
    {
        vtkNew<vtkVelaFlipFaceNormalConsistentWithPointNormalFilter> face;
        vtkNew<ErrorObserver> errors;
        errors->observe(face);
        face->SetInputData(input);
        face->Update();
        EXPECT_TRUE(errors->hasError());
        EXPECT_EQ(face->GetOutput()->GetNumberOfCells(), 0);
        EXPECT_EQ(face->GetOutput()->GetNumberOfPoints(), 0);
    }
}

TEST(SetPointNormalOnPlaneFilter, EveryPointGetsReversedPlaneNormal)
{
    auto cloud = cloudWithNormals({{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}, {});
    vtkNew<vtkSetPointNormalOnPlaneFilter> plane;
    // The normal is given as (0, 0, 1). Every point receives its negation, whatever its position.
    plane->SetplaneNormal(0, 0, 1);
    plane->SetInputData(cloud);
    plane->Update();
    vtkPolyData* out = plane->GetOutput();
    expectHouseNormals(out);
    for (vtkIdType i = 0; i < 3; ++i)
    {
        double n[3];
        out->GetPointData()->GetNormals()->GetTuple(i, n);
        EXPECT_EQ(n[0], 0.0);
        EXPECT_EQ(n[1], 0.0);
        EXPECT_EQ(n[2], -1.0);
    }
    std::ostringstream printed;
    plane->Print(printed);
    // Print reports the normal as it was set, not the reversed value written to the points.
    EXPECT_NE(printed.str().find("Plane Normal: (0, 0, 1)"), std::string::npos);
}

TEST(SetPointNormalOnPlaneFilter, FloorNormalsAppendToFlippedNormals)
{
    // The floor points of the cloud kernel are appended to clouds whose normals come
    // from the other filters: the append keeps normals only when name and type agree.
    auto cloud = cloudWithNormals({{0, 0, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}});
    vtkNew<vtkPointNormalFlipFilter> flip;
    flip->SetInputData(cloud);
    vtkNew<vtkSetPointNormalOnPlaneFilter> floor;
    floor->SetplaneNormal(0, 1, 0);
    floor->SetInputData(cloudWithNormals({{5, 5, 5}}, {}));
    vtkNew<vtkAppendPolyData> append;
    append->AddInputConnection(flip->GetOutputPort());
    append->AddInputConnection(floor->GetOutputPort());
    append->Update();
    vtkPolyData* out = append->GetOutput();
    // The append output holds the two flipped points first, then the single floor point at index
    // 2.
    ASSERT_EQ(out->GetNumberOfPoints(), 3);
    expectHouseNormals(out);
    double n[3];
    out->GetPointData()->GetNormals()->GetTuple(2, n);
    // The floor point carries the reversed plane normal, so its y component is -1.
    EXPECT_EQ(n[1], -1.0);
}

TEST(SetPointNormalOnPlaneFilter, RefusesInputWithoutPointsObject)
{
    vtkNew<vtkSetPointNormalOnPlaneFilter> plane;
    vtkNew<ErrorObserver> errors;
    errors->observe(plane);
    plane->SetInputData(noPointsObject());
    plane->Update();
    EXPECT_TRUE(errors->hasError());
    // On refusal no normals array is written to the output.
    EXPECT_EQ(plane->GetOutput()->GetPointData()->GetNormals(), nullptr);
}

// Pairwise grid ICP: known motions recovered as rotations, the progress lines of the
// decomposition, the iteration rules and the inputs it must not read.
#include "ErrorObserver.h"
#include "ShapeKernelFixtures.h"
#include "StdStreamCapture.h"

#include "CVICPPairFilter.h"

#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace
{

using Surface = std::function<double(double, double)>;

// side x side points at unit spacing over z = surface(x, y).
vtkSmartPointer<vtkPolyData> gridCloud(int side, const Surface& surface)
{
    // Point (i, j) gets index i * side + j.
    vtkNew<vtkPoints> points;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            points->InsertNextPoint(i, j, surface(i, j));
    auto cloud = vtkSmartPointer<vtkPolyData>::New();
    cloud->SetPoints(points);
    return cloud;
}

// A small motion about the middle of a 40 x 40 grid.
vtkSmartPointer<vtkTransform> knownMotion()
{
    // PostMultiply applies the calls in order: move the grid centre (19.5, 19.5) to the origin,
    // rotate 1 degree about axis (0.2, 0.3, 1), then move back and shift by (0.3, -0.2, 0.15).
    auto motion = vtkSmartPointer<vtkTransform>::New();
    motion->PostMultiply();
    motion->Translate(-19.5, -19.5, 0.0);
    motion->RotateWXYZ(1.0, 0.2, 0.3, 1.0);
    motion->Translate(19.5 + 0.3, 19.5 - 0.2, 0.15);
    return motion;
}

// Only the 3 x 3 part is used: its determinant is 1 for a rotation and -1 for a reflection.
double determinant3x3(vtkMatrix4x4* m)
{
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m->GetElement(i, j);
    return vtkMath::Determinant3x3(r);
}

void expectMatrixNear(vtkMatrix4x4* actual, vtkMatrix4x4* expected, double tolerance)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual->GetElement(i, j), expected->GetElement(i, j), tolerance)
                << "element " << i << ", " << j;
}

void expectIdentity(vtkMatrix4x4* m)
{
    // A new vtkMatrix4x4 starts as the identity, and tolerance 0 demands exact elements.
    vtkNew<vtkMatrix4x4> identity;
    expectMatrixNear(m, identity, 0.0);
}

struct RunResult
{
    vtkSmartPointer<vtkMatrix4x4> matrix;
    std::string out;
};

RunResult runPair(vtkPolyData* input, vtkPolyData* target, int loops)
{
    vtkNew<CVICPPairFilter> filter;
    filter->SetInputData(input);
    filter->SetTarget(target);
    filter->SetloopNum(loops);
    // The capture starts before Update so the progress dots printed during the run end up in
    // result.out.
    StdStreamCapture capture(1);
    filter->Update();
    RunResult result;
    result.out = capture.finish();
    // The smart pointer keeps the matrix alive after the filter is destroyed at return.
    result.matrix = filter->GetAlignMatrix();
    return result;
}

// The decomposition prints twelve dots and a newline per iteration that takes a step.
int countProgressLines(const std::string& out)
{
    // Every line must be exactly twelve dots, so the count equals the number of iterations that
    // took a step.
    std::istringstream lines(out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
    {
        EXPECT_EQ(line, "............");
        ++count;
    }
    return count;
}

double wave(double x, double y)
{
    // A curved surface with amplitude 2, in contrast to the tilted plane used further down.
    return 2.0 * std::sin(x / 6.0) * std::cos(y / 7.0);
}

} // namespace

TEST(IcpPairFilter, RecoversKnownMotionOfCurvedGridAndStopsEarly)
{
    vtkSmartPointer<vtkPolyData> target = gridCloud(40, wave);
    ASSERT_EQ(target->GetNumberOfPoints(), 1600);
    vtkSmartPointer<vtkTransform> motion = knownMotion();
    vtkSmartPointer<vtkTransform> inverse = vtkSmartPointer<vtkTransform>::New();
    inverse->SetMatrix(motion->GetMatrix());
    inverse->Inverse();
    // The input is the target moved by the inverse motion, so aligning input onto target must
    // yield the motion itself.
    vtkSmartPointer<vtkPolyData> input = ShapeKernelFixtures::movedCopy(target, inverse);

    const RunResult result = runPair(input, target, 500);
    ASSERT_NE(result.matrix, nullptr);
    expectMatrixNear(result.matrix, motion->GetMatrix(), 1e-3);
    EXPECT_NEAR(determinant3x3(result.matrix), 1.0, 1e-9);

    const int steps = countProgressLines(result.out);
    EXPECT_GE(steps, 12); // the stop rule waits for iteration 11
    // Fewer than 500 lines shows the run stopped before its loop limit.
    EXPECT_LT(steps, 500);
}

TEST(IcpPairFilter, TiltedPlaneGivesRotationNotReflection)
{
    // Planar pairs leave the sign of the SVD's third direction open; this fixture's
    // decomposition picks the mirror image unless the step corrects it.
    const Surface tilted = [](double x, double y) { return -0.5 * x - 0.3 * y + 4.0; };
    vtkSmartPointer<vtkPolyData> target = gridCloud(40, tilted);
    vtkSmartPointer<vtkTransform> motion = knownMotion();
    vtkSmartPointer<vtkTransform> inverse = vtkSmartPointer<vtkTransform>::New();
    inverse->SetMatrix(motion->GetMatrix());
    inverse->Inverse();
    vtkSmartPointer<vtkPolyData> input = ShapeKernelFixtures::movedCopy(target, inverse);

    const RunResult result = runPair(input, target, 200);
    ASSERT_NE(result.matrix, nullptr);
    EXPECT_NEAR(determinant3x3(result.matrix), 1.0, 1e-9);
    // A point off the plane must follow the motion too, which a reflection would not do.
    double offPlane[4] = {10.0, 10.0, 20.0, 1.0};
    double expected[4], actual[4];
    motion->GetMatrix()->MultiplyPoint(offPlane, expected);
    result.matrix->MultiplyPoint(offPlane, actual);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], 0.05) << "axis " << axis;
}

TEST(IcpPairFilter, IdenticalCloudsStopAtTheTwelfthIteration)
{
    vtkSmartPointer<vtkPolyData> cloud = gridCloud(20, wave);
    const RunResult result = runPair(cloud, cloud, 500);
    ASSERT_NE(result.matrix, nullptr);
    // With identical clouds no step gains anything, yet the run still lasts exactly twelve
    // iterations.
    EXPECT_EQ(countProgressLines(result.out), 12);
    expectMatrixNear(result.matrix, vtkNew<vtkMatrix4x4>(), 1e-5);
}

TEST(IcpPairFilter, LoopLimitBelowOneGivesIdentity)
{
    vtkSmartPointer<vtkPolyData> cloud = gridCloud(10, wave);
    // Limits of 0 and below run no iteration and print nothing, but a matrix is still produced.
    for (int loops : {0, -3})
    {
        const RunResult result = runPair(cloud, cloud, loops);
        ASSERT_NE(result.matrix, nullptr) << loops;
        expectIdentity(result.matrix);
        EXPECT_EQ(result.out, "") << loops;
    }
}

TEST(IcpPairFilter, FewerThanThreePairsTakeNoStep)
{
    vtkSmartPointer<vtkPolyData> cloud = gridCloud(10, wave);
    // A points object with zero points, unlike the object without any points object used in a
    // later test.
    vtkNew<vtkPolyData> empty;
    vtkNew<vtkPoints> noPoints;
    empty->SetPoints(noPoints);
    vtkNew<vtkPolyData> twoPoints;
    vtkNew<vtkPoints> two;
    two->InsertNextPoint(0.0, 0.0, 0.0);
    two->InsertNextPoint(1.0, 1.0, 0.0);
    twoPoints->SetPoints(two);
    // An empty target, an empty input, and two points each: all three give fewer than three pairs.
    for (auto [input, target] : {std::pair<vtkPolyData*, vtkPolyData*>{cloud, empty},
                                 std::pair<vtkPolyData*, vtkPolyData*>{empty, cloud},
                                 std::pair<vtkPolyData*, vtkPolyData*>{twoPoints, twoPoints}})
    {
        const RunResult result = runPair(input, target, 30);
        ASSERT_NE(result.matrix, nullptr);
        expectIdentity(result.matrix);
        EXPECT_EQ(result.out, "");
    }
}

TEST(IcpPairFilter, TargetWithoutExtentInXDoesNotLeaveTheGrid)
{
    // Every target point on x = 5: a cell width of 0.
    const Surface flat = [](double, double) { return 0.0; };
    vtkSmartPointer<vtkPolyData> grid = gridCloud(10, flat);
    vtkNew<vtkPoints> wall;
    for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i)
    {
        double p[3];
        grid->GetPoint(i, p);
        // Grid point (x, y, 0) becomes (5, x, y), so every target point has x = 5.
        wall->InsertNextPoint(5.0, p[0], p[1]);
    }
    vtkNew<vtkPolyData> target;
    target->SetPoints(wall);
    const RunResult result = runPair(grid, target, 20);
    ASSERT_NE(result.matrix, nullptr);
    // Only the rotation part is checked: the run must finish and yield no reflection.
    EXPECT_NEAR(determinant3x3(result.matrix), 1.0, 1e-9);
}

TEST(IcpPairFilter, LargeCloudsAreSampledAndStillAlign)
{
    // 2500 points: both clouds are sampled at random (2000 of their points each).
    vtkSmartPointer<vtkPolyData> cloud = gridCloud(50, wave);
    const RunResult result = runPair(cloud, cloud, 40);
    ASSERT_NE(result.matrix, nullptr);
    EXPECT_NEAR(determinant3x3(result.matrix), 1.0, 1e-9);
    // The looser 0.05 tolerance allows for the two random samples picking different points.
    expectMatrixNear(result.matrix, vtkNew<vtkMatrix4x4>(), 0.05);
}

TEST(IcpPairFilter, OutputCarriesInputPointsAndFloatNormals)
{
    vtkSmartPointer<vtkPolyData> cloud = gridCloud(5, wave);
    vtkNew<vtkFloatArray> normals;
    normals->SetNumberOfComponents(3);
    for (vtkIdType i = 0; i < cloud->GetNumberOfPoints(); ++i)
        normals->InsertNextTuple3(1.0, 0.0, 0.0);
    cloud->GetPointData()->SetNormals(normals);
    vtkSmartPointer<vtkPolyData> shortNormals = gridCloud(5, wave);
    vtkNew<vtkFloatArray> tooFew;
    tooFew->SetNumberOfComponents(3);
    tooFew->InsertNextTuple3(1.0, 0.0, 0.0);
    shortNormals->GetPointData()->SetNormals(tooFew);

    // Normals of another length are not read; the default (0, 0, 1) stands in.
    for (auto [input, expectedX] : {std::pair<vtkPolyData*, float>{cloud, 1.0f},
                                    std::pair<vtkPolyData*, float>{shortNormals, 0.0f}})
    {
        vtkNew<CVICPPairFilter> filter;
        filter->SetInputData(input);
        filter->SetTarget(cloud);
        filter->SetloopNum(1);
        StdStreamCapture capture(1);
        filter->Update();
        capture.finish();
        vtkPolyData* output = filter->GetOutput();
        ASSERT_EQ(output->GetNumberOfPoints(), 25);
        auto* outNormals = vtkFloatArray::SafeDownCast(output->GetPointData()->GetNormals());
        ASSERT_NE(outNormals, nullptr);
        EXPECT_STREQ(outNormals->GetName(), "Normals");
        EXPECT_EQ(outNormals->GetNumberOfComponents(), 3);
        ASSERT_EQ(outNormals->GetNumberOfTuples(), 25);
        // Point 24 is the last point of the 5 x 5 grid; its x component is 1 when the given
        // normals are read and 0 under the default (0, 0, 1), whose z component is then 1.
        EXPECT_FLOAT_EQ(outNormals->GetComponent(24, 0), expectedX);
        EXPECT_FLOAT_EQ(outNormals->GetComponent(24, 2), 1.0f - expectedX);
        // Output points equal the input points, left unmoved by the found matrix.
        double p[3], q[3];
        output->GetPoint(24, p);
        input->GetPoint(24, q);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(p[axis], q[axis]);
    }
}

TEST(IcpPairFilter, TargetWithoutPointsLeavesNoMatrix)
{
    vtkSmartPointer<vtkPolyData> cloud = gridCloud(5, wave);
    vtkNew<vtkPolyData> noPointsObject;
    // Neither a null target nor a target without a points object gives a matrix, and neither
    // raises an error.
    for (vtkPolyData* target : {static_cast<vtkPolyData*>(nullptr), noPointsObject.Get()})
    {
        vtkNew<CVICPPairFilter> filter;
        vtkNew<ErrorObserver> errors;
        errors->observe(filter);
        filter->SetInputData(cloud);
        filter->SetTarget(target);
        filter->Update();
        EXPECT_EQ(filter->GetAlignMatrix(), nullptr);
        EXPECT_FALSE(errors->hasError());
    }
}

TEST(IcpPairFilter, InputWithoutPointsIsRefused)
{
    vtkSmartPointer<vtkPolyData> cloud = gridCloud(5, wave);
    vtkNew<vtkPolyData> noPointsObject;
    vtkNew<CVICPPairFilter> filter;
    vtkNew<ErrorObserver> errors;
    errors->observe(filter);
    filter->SetInputData(noPointsObject);
    filter->SetTarget(cloud);
    filter->Update();
    // An input without a points object raises an error, leaves no matrix and gives an empty
    // output.
    EXPECT_TRUE(errors->errorContains("Input has no points."));
    EXPECT_EQ(filter->GetAlignMatrix(), nullptr);
    EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), 0);
}

TEST(IcpPairFilter, EachRunReplacesTheMatrixWithANewOne)
{
    vtkSmartPointer<vtkPolyData> cloud = gridCloud(10, wave);
    vtkNew<CVICPPairFilter> filter;
    filter->SetInputData(cloud);
    filter->SetTarget(cloud);
    filter->SetloopNum(1);
    StdStreamCapture capture(1);
    filter->Update();
    // Holding the first matrix keeps its memory in use, so a new matrix cannot reuse its address
    // and pass the inequality by accident.
    vtkSmartPointer<vtkMatrix4x4> first = filter->GetAlignMatrix();
    filter->SetloopNum(2);
    filter->Update();
    capture.finish();
    ASSERT_NE(filter->GetAlignMatrix(), nullptr);
    EXPECT_NE(filter->GetAlignMatrix(), first.Get());
    std::ostringstream printed;
    filter->Print(printed);
    EXPECT_NE(printed.str().find("loopNum: 2"), std::string::npos);
}

TEST(IcpPairFilter, UpdateRunsAgainOnlyWhenSomethingChanged)
{
    vtkSmartPointer<vtkPolyData> cloud = gridCloud(10, wave);
    vtkSmartPointer<vtkPolyData> target = gridCloud(10, wave);
    vtkNew<CVICPPairFilter> filter;
    filter->SetInputData(cloud);
    filter->SetTarget(target);
    filter->SetloopNum(1);
    StdStreamCapture capture(1);
    filter->Update();
    vtkMatrix4x4* first = filter->GetAlignMatrix();
    // Nothing changed since the last Update, so the filter does not run and the matrix object
    // stays the same.
    filter->Update();
    EXPECT_EQ(filter->GetAlignMatrix(), first);

    // Moving the target's points is seen through its modification time.
    vtkNew<vtkTransform> shift;
    shift->Translate(0.2, 0.0, 0.0);
    vtkNew<vtkPoints> shifted;
    shift->TransformPoints(cloud->GetPoints(), shifted);
    // Setting new points changes the target's modification time, which makes the next Update run
    // again.
    target->SetPoints(shifted);
    filter->Update();
    capture.finish();
    ASSERT_NE(filter->GetAlignMatrix(), first);
    // After one iteration the input must move 0.2 along x to reach the shifted target.
    EXPECT_NEAR(filter->GetAlignMatrix()->GetElement(0, 3), 0.2, 1e-3);
}

// RANSAC alignment of marker sets: a 7-marker motion with its diagnostic lines and
// matrix, searches that must end without a transform, refusals and settings.
#include "ErrorObserver.h"
#include "ShapeKernelFixtures.h"
#include "StdStreamCapture.h"

#include "vtkVelaRansacAlignmentFilter.h"

#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using ShapeKernelFixtures::Point;
using ShapeKernelFixtures::pointCloud;

// Seven markers whose 21 pairwise distances differ from each other by at least 3, more
// than the default threshold of 2.54: each target pair matches exactly one input pair.
const std::vector<Point> sevenMarkers = {{14, 86, 3}, {58, 24, 2},  {21, 5, 2},   {63, 0, 27},
                                         {49, 5, 16}, {119, 1, 11}, {66, 116, 18}};

// Returns a new transform on each call, so tests never share one; PostMultiply makes each later
// operation apply after the earlier ones, so a point is first rotated 30 degrees about the axis
// (1, 2, 2) through the origin and then shifted by (10, -20, 5).
vtkSmartPointer<vtkTransform> markerMotion()
{
    auto motion = vtkSmartPointer<vtkTransform>::New();
    motion->PostMultiply();
    motion->RotateWXYZ(30.0, 1.0, 2.0, 2.0);
    motion->Translate(10.0, -20.0, 5.0);
    return motion;
}

// Splits on newlines with getline, which drops each newline: a trailing newline adds no empty last
// element, and empty text gives an empty list.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// One filter run: the filter, an observer of the errors it raises, and the standard-error text of
// the latest update, which each call to update() replaces.
struct AlignmentRun
{
    vtkNew<vtkVelaRansacAlignmentFilter> filter;
    vtkNew<ErrorObserver> errors;
    std::string err;

    AlignmentRun(vtkPolyData* input, vtkPolyData* target)
    {
        // The refusal tests expect errors through this observer while err stays empty, so errors
        // seen here are kept apart from the diagnostic lines checked in err.
        errors->observe(filter);
        filter->SetInputData(input);
        filter->SetTarget(target);
    }
    void update()
    {
        // Captures stream 2, standard error, only while Update runs; the diagnostic lines the
        // tests compare are written there.
        StdStreamCapture capture(2);
        filter->Update();
        err = capture.finish();
    }
};

const char* const findTransforms = "vtkVelaRansacAlignmentFilter::findTransforms(): ";

} // namespace

TEST(RansacAlignmentFilter, SevenMarkersGiveExactLinesAndMatrix)
{
    vtkSmartPointer<vtkPolyData> input = pointCloud(sevenMarkers);
    vtkSmartPointer<vtkTransform> motion = markerMotion();
    vtkSmartPointer<vtkPolyData> target = ShapeKernelFixtures::movedCopy(input, motion);
    AlignmentRun run(input, target);
    run.update();
    ASSERT_FALSE(run.errors->hasError());
    ASSERT_EQ(run.filter->GetNumberOfTransforms(), 1);

    // SafeDownCast gives null when the transform is not linear; the assertion stops the test
    // before the matrix is read.
    auto* transform = vtkLinearTransform::SafeDownCast(run.filter->GetTransform(0));
    ASSERT_NE(transform, nullptr);
    vtkMatrix4x4* matrix = transform->GetMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(matrix->GetElement(i, j), motion->GetMatrix()->GetElement(i, j), 1e-5)
                << i << ", " << j;

    // Every congruent pick pairs each target record with its own partner (same index),
    // every refinement keeps all seven markers, and equal results never replace the
    // first: one trial, then a full window of 70.
    const std::vector<std::string> lines = linesOf(run.err);
    // One line for edge_cnt, three per trial for 71 trials (213), and three summary lines: 217 in
    // all.
    ASSERT_EQ(lines.size(), 1u + 71u * 3u + 3u) << run.err;
    EXPECT_EQ(lines[0], "buildCenterPointInfoStructure(): edge_cnt = 21");
    // The back-references \1, \2 and \3 require both indices of each pair to be equal; the escaped
    // brackets and dot match literally.
    const std::regex calcLine(R"(calcTransform\(\): 3point rms = 0\.00, cpi_pairs = )"
                              R"(\((\d+), \1\), \((\d+), \2\), \((\d+), \3\))");
    for (int trial = 0; trial < 71; ++trial)
    {
        const size_t at = 1 + 3 * static_cast<size_t>(trial);
        EXPECT_TRUE(std::regex_match(lines[at], calcLine)) << lines[at];
        EXPECT_EQ(lines[at + 1], "improveTransform(): # points = 7, # inliers = 7, "
                                 "first_rms = 0.00, second_rms = 0.00");
        // Traced: trial 0 and trial 1 both expect left = 69, then it falls by one per trial, to 0
        // at trial 70, the 71st and last.
        const int left = trial == 0 ? 69 : 70 - trial;
        EXPECT_EQ(lines[at + 2], std::string(findTransforms) +
                                     "after imroving: num_inliers = 7, rms =   0.00, left = " +
                                     std::to_string(left));
    }
    const size_t summary = 1 + 71 * 3;
    EXPECT_EQ(lines[summary],
              std::string(findTransforms) + "win_size = 70, in_points = 7, tg_points = 7");
    EXPECT_EQ(lines[summary + 1],
              std::string(findTransforms) + "in_cpis_size = 21, tg_cpis_size = 21");
    // The rms is printed six wide with two decimals, hence three spaces before 0.00; num_iter and
    // prof_trans_cnt both equal the 71 trials.
    EXPECT_EQ(lines[summary + 2], std::string(findTransforms) +
                                      "best_num_inlier = 7, best_rms =   0.00, num_iter = 71, "
                                      "prof_trans_cnt = 71");

    // Print is checked by substring only, so other lines of its output may change without breaking
    // this test.
    std::ostringstream printed;
    run.filter->Print(printed);
    EXPECT_NE(printed.str().find("NumberOfTransforms: 1\n"), std::string::npos);
    EXPECT_NE(printed.str().find("InlierSizes[0]: 7\n"), std::string::npos);
    EXPECT_NE(printed.str().find("MatrixErrors[0]: "), std::string::npos);
}

TEST(RansacAlignmentFilter, SpuriousMarkersDoNotHideTheMotion)
{
    // One input marker and two target points have no partner, so the motion must be found among
    // unmatched points.
    std::vector<Point> inputMarkers = sevenMarkers;
    inputMarkers.push_back({-40, 60, 30});
    vtkSmartPointer<vtkTransform> motion = markerMotion();
    vtkSmartPointer<vtkPolyData> target =
        ShapeKernelFixtures::movedCopy(pointCloud(sevenMarkers), motion);
    // Appended after the moved markers, so the added points come last in the target.
    target->GetPoints()->InsertNextPoint(150, 150, 0);
    target->GetPoints()->InsertNextPoint(-80, 20, 40);
    AlignmentRun run(pointCloud(inputMarkers), target);
    run.update();
    ASSERT_EQ(run.filter->GetNumberOfTransforms(), 1) << run.err;
    vtkAbstractTransform* transform = run.filter->GetTransform(0);
    // Compares mapped markers rather than matrix entries, bounding each coordinate's error at
    // 1e-4.
    for (const Point& p : sevenMarkers)
    {
        double in[3] = {p.x, p.y, p.z}, expected[3], actual[3];
        motion->TransformPoint(in, expected);
        transform->TransformPoint(in, actual);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(actual[axis], expected[axis], 1e-4);
    }
}

TEST(RansacAlignmentFilter, SearchWithoutCongruentPickEndsWithoutTransform)
{
    // A triangle of sides 10, 20 and 25 against three far-apart segments of those
    // lengths: every pick matches lengths, none has a congruent midpoint triangle.
    AlignmentRun run(
        pointCloud({{0, 0, 0}, {10, 0, 0}, {-6.25, 18.998355191963, 0}}),
        pointCloud(
            {{0, 0, 0}, {10, 0, 0}, {1000, 0, 0}, {1000, 20, 0}, {0, 1000, 0}, {0, 1000, 25}}));
    // The third input point makes the sides exact: 6.25 squared plus y squared = 400 and 16.25
    // squared plus y squared = 625 both give y squared = 360.9375, so y is about 18.998355.
    run.update();
    EXPECT_EQ(run.filter->GetNumberOfTransforms(), 0);
    const std::vector<std::string> lines = linesOf(run.err);
    // Four lines in all; the second is not compared, and of the last only the inlier count and the
    // transform count are.
    ASSERT_EQ(lines.size(), 4u) << run.err;
    EXPECT_EQ(lines[0], "buildCenterPointInfoStructure(): edge_cnt = 3");
    EXPECT_EQ(lines[2], std::string(findTransforms) + "in_cpis_size = 3, tg_cpis_size = 3");
    EXPECT_NE(lines[3].find("best_num_inlier = 0, "), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find(", prof_trans_cnt = 0"), std::string::npos) << lines[3];
}

TEST(RansacAlignmentFilter, FewerThanThreeMatchedTargetPairsEndAtOnce)
{
    // Only the target pair of length 10 matches an input pair.
    AlignmentRun run(pointCloud({{0, 0, 0}, {10, 0, 0}, {-6.25, 18.998355191963, 0}}),
                     pointCloud({{0, 0, 0}, {10, 0, 0}, {500, 500, 0}}));
    // Target sides are 10, about 700.07 and about 707.1, so only one of the input sides 10, 20 and
    // 25 is within 2.54 of a target side: edge_cnt = 1.
    run.update();
    EXPECT_EQ(run.filter->GetNumberOfTransforms(), 0);
    const std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 4u) << run.err;
    EXPECT_EQ(lines[0], "buildCenterPointInfoStructure(): edge_cnt = 1");
    EXPECT_EQ(
        lines[3], std::string(findTransforms) + "best_num_inlier = 0, best_rms = " +
                      []
                      {
                          // The expected best_rms is 1e299 printed with %6.2lf, built with the
                          // same call so the library's own digits are compared; that is 300
                          // integer digits plus ".00", 303 characters, within the 400-byte buffer.
                          char text[400];
                          std::snprintf(text, sizeof text, "%6.2lf", 1e299);
                          return std::string(text);
                      }() +
                      ", num_iter = 0, prof_trans_cnt = 0");
}

TEST(RansacAlignmentFilter, RefusesInputsItCannotSearch)
{
    vtkSmartPointer<vtkPolyData> markers = pointCloud(sevenMarkers);
    // Two points form one pair, too few for either side.
    vtkSmartPointer<vtkPolyData> two = pointCloud({{0, 0, 0}, {1, 0, 0}});
    // No vtkPoints object at all, a different refusal from too few points.
    vtkNew<vtkPolyData> noPoints;
    std::vector<Point> many;
    // 2001 distinct points on one line, refused as too many on either side.
    for (int i = 0; i < 2001; ++i)
        many.push_back({static_cast<double>(i), 0.5 * i, 0});
    vtkSmartPointer<vtkPolyData> tooMany = pointCloud(many);
    struct Case
    {
        vtkPolyData* input;
        vtkPolyData* target;
        const char* error;
    } cases[] = {{markers, nullptr, "Error: Target is NULL."},
                 {two, markers, "Error: Input Points are too few."},
                 {markers, two, "Error: Target Points are too few."},
                 {noPoints, markers, "Error: Input has no points."},
                 {markers, noPoints, "Error: Target has no points."},
                 {tooMany, markers, "Error: Input Points are too many."},
                 {markers, tooMany, "Error: Target Points are too many."}};
    // A fresh run per case, so no error or output of one case carries into the next; each refusal
    // must leave no transform and write no diagnostic line.
    for (const Case& c : cases)
    {
        AlignmentRun run(c.input, c.target);
        run.update();
        EXPECT_TRUE(run.errors->errorContains(c.error)) << c.error;
        EXPECT_EQ(run.filter->GetNumberOfTransforms(), 0) << c.error;
        EXPECT_EQ(run.err, "") << c.error;
    }
}

TEST(RansacAlignmentFilter, BadTransformIndexIsReported)
{
    vtkNew<vtkVelaRansacAlignmentFilter> filter;
    vtkNew<ErrorObserver> errors;
    errors->observe(filter);
    // A new filter has no transforms, so index 0 is already out of range; both 0 and -1 give null
    // and report the index in an error.
    EXPECT_EQ(filter->GetTransform(0), nullptr);
    EXPECT_TRUE(errors->errorContains("index: 0. invaid value."));
    EXPECT_EQ(filter->GetTransform(-1), nullptr);
    EXPECT_TRUE(errors->errorContains("index: -1. invaid value."));
}

TEST(RansacAlignmentFilter, SettingsAreClamped)
{
    vtkNew<vtkVelaRansacAlignmentFilter> filter;
    EXPECT_DOUBLE_EQ(filter->GetInlierThreshold(), 2.54);
    EXPECT_DOUBLE_EQ(filter->GetMaximumRms(), 1.0);
    EXPECT_EQ(filter->GetMinimumInlierPoints(), 6);
    EXPECT_FALSE(filter->GetFindMultipleTransforms());
    EXPECT_DOUBLE_EQ(filter->GetInlierShareRatio(), 0.1);
    EXPECT_EQ(filter->GetTarget(), nullptr);

    // Each setter clamps into its range instead of refusing: 1 rises to the minimum 3, 0.0 and
    // -1.0 rise to 1e-9, and 2.0 falls to 1.0.
    filter->SetMinimumInlierPoints(1);
    EXPECT_EQ(filter->GetMinimumInlierPoints(), 3);
    filter->SetMaximumRms(0.0);
    EXPECT_DOUBLE_EQ(filter->GetMaximumRms(), 1e-9);
    filter->SetInlierThreshold(-1.0);
    EXPECT_DOUBLE_EQ(filter->GetInlierThreshold(), 1e-9);
    filter->SetInlierShareRatio(2.0);
    EXPECT_DOUBLE_EQ(filter->GetInlierShareRatio(), 1.0);
    EXPECT_DOUBLE_EQ(filter->GetMaximumRmsMinValue(), 1e-9);
    EXPECT_DOUBLE_EQ(filter->GetMaximumRmsMaxValue(), 1e8);
    EXPECT_EQ(filter->GetMinimumInlierPointsMinValue(), 3);
    EXPECT_EQ(filter->GetMinimumInlierPointsMaxValue(), 2147483647);

    filter->SetFindMultipleTransforms(true);
    std::ostringstream printed;
    filter->Print(printed);
    // Doubles print in the stream's default format, so 1e-9 appears as 1e-09, and the null target
    // as 0.
    for (const char* line : {"Target: 0\n", "InlierThreshold: 1e-09\n", "MaximumRms: 1e-09\n",
                             "MinimumInlierPoints: 3\n", "FindMultipleTransforms: 1\n",
                             "InlierShareRatio: 1\n", "NumberOfTransforms: 0\n"})
        EXPECT_NE(printed.str().find(line), std::string::npos) << line;
    EXPECT_EQ(printed.str().find("InlierSizes[0]"), std::string::npos);
}

TEST(RansacAlignmentFilter, MovedTargetPointsAreSeenByTheNextUpdate)
{
    vtkSmartPointer<vtkPolyData> input = pointCloud(sevenMarkers);
    vtkSmartPointer<vtkPolyData> target = pointCloud(sevenMarkers);
    AlignmentRun run(input, target);
    run.update();
    ASSERT_EQ(run.filter->GetNumberOfTransforms(), 1);
    vtkSmartPointer<vtkTransform> motion = markerMotion();
    vtkNew<vtkPoints> movedPoints;
    motion->TransformPoints(input->GetPoints(), movedPoints);
    // Replacing the target's points is the only change before the second Update, so the new motion
    // comes back only if the filter notices that the target was modified.
    target->SetPoints(movedPoints);
    run.update();
    ASSERT_EQ(run.filter->GetNumberOfTransforms(), 1);
    double in[3] = {14, 86, 3}, expected[3], actual[3];
    motion->TransformPoint(in, expected);
    run.filter->GetTransform(0)->TransformPoint(in, actual);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], 1e-4);
}

TEST(RansacAlignmentFilter, RefusesCandidateListsThatOutgrowMemory)
{
    // With a threshold this wide every pair of 300 points matches every other pair:
    // 44850 x 44850 candidates.
    std::vector<Point> grid;
    for (int i = 0; i < 300; ++i)
        grid.push_back({static_cast<double>(i % 20), static_cast<double>(i / 20), 0.0});
    vtkSmartPointer<vtkPolyData> cloud = pointCloud(grid);
    AlignmentRun run(cloud, cloud);
    // 300 points give 44850 pairs, and 44850 squared is 2,011,522,500 pairings once every length
    // matches.
    run.filter->SetInlierThreshold(1e8);
    run.update();
    EXPECT_TRUE(run.errors->errorContains("Error: Too many matching point pairs."));
    EXPECT_EQ(run.filter->GetNumberOfTransforms(), 0);
    // Not even the edge_cnt line reaches standard error: the refusal comes before it is printed.
    EXPECT_EQ(run.err, "");
}

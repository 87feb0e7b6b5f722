// RANSAC plane finder: planes among outliers, degenerate picks, the trial budget, the
// refusals and the clamped settings.
#include "ErrorObserver.h"

#include "vtkVelaFindPlaneFilter.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

namespace
{

vtkSmartPointer<vtkPolyData> cloudOf(vtkPoints* points)
{
    auto cloud = vtkSmartPointer<vtkPolyData>::New();
    cloud->SetPoints(points);
    return cloud;
}

// z = 0.2 x - 0.1 y + 3 on a 10 x 20 grid, plus uniform outliers in a box around it.
vtkSmartPointer<vtkPolyData> planeAmongOutliers(int outliers, unsigned seed)
{
    vtkNew<vtkPoints> points;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 20; ++j)
            points->InsertNextPoint(i, j, 0.2 * i - 0.1 * j + 3.0);
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-10.0, 30.0);
    for (int k = 0; k < outliers; ++k)
        points->InsertNextPoint(uniform(generator), uniform(generator), uniform(generator));
    return cloudOf(points);
}

// The stored plane's inlier count as the filter prints it; -1 when none is printed.
int printedInlierCount(vtkVelaFindPlaneFilter* filter)
{
    std::ostringstream printed;
    filter->Print(printed);
    const std::string text = printed.str();
    const size_t at = text.find("InlierSizes[0]: ");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + 16));
}

// Whether p is exactly one of the points of the cloud.
bool isInputPoint(vtkPolyData* cloud, const double p[3])
{
    for (vtkIdType i = 0; i < cloud->GetNumberOfPoints(); ++i)
    {
        const double* x = cloud->GetPoint(i);
        if (x[0] == p[0] && x[1] == p[1] && x[2] == p[2])
            return true;
    }
    return false;
}

struct PlaneRun
{
    vtkNew<vtkVelaFindPlaneFilter> filter;
    vtkNew<ErrorObserver> errors;
    explicit PlaneRun(vtkPolyData* input)
    {
        errors->observe(filter);
        filter->SetInputData(input);
    }
};

} // namespace

TEST(FindPlaneFilter, FindsPlaneAmongOutliers)
{
    vtkSmartPointer<vtkPolyData> cloud = planeAmongOutliers(100, 11);
    PlaneRun run(cloud);
    run.filter->Update();
    ASSERT_FALSE(run.errors->hasError());
    ASSERT_EQ(run.filter->GetNumberOfPlanes(), 1);
    vtkPlane* plane = run.filter->GetPlane(0);
    ASSERT_NE(plane, nullptr);

    // The plane with the most inliers may tilt a little within the threshold, or pass
    // through a far outlier; it keeps every one of the 200 plane points. The sample is
    // random (the seed follows VTK's modification counter), so the tilt is bound by the
    // algorithm, not by one run: every grid point within the threshold t of the found
    // plane, across the grid's narrowest width of 9, allows sin(tilt) <= 2 t / 9.
    const double maxSine = 2.0 * run.filter->GetInlierThreshold() / 9.0;
    double expected[3] = {0.2, -0.1, -1.0};
    vtkMath::Normalize(expected);
    EXPECT_GE(std::fabs(vtkMath::Dot(plane->GetNormal(), expected)),
              std::sqrt(1.0 - maxSine * maxSine));
    for (vtkIdType i = 0; i < 200; ++i)
        EXPECT_LT(std::fabs(plane->EvaluateFunction(cloud->GetPoint(i))), 0.2) << i;
    EXPECT_GE(printedInlierCount(run.filter), 200);
    // The plane is the accepted trial's own: its origin is the trial's first point.
    EXPECT_TRUE(isInputPoint(cloud, plane->GetOrigin()));
    std::ostringstream printed;
    run.filter->Print(printed);
    EXPECT_NE(printed.str().find("NumberOfPlanes: 1"), std::string::npos);
    EXPECT_NE(printed.str().find("PlaneErrors[0]: "), std::string::npos);
}

TEST(FindPlaneFilter, SearchesWithoutAcceptableTrialGiveNoPlane)
{
    // Collinear picks would give a zero normal that puts every point at distance 0;
    // five points cannot reach the default six inliers.
    vtkNew<vtkPoints> line, five;
    for (int i = 0; i < 30; ++i)
        line->InsertNextPoint(i, 2.0 * i, -i);
    for (int i = 0; i < 5; ++i)
        five->InsertNextPoint(i, i * i, 0.0);
    struct Case
    {
        const char* name;
        vtkPoints* points;
    } cases[] = {{"collinear points", line}, {"too few for the inlier minimum", five}};
    for (const Case& c : cases)
    {
        PlaneRun run(cloudOf(c.points));
        run.filter->Update();
        EXPECT_FALSE(run.errors->hasError()) << c.name;
        EXPECT_EQ(run.filter->GetNumberOfPlanes(), 0) << c.name;
    }
}

TEST(FindPlaneFilter, RefusesTooFewPointsAndMissingPoints)
{
    vtkNew<vtkPoints> four;
    for (int i = 0; i < 4; ++i)
        four->InsertNextPoint(i, i % 2, 0.0);
    struct Case
    {
        vtkSmartPointer<vtkPolyData> input;
        std::string error;
    } cases[] = {{cloudOf(four), "Too few points to find a plane. # of points: 4"},
                 {vtkSmartPointer<vtkPolyData>::New(), "Input has no points."}};
    for (const Case& c : cases)
    {
        PlaneRun run(c.input);
        run.filter->Update();
        EXPECT_TRUE(run.errors->errorContains(c.error)) << c.error;
        EXPECT_EQ(run.filter->GetNumberOfPlanes(), 0);
    }
}

TEST(FindPlaneFilter, BadPlaneIndexIsReported)
{
    PlaneRun run(planeAmongOutliers(0, 1));
    run.filter->Update();
    ASSERT_EQ(run.filter->GetNumberOfPlanes(), 1);
    for (int index : {-1, 1})
    {
        run.errors->clear();
        EXPECT_EQ(run.filter->GetPlane(index), nullptr);
        EXPECT_TRUE(
            run.errors->errorContains("index: " + std::to_string(index) + ". invaid value."));
    }
}

TEST(FindPlaneFilter, NewRunReplacesThePlaneObject)
{
    PlaneRun run(planeAmongOutliers(20, 3));
    run.filter->Update();
    ASSERT_EQ(run.filter->GetNumberOfPlanes(), 1);
    vtkSmartPointer<vtkPlane> first = run.filter->GetPlane(0);
    run.filter->SetInlierThreshold(0.3);
    run.filter->Update();
    ASSERT_EQ(run.filter->GetNumberOfPlanes(), 1);
    EXPECT_NE(run.filter->GetPlane(0), first.Get());
}

TEST(FindPlaneFilter, SettingsAreClamped)
{
    vtkNew<vtkVelaFindPlaneFilter> filter;
    EXPECT_DOUBLE_EQ(filter->GetInlierThreshold(), 0.2);
    EXPECT_EQ(filter->GetMinimumInlierPoints(), 6);
    EXPECT_FALSE(filter->GetFindMultiplePlanes());
    EXPECT_DOUBLE_EQ(filter->GetInlierShareRatio(), 0.1);

    filter->SetMinimumInlierPoints(2);
    EXPECT_EQ(filter->GetMinimumInlierPoints(), 4);
    filter->SetInlierThreshold(0.0);
    EXPECT_DOUBLE_EQ(filter->GetInlierThreshold(), 1e-9);
    filter->SetInlierThreshold(1e9);
    EXPECT_DOUBLE_EQ(filter->GetInlierThreshold(), 1e8);
    filter->SetInlierShareRatio(2.0);
    EXPECT_DOUBLE_EQ(filter->GetInlierShareRatio(), 1.0);
    filter->SetInlierShareRatio(-1.0);
    EXPECT_DOUBLE_EQ(filter->GetInlierShareRatio(), 0.0);
    EXPECT_DOUBLE_EQ(filter->GetInlierThresholdMinValue(), 1e-9);
    EXPECT_DOUBLE_EQ(filter->GetInlierThresholdMaxValue(), 1e8);
    EXPECT_EQ(filter->GetMinimumInlierPointsMinValue(), 4);
    EXPECT_EQ(filter->GetMinimumInlierPointsMaxValue(), 2147483647);
    EXPECT_DOUBLE_EQ(filter->GetInlierShareRatioMinValue(), 0.0);
    EXPECT_DOUBLE_EQ(filter->GetInlierShareRatioMaxValue(), 1.0);

    filter->SetFindMultiplePlanes(true);
    filter->SetInlierShareRatio(0.25);
    std::ostringstream printed;
    filter->Print(printed);
    for (const char* line :
         {"InlierThreshold: 1e+08", "MinimumInlierPoints: 4", "FindMultiplePlanes: 1",
          "DistinctInlierRatio: 0.25", "NumberOfPlanes: 0"})
        EXPECT_NE(printed.str().find(line), std::string::npos) << line;
}

TEST(FindPlaneFilter, PointAtExactlyTheThresholdIsNoInlier)
{
    // A 3 x 3 grid on z = 0 and two points 0.25 above and below its centre. Every plane
    // through a raised point keeps fewer than 9 points within 0.25, so the grid's plane
    // wins; the raised points lie exactly at the threshold and do not count, in float
    // points as in double.
    for (int dataType : {VTK_DOUBLE, VTK_FLOAT})
    {
        vtkNew<vtkPoints> points;
        points->SetDataType(dataType);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                points->InsertNextPoint(i, j, 0.0);
        points->InsertNextPoint(1.0, 1.0, 0.25);
        points->InsertNextPoint(1.0, 1.0, -0.25);
        PlaneRun run(cloudOf(points));
        run.filter->SetInlierThreshold(0.25);
        run.filter->Update();
        ASSERT_EQ(run.filter->GetNumberOfPlanes(), 1) << dataType;
        std::ostringstream printed;
        run.filter->Print(printed);
        EXPECT_NE(printed.str().find("InlierSizes[0]: 9\n"), std::string::npos) << printed.str();
        EXPECT_NE(printed.str().find("PlaneErrors[0]: 0\n"), std::string::npos);
    }
}

TEST(FindPlaneFilter, FloorUnderAnObjectKeepsItsInlierCount)
{
    // A scan of a round object standing on a floor: 12000 points on the object, 8000
    // on the floor, Gaussian noise of half the threshold on both. A search that tried
    // every trial of its budget found 7636 to 7650 inliers over three seeds; stopping
    // earlier must not lose more than 0.5 % of the fewest.
    vtkNew<vtkPoints> points;
    std::mt19937 generator(23);
    std::normal_distribution<double> noise(0.0, 0.001);
    std::uniform_real_distribution<double> across(-1.0, 1.0);
    for (int i = 0; i < 12000; ++i)
    {
        const double z = 1.0 - 2.0 * (i + 0.5) / 12000.0, ring = std::sqrt(1.0 - z * z);
        const double a = 2.399963229728653 * i, r = 0.5 + 0.05 * std::sin(3.0 * a);
        points->InsertNextPoint(r * ring * std::cos(a) + noise(generator),
                                r * ring * std::sin(a) + noise(generator),
                                0.62 + r * z + noise(generator));
    }
    for (int i = 0; i < 8000; ++i)
    {
        const double x = across(generator), y = across(generator);
        points->InsertNextPoint(x, y, noise(generator));
    }
    PlaneRun run(cloudOf(points));
    run.filter->SetInlierThreshold(0.002);
    for (int repeat = 0; repeat < 3; ++repeat)
    {
        run.filter->Modified();
        run.filter->Update();
        ASSERT_EQ(run.filter->GetNumberOfPlanes(), 1);
        EXPECT_GE(printedInlierCount(run.filter), 7598);
        EXPECT_GT(std::fabs(run.filter->GetPlane(0)->GetNormal()[2]), 0.999);
    }
}

TEST(FindPlaneFilter, FloorWithStripsInsideItsBandIsFoundEveryRun)
{
    // An exact floor z = 0 and two dense strips within its band, one above and one
    // below it, in different places. Only the floor's own plane keeps all 3600 floor
    // and strip points; the planes of a strip, through a strip and the floor, or
    // through both strips each lose points of one of them. The search stops early on
    // such data, since most trials already keep most points.
    vtkNew<vtkPoints> points;
    points->SetDataTypeToDouble();
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 10; ++j)
            points->InsertNextPoint(10.0 * i / 59.0, 10.0 * j / 9.0, 0.0);
    std::mt19937 generator(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 1500; ++i)
        points->InsertNextPoint(unit(generator), 10.0 * unit(generator), 0.15);
    for (int i = 0; i < 1500; ++i)
        points->InsertNextPoint(2.0 + unit(generator), 10.0 * unit(generator), -0.15);
    // Outliers at least 1 from the floor.
    for (int i = 0; i < 300; ++i)
    {
        const double height = 1.0 + 4.0 * unit(generator);
        points->InsertNextPoint(10.0 * unit(generator), 10.0 * unit(generator),
                                i % 2 ? height : -height);
    }
    vtkSmartPointer<vtkPolyData> cloud = cloudOf(points);
    PlaneRun run(cloud);
    run.filter->SetInlierThreshold(0.2);
    for (int repeat = 0; repeat < 8; ++repeat)
    {
        SCOPED_TRACE(repeat);
        run.filter->Modified();
        run.filter->Update();
        ASSERT_EQ(run.filter->GetNumberOfPlanes(), 1);
        EXPECT_EQ(printedInlierCount(run.filter), 3600);
        vtkPlane* plane = run.filter->GetPlane(0);
        const double* normal = plane->GetNormal();
        EXPECT_NEAR(std::fabs(normal[2]), 1.0, 1e-9);
        EXPECT_NEAR(normal[0], 0.0, 1e-9);
        EXPECT_NEAR(normal[1], 0.0, 1e-9);
        EXPECT_EQ(plane->GetOrigin()[2], 0.0);
        EXPECT_TRUE(isInputPoint(cloud, plane->GetOrigin()));
    }
}

TEST(FindPlaneFilter, FloorHoldingASmallShareIsFoundEveryRun)
{
    // 900 of 10,000 points on the floor z = 0, with noise of a third of the threshold,
    // the rest uniform in a cube around it. So few trials draw three floor points that
    // the search mostly ends on its budget of trials without gain before its stop bound
    // is met; the rounds drawn from the best plane's inliers must follow either way. The
    // floor's own plane keeps the points within the threshold of z = 0; every run must
    // come as close.
    const double threshold = 0.001;
    std::mt19937 generator(31);
    std::normal_distribution<double> noise(0.0, threshold / 3.0);
    std::uniform_real_distribution<double> across(-1.0, 1.0);
    vtkNew<vtkPoints> points;
    int floorInliers = 0;
    for (int i = 0; i < 10000; ++i)
    {
        const double x = across(generator), y = across(generator);
        points->InsertNextPoint(x, y, i < 900 ? noise(generator) : across(generator));
        floorInliers += std::fabs(points->GetPoint(i)[2]) < threshold;
    }
    vtkSmartPointer<vtkPolyData> cloud = cloudOf(points);
    PlaneRun run(cloud);
    run.filter->SetInlierThreshold(threshold);
    for (int repeat = 0; repeat < 5; ++repeat)
    {
        SCOPED_TRACE(repeat);
        run.filter->Modified();
        run.filter->Update();
        ASSERT_EQ(run.filter->GetNumberOfPlanes(), 1);
        EXPECT_NEAR(printedInlierCount(run.filter), floorInliers, 0.005 * floorInliers);
        vtkPlane* plane = run.filter->GetPlane(0);
        EXPECT_GE(std::fabs(plane->GetNormal()[2]), std::cos(vtkMath::RadiansFromDegrees(0.1)));
        EXPECT_TRUE(isInputPoint(cloud, plane->GetOrigin()));
    }
}

// Floor points at every grid resolution the toolkit accepts, in bounded memory, and
// the loop selection they rest on, cell for cell equal to vtkSelectPolyData's.
#include "ErrorObserver.h"
#include "LoopCellSelection.h"
#include "vtkVelaCreateFloorPointsAndNormalFilter.h"

#include <vtkCellArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FLOOR_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLOOR_TEST_UNDER_ASAN 1
#endif
#endif

namespace
{
std::vector<std::vector<vtkIdType>> polygonsOf(vtkPolyData* poly)
{
    std::vector<std::vector<vtkIdType>> result;
    vtkCellArray* polys = poly->GetPolys();
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    for (polys->InitTraversal(); polys->GetNextCell(npts, ids);)
        result.emplace_back(ids, ids + npts);
    return result;
}

// A closed loop around (cx, cy) in the plane z = 0, its radius varied by `wobble`
// (a star when large), as the floor filter's cut gives one.
vtkSmartPointer<vtkPoints> loopAround(double cx, double cy, double radius, int count, double wobble,
                                      int lobes)
{
    auto loop = vtkSmartPointer<vtkPoints>::New();
    for (int i = 0; i < count; ++i)
    {
        const double a = 2.0 * vtkMath::Pi() * i / count;
        const double r = radius * (1.0 + wobble * std::sin(lobes * a));
        loop->InsertNextPoint(cx + r * std::cos(a), cy + r * std::sin(a), 0.0);
    }
    return loop;
}

vtkSmartPointer<vtkPolyData> unitGrid(int resolution)
{
    vtkNew<vtkPlaneSource> grid;
    grid->SetOrigin(-1, -1, 0);
    grid->SetPoint1(1, -1, 0);
    grid->SetPoint2(-1, 1, 0);
    grid->SetResolution(resolution, resolution);
    grid->Update();
    return grid->GetOutput();
}

struct SelectionCase
{
    const char* what;
    int resolution;
    double cx, cy, radius;
    int loopPoints;
    double wobble;
    int lobes;
};

class LoopSelection : public testing::TestWithParam<SelectionCase>
{
};

TEST_P(LoopSelection, EqualsVtkSelectPolyDataCellForCell)
{
    const SelectionCase& c = GetParam();
    vtkSmartPointer<vtkPolyData> grid = unitGrid(c.resolution);
    vtkSmartPointer<vtkPoints> loop =
        loopAround(c.cx, c.cy, c.radius, c.loopPoints, c.wobble, c.lobes);

    vtkNew<vtkSelectPolyData> reference;
    reference->SetInputData(grid);
    reference->SetLoop(loop);
    reference->GenerateSelectionScalarsOff();
    reference->Update();
    vtkSmartPointer<vtkPolyData> selected = LoopCellSelection::cellsInsideLoop(grid, loop);

    vtkPolyData* expected = reference->GetOutput();
    ASSERT_GT(expected->GetNumberOfPolys(), 0);
    EXPECT_EQ(polygonsOf(selected), polygonsOf(expected));
    EXPECT_EQ(selected->GetNumberOfPoints(), expected->GetNumberOfPoints());
    EXPECT_EQ(selected->GetPointData()->GetNumberOfArrays(),
              expected->GetPointData()->GetNumberOfArrays());
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopSelection,
    testing::Values(SelectionCase{"Circle", 20, 0.0, 0.0, 0.6, 40, 0.0, 0},
                    SelectionCase{"CoarseTriangle", 24, 0.1, -0.05, 0.7, 3, 0.0, 0},
                    SelectionCase{"FinerLoopThanGrid", 10, 0.05, 0.02, 0.5, 200, 0.0, 0},
                    SelectionCase{"Star", 50, -0.1, 0.15, 0.5, 90, 0.45, 5},
                    SelectionCase{"NearTheEdge", 40, 0.35, 0.3, 0.55, 60, 0.1, 3},
                    SelectionCase{"OnGridLines", 20, 0.0, 0.0, 0.5, 4, 0.0, 0},
                    SelectionCase{"Fine", 80, 0.013, -0.021, 0.77, 150, 0.2, 7}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.what; });

TEST(LoopSelectionRefusals, GiveAnEmptySelection)
{
    vtkSmartPointer<vtkPolyData> grid = unitGrid(10);
    vtkNew<vtkPoints> twoPoints;
    twoPoints->InsertNextPoint(0, 0, 0);
    twoPoints->InsertNextPoint(0.5, 0, 0);
    vtkNew<vtkPolyData> noCells;
    noCells->SetPoints(grid->GetPoints());
    vtkSmartPointer<vtkPoints> circle = loopAround(0, 0, 0.5, 20, 0, 0);
    EXPECT_EQ(LoopCellSelection::cellsInsideLoop(grid, twoPoints)->GetNumberOfPolys(), 0);
    EXPECT_EQ(LoopCellSelection::cellsInsideLoop(noCells, circle)->GetNumberOfPolys(), 0);
}

// What a floor run in a child process gave.
enum FloorOutcome
{
    FloorPoints = 0,
    EmptyWithError = 1,
    OutOfMemory = 2,
    OtherFailure = 3
};

// The floor filter on a small sphere scan cut at z = 0.5, with the grid resolution
// given; the number of floor points goes to `points`.
FloorOutcome runFloor(int resolution, vtkIdType& points)
{
    vtkNew<vtkSphereSource> scan;
    scan->SetCenter(0.3, -0.2, 1.0);
    scan->SetRadius(1.0);
    scan->SetThetaResolution(30);
    scan->SetPhiResolution(30);
    scan->Update();
    vtkNew<vtkVelaCreateFloorPointsAndNormalFilter> floor;
    vtkNew<ErrorObserver> errors;
    errors->observe(floor);
    double normal[3] = {0, 0, 1};
    double origin[3] = {0, 0, 0.5};
    floor->SetplaneCutter(normal, origin);
    floor->SetgridNum(resolution);
    floor->SetInputData(scan->GetOutput());
    floor->Update();
    points = floor->GetOutput()->GetNumberOfPoints();
    if (points > 0)
        return FloorPoints;
    return errors->hasError() ? EmptyWithError : OtherFailure;
}

// Runs the floor filter in a child process under a 2 GB address-space limit (none
// under AddressSanitizer, whose shadow memory alone is larger), so that an abort or
// an allocation past the limit shows as the child's end, not as this program's.
struct ChildRun
{
    bool exited = false;
    int outcome = -1;
    vtkIdType points = 0;
};

ChildRun runFloorInChild(int resolution)
{
    int pipeEnds[2];
    ChildRun run;
    if (pipe(pipeEnds) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0)
    {
        close(pipeEnds[0]);
#ifndef FLOOR_TEST_UNDER_ASAN
        const rlim_t limit = rlim_t(2) << 30;
        const rlimit addressSpace = {limit, limit};
        setrlimit(RLIMIT_AS, &addressSpace);
#endif
        vtkIdType points = 0;
        int outcome = OtherFailure;
        try
        {
            outcome = runFloor(resolution, points);
        }
        catch (const std::bad_alloc&)
        {
            outcome = OutOfMemory;
        }
        catch (...)
        {
            outcome = OtherFailure;
        }
        const ssize_t written = write(pipeEnds[1], &points, sizeof points);
        _exit(written == sizeof points ? outcome : OtherFailure);
    }
    close(pipeEnds[1]);
    if (pid < 0)
    {
        close(pipeEnds[0]);
        return run;
    }
    if (read(pipeEnds[0], &run.points, sizeof run.points) != sizeof run.points)
        run.points = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exited = WIFEXITED(status);
    run.outcome = run.exited ? WEXITSTATUS(status) : -1;
    return run;
}

// The grid of side L over a circular cut of diameter L / sqrt(2) keeps about pi / 8
// of its points; the editor's range 10 ... 1000 all fit in 2 GB.
TEST(FloorPoints, EveryResolutionOfTheEditorFitsInTwoGigabytes)
{
    for (int resolution : {10, 250, 1000})
    {
        SCOPED_TRACE(testing::Message() << "Resolution " << resolution);
        const ChildRun run = runFloorInChild(resolution);
        ASSERT_TRUE(run.exited) << "the run ended the process";
        EXPECT_EQ(run.outcome, FloorPoints);
        const double gridPoints = double(resolution + 1) * (resolution + 1);
        EXPECT_GT(run.points, 0.3 * gridPoints);
        EXPECT_LT(run.points, 0.5 * gridPoints);
    }
}
} // namespace

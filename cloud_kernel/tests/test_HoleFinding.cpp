// Hole finding and grouping on a small strip: two rows of six 3 x 1 quads, reference
// points placed so that each count is known exactly.
#include "ErrorObserver.h"
#include "vtkHoleCellGroupingFilter.h"
#include "vtkMeshHoleFindFilter.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkIdTypeArray.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
// Quads per row; the strip has two rows, so 12 polygons.
constexpr int columns = 6;

// Row-major polygon index, matching the order strip inserts them; for example (1, 3) is 9.
vtkIdType cellId(int row, int column)
{
    return row * columns + column;
}

// Quads 3 wide and 1 tall (shortest edge 1, so the search radius is 1 around each
// centre), plus a vertex and a line that the hole finder must drop.
vtkSmartPointer<vtkPolyData> strip()
{
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    // Three rows of seven points, 3 apart in x and 1 apart in y, give 21 points.
    for (int row = 0; row <= 2; ++row)
        for (int c = 0; c <= columns; ++c)
            points->InsertNextPoint(3.0 * c, row, 0.0);
    vtkNew<vtkCellArray> polys;
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < columns; ++c)
        {
            const vtkIdType a = row * (columns + 1) + c;
            // Counter-clockwise corners; for row 0, column 0, a = 0 gives {0, 1, 8, 7}.
            const vtkIdType quad[4] = {a, a + 1, a + columns + 2, a + columns + 1};
            polys->InsertNextCell(4, quad);
        }
    // The vertex and the line give the mesh 14 cells, so the tests' count of 12 shows that only
    // polygons are kept.
    vtkNew<vtkCellArray> verts;
    const vtkIdType v = 0;
    verts->InsertNextCell(1, &v);
    vtkNew<vtkCellArray> lines;
    const vtkIdType line[2] = {0, 1};
    lines->InsertNextCell(2, line);
    mesh->SetPoints(points);
    mesh->SetPolys(polys);
    mesh->SetVerts(verts);
    mesh->SetLines(lines);
    return mesh;
}

// Points within 0.5 of a centre along x only: inside that cell's radius, outside every
// neighbour's (at least sqrt(1 + 0.0625) from the centre above or below).
vtkSmartPointer<vtkPolyData> reference(const std::map<vtkIdType, int>& pointsPerCell)
{
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    // Each cell can take at most five reference points, one per offset.
    const double offsets[] = {-0.5, 0.5, -0.25, 0.25, 0.4};
    for (const auto& [cell, count] : pointsPerCell)
    {
        const int row = int(cell / columns), c = int(cell % columns);
        for (int k = 0; k < count; ++k)
            points->InsertNextPoint(3.0 * c + 1.5 + offsets[k], row + 0.5, 0.0);
    }
    poly->SetPoints(points);
    return poly;
}

// Holes: {(0,1), (0,2), (1,1)} joined across edges; (0,4) and (1,5) touch only at a
// vertex; (1,3) has 2 points, not above the threshold 2. Every other cell has 3.
std::map<vtkIdType, int> fixtureCounts()
{
    // Every cell starts with 3 points; the five holes lose theirs, and cell (1, 3) drops to 2.
    std::map<vtkIdType, int> counts;
    for (vtkIdType id = 0; id < 2 * columns; ++id)
        counts[id] = 3;
    for (vtkIdType hole : {cellId(0, 1), cellId(0, 2), cellId(1, 1), cellId(0, 4), cellId(1, 5)})
        counts.erase(hole);
    counts[cellId(1, 3)] = 2;
    return counts;
}

vtkSmartPointer<vtkPolyData> findHoles(vtkPolyData* mesh, vtkPolyData* ref, int threshold)
{
    vtkNew<vtkMeshHoleFindFilter> finder;
    finder->SetInputData(0, mesh);
    finder->SetInputData(1, ref);
    finder->SetholeThreshold(threshold);
    finder->Update();
    auto out = vtkSmartPointer<vtkPolyData>::New();
    // The shallow copy keeps the result once the finder is destroyed on return.
    out->ShallowCopy(finder->GetOutput());
    return out;
}

std::vector<vtkIdType> idsOfGroup(vtkHoleCellGroupingFilter* grouping, int i, int* size)
{
    vtkNew<vtkIdTypeArray> ids;
    *size = grouping->GetCellIDsInGroup(i, ids);
    return std::vector<vtkIdType>(ids->GetPointer(0),
                                  ids->GetPointer(0) + ids->GetNumberOfValues());
}
} // namespace

TEST(HoleFinding, CountsPerPolygonWithThreshold)
{
    auto out = findHoles(strip(), reference(fixtureCounts()), 2);
    ASSERT_EQ(out->GetNumberOfCells(), 12);
    EXPECT_EQ(out->GetNumberOfPolys(), 12);
    vtkIdTypeArray* counts =
        vtkIdTypeArray::SafeDownCast(out->GetCellData()->GetArray("PointNumInCell"));
    ASSERT_NE(counts, nullptr);
    // The count array is added by name only and is not made the active scalars.
    EXPECT_EQ(out->GetCellData()->GetScalars(), nullptr);
    // Counts at or below the threshold read 0, so cell (1, 3), with 2 points and threshold 2,
    // shows 0 beside the cells that have none.
    const std::vector<vtkIdType> expected = {3, 0, 0, 3, 0, 3, 3, 0, 3, 0, 3, 0};
    for (vtkIdType i = 0; i < 12; ++i)
        EXPECT_EQ(counts->GetValue(i), expected[std::size_t(i)]) << "cell " << i;

    // Threshold 1: the cell with 2 points is no longer a hole.
    out = findHoles(strip(), reference(fixtureCounts()), 1);
    counts = vtkIdTypeArray::SafeDownCast(out->GetCellData()->GetArray("PointNumInCell"));
    // With threshold 1 its 2 points are above the threshold and are reported.
    EXPECT_EQ(counts->GetValue(cellId(1, 3)), 2);
}

TEST(HoleFinding, GroupsJoinAcrossEdgesOnlyAndSortBySize)
{
    auto holes = findHoles(strip(), reference(fixtureCounts()), 2);
    vtkNew<vtkHoleCellGroupingFilter> grouping;
    grouping->SetInputData(holes);
    grouping->Update();
    // Four groups: {1, 2, 7} joined across shared edges, then 4, 9 and 11 alone; 4 and 11 share
    // only one corner.
    EXPECT_EQ(grouping->GetgroupNum(), 4);
    EXPECT_EQ(grouping->GetOutput()->GetNumberOfCells(), 12);

    int size = 0;
    // The largest group comes first, with its ids in ascending order.
    EXPECT_EQ(idsOfGroup(grouping, 0, &size),
              (std::vector<vtkIdType>{cellId(0, 1), cellId(0, 2), cellId(1, 1)}));
    EXPECT_EQ(size, 3);
    std::vector<vtkIdType> singles;
    for (int i = 1; i < 4; ++i)
    {
        auto ids = idsOfGroup(grouping, i, &size);
        EXPECT_EQ(size, 1);
        ASSERT_EQ(ids.size(), 1u);
        singles.push_back(ids[0]);
    }
    // The order of the three single-cell groups is not fixed, so they are compared sorted.
    std::sort(singles.begin(), singles.end());
    EXPECT_EQ(singles, (std::vector<vtkIdType>{cellId(0, 4), cellId(1, 3), cellId(1, 5)}));

    vtkIdTypeArray* groups = grouping->GetholeCellGroupArray();
    ASSERT_NE(groups, nullptr);
    EXPECT_STREQ(groups->GetName(), "HoleCellGroups");
    // Non-hole cells hold 0 and a hole holds its group index + 1; both cells of group 0 hold 1.
    EXPECT_EQ(groups->GetValue(cellId(0, 0)), 0);
    EXPECT_EQ(groups->GetValue(cellId(0, 1)), 1);
    EXPECT_EQ(groups->GetValue(cellId(1, 1)), 1);

    // Groups that do not exist: nothing written, 0 returned.
    for (int i : {-1, 4, 100})
    {
        vtkNew<vtkIdTypeArray> ids;
        EXPECT_EQ(grouping->GetCellIDsInGroup(i, ids), 0);
        EXPECT_EQ(ids->GetNumberOfValues(), 0);
    }
}

TEST(HoleFinding, FullyCoveredMeshHasNoGroups)
{
    std::map<vtkIdType, int> everywhere;
    for (vtkIdType id = 0; id < 12; ++id)
        everywhere[id] = 3;
    auto holes = findHoles(strip(), reference(everywhere), 2);
    vtkNew<vtkHoleCellGroupingFilter> grouping;
    grouping->SetInputData(holes);
    grouping->Update();
    EXPECT_EQ(grouping->GetgroupNum(), 0);
    vtkNew<vtkIdTypeArray> ids;
    EXPECT_EQ(grouping->GetCellIDsInGroup(0, ids), 0);
}

TEST(HoleFinding, EmptyReferenceMakesEveryPolygonAHole)
{
    // An empty polydata and one with an empty point set both give every polygon a count of 0.
    vtkNew<vtkPolyData> none;
    auto noPoints = reference({});
    for (vtkPolyData* ref : {static_cast<vtkPolyData*>(none), noPoints.GetPointer()})
    {
        auto holes = findHoles(strip(), ref, 0);
        vtkIdTypeArray* counts =
            vtkIdTypeArray::SafeDownCast(holes->GetCellData()->GetArray("PointNumInCell"));
        ASSERT_NE(counts, nullptr);
        ASSERT_EQ(counts->GetNumberOfValues(), 12);
        for (vtkIdType i = 0; i < 12; ++i)
            EXPECT_EQ(counts->GetValue(i), 0);
        vtkNew<vtkHoleCellGroupingFilter> grouping;
        grouping->SetInputData(holes);
        grouping->Update();
        // With threshold 0 all 12 polygons are holes, and the strip is joined edge to edge, so
        // they form one group.
        EXPECT_EQ(grouping->GetgroupNum(), 1);
        int size = 0;
        EXPECT_EQ(idsOfGroup(grouping, 0, &size).size(), 12u);
        EXPECT_EQ(size, 12);
    }
}

TEST(HoleFinding, RefusalsLeaveNoGroups)
{
    // A filter that has never run has no groups to report.
    vtkNew<vtkHoleCellGroupingFilter> fresh;
    vtkNew<vtkIdTypeArray> ids;
    EXPECT_EQ(fresh->GetCellIDsInGroup(0, ids), 0);

    // A mesh without "PointNumInCell", one with the wrong type, and one without cells.
    auto noArray = strip();
    auto wrongType = strip();
    // The name is right but the type is int, not vtkIdType.
    vtkNew<vtkIntArray> ints;
    ints->SetName("PointNumInCell");
    ints->SetNumberOfTuples(wrongType->GetNumberOfCells());
    ints->FillValue(0);
    wrongType->GetCellData()->AddArray(ints);
    vtkNew<vtkPolyData> noCells;
    for (vtkPolyData* input :
         {noArray.GetPointer(), wrongType.GetPointer(), static_cast<vtkPolyData*>(noCells)})
    {
        vtkNew<vtkHoleCellGroupingFilter> grouping;
        vtkNew<ErrorObserver> errors;
        errors->observe(grouping);
        grouping->SetInputData(input);
        grouping->Update();
        EXPECT_TRUE(errors->hasError());
        EXPECT_EQ(grouping->GetgroupNum(), 0);
        EXPECT_EQ(grouping->GetCellIDsInGroup(0, ids), 0);
    }

    // The hole finder on a point cloud (no polygons).
    vtkNew<vtkMeshHoleFindFilter> finder;
    vtkNew<ErrorObserver> errors;
    errors->observe(finder);
    // The reference cloud has no polygons, so the finder reports an error and gives no cells.
    finder->SetInputData(0, reference(fixtureCounts()));
    finder->SetInputData(1, reference(fixtureCounts()));
    finder->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(finder->GetOutput()->GetNumberOfCells(), 0);
}

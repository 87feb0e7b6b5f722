// Weighted point merge: group means with equal weights, order and precision of the
// merged points, and the inputs it must not read.
#include "ErrorObserver.h"
#include "ShapeKernelFixtures.h"

#include "vtkVelaWeightedPointMergeFilter.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace
{

using ShapeKernelFixtures::Point;
using ShapeKernelFixtures::pointCloud;

// Runs a fresh filter and shallow-copies its output into a polydata the caller holds, so the
// result outlives the filter, which is destroyed on return.
vtkSmartPointer<vtkPolyData> merge(vtkPolyData* input, double tolerance)
{
    vtkNew<vtkVelaWeightedPointMergeFilter> filter;
    filter->SetInputData(input);
    filter->SetTolerance(tolerance);
    filter->Update();
    auto output = vtkSmartPointer<vtkPolyData>::New();
    output->ShallowCopy(filter->GetOutput());
    return output;
}

// The ASSERT on the count returns only from this helper, so a mismatch skips the point checks
// without stopping the calling test.
void expectPoints(vtkPolyData* output, const std::vector<Point>& expected)
{
    ASSERT_EQ(output->GetNumberOfPoints(), static_cast<vtkIdType>(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k)
    {
        double p[3];
        output->GetPoint(static_cast<vtkIdType>(k), p);
        EXPECT_NEAR(p[0], expected[k].x, 1e-5) << k;
        EXPECT_NEAR(p[1], expected[k].y, 1e-5) << k;
        EXPECT_NEAR(p[2], expected[k].z, 1e-5) << k;
    }
    // One vertex cell per merged point and nothing else.
    EXPECT_EQ(output->GetNumberOfVerts(), output->GetNumberOfPoints());
    EXPECT_EQ(output->GetNumberOfCells(), output->GetNumberOfPoints());
}

} // namespace

TEST(WeightedPointMergeFilter, GroupsEndAtTheMeanOfTheirPoints)
{
    // Two groups, interleaved: each merged point sits where its group's first point
    // came, at the equal-weight mean of all its members.
    vtkSmartPointer<vtkPolyData> input = pointCloud({{1.0, 0.0, 0.0},
                                                     {10.0, 10.0, 10.0},
                                                     {1.9, 0.0, 0.0},
                                                     {0.3, 0.5, 0.0},
                                                     {10.0, 10.0, 10.5},
                                                     {1.0, -0.95, 0.0}});
    // With tolerance 1 from (1, 0, 0): (1.9, 0, 0) is 0.9 away, (0.3, 0.5, 0) about 0.86 and (1,
    // -0.95, 0) 0.95, though the first two are about 1.68 apart; the group mean is (1.05, -0.1125,
    // 0).
    vtkSmartPointer<vtkPolyData> output = merge(input, 1.0);
    expectPoints(output,
                 {{(1.0 + 1.9 + 0.3 + 1.0) / 4, (0.5 - 0.95) / 4, 0.0}, {10.0, 10.0, 10.25}});
}

TEST(WeightedPointMergeFilter, MeanMayLieFartherThanToleranceFromAMember)
{
    // Three points within 1 of the first: the member at (-0.9, 0, 0) ends farther than 1
    // from the group's mean.
    vtkSmartPointer<vtkPolyData> input =
        pointCloud({{0.0, 0.0, 0.0}, {0.95, 0.0, 0.0}, {0.95, 0.1, 0.0}, {-0.9, 0.0, 0.0}});
    vtkSmartPointer<vtkPolyData> output = merge(input, 1.0);
    // The mean is (0.25, 0.025, 0), about 1.15 from (-0.9, 0, 0).
    expectPoints(output, {{(0.95 + 0.95 - 0.9) / 4, 0.1 / 4, 0.0}});
}

TEST(WeightedPointMergeFilter, ZeroToleranceMergesOnlyDuplicates)
{
    vtkSmartPointer<vtkPolyData> distinct =
        pointCloud({{3, 0, 0}, {0, 0, 0}, {1, 2, 3}, {0, 0, 1e-3}, {-5, 4, 2}});
    // At zero tolerance (0, 0, 0) and (0, 0, 1e-3) stay apart; repeated points collapse onto their
    // first occurrence, kept in first-seen order.
    expectPoints(merge(distinct, 0.0), {{3, 0, 0}, {0, 0, 0}, {1, 2, 3}, {0, 0, 1e-3}, {-5, 4, 2}});

    vtkSmartPointer<vtkPolyData> duplicates =
        pointCloud({{1, 1, 1}, {2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}});
    expectPoints(merge(duplicates, 0.0), {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
}

TEST(WeightedPointMergeFilter, MergedPointsKeepTheInputPrecision)
{
    for (int dataType : {VTK_FLOAT, VTK_DOUBLE})
    {
        vtkSmartPointer<vtkPolyData> input =
            pointCloud({{0.1, 0.2, 0.3}, {0.1000001, 0.2, 0.3}, {5, 5, 5}}, dataType);
        vtkSmartPointer<vtkPolyData> output = merge(input, 0.01);
        ASSERT_NE(output->GetPoints(), nullptr);
        EXPECT_EQ(output->GetPoints()->GetDataType(), dataType);
        EXPECT_EQ(output->GetNumberOfPoints(), 2);
    }
}

TEST(WeightedPointMergeFilter, CellsAndAttributesAreNotPassedOn)
{
    // A mesh whose triangle uses only the first three points: the fourth still counts,
    // and merging needs the points' own bounds to place it.
    vtkSmartPointer<vtkPolyData> input =
        pointCloud({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {50, 50, 50}, {50.05, 50, 50}});
    vtkNew<vtkCellArray> triangles;
    const vtkIdType triangle[3] = {0, 1, 2};
    triangles->InsertNextCell(3, triangle);
    input->SetPolys(triangles);
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    for (int i = 0; i < 5; ++i)
        normals->InsertNextTuple3(0, 0, 1);
    input->GetPointData()->SetNormals(normals);

    // The two points near 50 are 0.05 apart, within 0.1, and merge to 50.025 though no cell uses
    // them; the triangle's points, 1 or more apart, stay separate.
    vtkSmartPointer<vtkPolyData> output = merge(input, 0.1);
    expectPoints(output, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {50.025, 50, 50}});
    EXPECT_EQ(output->GetNumberOfPolys(), 0);
    EXPECT_EQ(output->GetPointData()->GetNormals(), nullptr);
}

TEST(WeightedPointMergeFilter, InputWithoutPointsIsRefused)
{
    vtkNew<vtkVelaWeightedPointMergeFilter> filter;
    vtkNew<ErrorObserver> errors;
    errors->observe(filter);
    vtkNew<vtkPolyData> noPoints;
    filter->SetInputData(noPoints);
    // A polydata with no vtkPoints object is refused with an error and an empty output.
    filter->Update();
    EXPECT_TRUE(errors->errorContains("Input has no points."));
    EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), 0);

    // Clears the first error so the next check sees only the second update.
    errors->clear();
    vtkNew<vtkPoints> none;
    noPoints->SetPoints(none);
    // An empty vtkPoints object is not an error: the output is simply empty.
    filter->Update();
    EXPECT_FALSE(errors->hasError());
    EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), 0);
}

TEST(WeightedPointMergeFilter, ToleranceIsClampedAndPrinted)
{
    vtkNew<vtkVelaWeightedPointMergeFilter> filter;
    EXPECT_DOUBLE_EQ(filter->GetTolerance(), 0.0);
    // A negative tolerance rises to the minimum 0; the maximum is 1e299.
    filter->SetTolerance(-1.0);
    EXPECT_DOUBLE_EQ(filter->GetTolerance(), 0.0);
    EXPECT_DOUBLE_EQ(filter->GetToleranceMinValue(), 0.0);
    EXPECT_DOUBLE_EQ(filter->GetToleranceMaxValue(), 1e299);
    filter->SetTolerance(0.5);
    std::ostringstream printed;
    filter->Print(printed);
    EXPECT_NE(printed.str().find("Tolerance: 0.5\n"), std::string::npos);
}

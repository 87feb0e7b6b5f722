// Statistical outlier removal: the same points as PCL's own filter, with every point array
// of the input carried along to the points that are kept.
#include "ErrorObserver.h"
#include "vtkPclStatisticalOutlierPointsRemovalFilter.h"

#include <pcl/filters/statistical_outlier_removal.h>
#include <pcl/point_types.h>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
// A dense blob (deterministic pseudo-random) with a few far points, carrying normals,
// colours and an index array that names each point's original id.
vtkSmartPointer<vtkPolyData> blobWithOutliers(int n)
{
    // Builds n points in the unit cube with a small linear congruential generator. Every point
    // with i % 97 == 50 is pushed far along x. Normals (i, -i, 2i) and colours built from i
    // identify each point, "ctw_indices" holds i, and one triangle over points 0, 1 and 2 is
    // added.
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetName("RGB");
    rgb->SetNumberOfComponents(3);
    vtkNew<vtkIntArray> ids;
    ids->SetName("ctw_indices");
    unsigned state = 12345;
    auto next = [&state]
    {
        // Unsigned arithmetic wraps modulo 2^32. Bits 8 to 23 divided by 65535 give a value in [0,
        // 1].
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < n; ++i)
    {
        double p[3] = {next(), next(), next()};
        // For n = 600 this hits i = 50, 147, 244, 341, 438 and 535, six points; point 50 moves by
        // 8.5 in x. n = 300 has three such points, n = 200 two, and n = 10 none.
        if (i % 97 == 50)
            p[0] += 8.0 + i * 0.01; // far away
        points->InsertNextPoint(p);
        normals->InsertNextTuple3(i, -i, 2 * i);
        rgb->InsertNextTuple3(i % 256, (i * 7) % 256, (i * 13) % 256);
        ids->InsertNextValue(i);
    }
    poly->SetPoints(points);
    poly->GetPointData()->SetNormals(normals);
    poly->GetPointData()->SetScalars(rgb);
    poly->GetPointData()->AddArray(ids);
    vtkNew<vtkCellArray> polys;
    const vtkIdType tri[3] = {0, 1, 2};
    polys->InsertNextCell(3, tri);
    poly->SetPolys(polys);
    return poly;
}

// error, when given, receives whether the filter reported any VTK error. The shallow copy keeps
// the output after the filter is destroyed.
vtkSmartPointer<vtkPolyData> removeOutliers(vtkPolyData* input, int k, double stdMul,
                                            bool* error = nullptr)
{
    vtkNew<vtkPclStatisticalOutlierPointsRemovalFilter> filter;
    vtkNew<ErrorObserver> errors;
    errors->observe(filter);
    filter->SetInputData(input);
    filter->SetkValue(k);
    filter->SetstdMul(stdMul);
    filter->Update();
    if (error)
        *error = errors->hasError();
    auto out = vtkSmartPointer<vtkPolyData>::New();
    out->ShallowCopy(filter->GetOutput());
    return out;
}

// Each output point's arrays belong to the input point named by "ctw_indices".
void expectAligned(vtkPolyData* input, vtkPolyData* out)
{
    vtkDataArray* ids = out->GetPointData()->GetArray("ctw_indices");
    ASSERT_NE(ids, nullptr);
    ASSERT_NE(out->GetPointData()->GetNormals(), nullptr);
    ASSERT_NE(out->GetPointData()->GetScalars(), nullptr);
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i)
    {
        // Each output point's id is read back from the carried "ctw_indices" array, so a kept
        // point can be matched to its input point even after others are removed.
        const vtkIdType src = static_cast<vtkIdType>(ids->GetComponent(i, 0));
        for (int c = 0; c < 3; ++c)
        {
            // Exact equality holds because kept values are expected to be copied, not recomputed.
            EXPECT_EQ(out->GetPoint(i)[c], input->GetPoint(src)[c]);
            EXPECT_EQ(out->GetPointData()->GetNormals()->GetComponent(i, c),
                      input->GetPointData()->GetNormals()->GetComponent(src, c));
            EXPECT_EQ(out->GetPointData()->GetScalars()->GetComponent(i, c),
                      input->GetPointData()->GetScalars()->GetComponent(src, c));
        }
    }
}
} // namespace

TEST(OutlierRemoval, KeepsTheSamePointsAsPcl)
{
    auto input = blobWithOutliers(600);
    // k = 20 and a multiplier of 1.0, the same as the PCL filter below.
    auto out = removeOutliers(input, 20, 1.0);

    pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
    for (vtkIdType i = 0; i < input->GetNumberOfPoints(); ++i)
    {
        double p[3];
        input->GetPoint(i, p);
        cloud->push_back(pcl::PointXYZ(float(p[0]), float(p[1]), float(p[2])));
    }
    pcl::StatisticalOutlierRemoval<pcl::PointXYZ> sor;
    sor.setInputCloud(cloud);
    sor.setMeanK(20);
    sor.setStddevMulThresh(1.0);
    pcl::PointCloud<pcl::PointXYZ> reference;
    sor.filter(reference);

    ASSERT_EQ(out->GetNumberOfPoints(), static_cast<vtkIdType>(reference.size()));
    EXPECT_LE(out->GetNumberOfPoints(), 600 - 6); // six far points
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(float(out->GetPoint(i)[c]), reference[std::size_t(i)].data[c]);
    // The far points are gone.
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); ++i)
        EXPECT_LT(out->GetPoint(i)[0], 2.0);
    expectAligned(input, out);
    EXPECT_EQ(out->GetNumberOfVerts(), out->GetNumberOfPoints());
    // Each kept point gets one vertex, and the input's triangle does not reach the output.
    EXPECT_EQ(out->GetNumberOfPolys(), 0);
}

TEST(OutlierRemoval, NonFiniteInputPointsDoNotShiftThePointData)
{
    auto input = blobWithOutliers(300);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Points 3, 10 and 11 get NaN, infinite and NaN coordinates.
    input->GetPoints()->SetPoint(3, nan, 0.5, 0.5);
    input->GetPoints()->SetPoint(10, 0.5, std::numeric_limits<double>::infinity(), 0.5);
    input->GetPoints()->SetPoint(11, 0.5, 0.5, -nan);
    auto out = removeOutliers(input, 10, 1e9);
    // With a multiplier of 1e9 every finite point stays: 300 - 3 = 297. The alignment check shows
    // the arrays of later points moved with their points and did not slide by index.
    EXPECT_EQ(out->GetNumberOfPoints(), 297);
    expectAligned(input, out);
}

TEST(OutlierRemoval, HugeMultiplierKeepsEverything)
{
    auto input = blobWithOutliers(200);
    auto out = removeOutliers(input, 8, 1e9);
    ASSERT_EQ(out->GetNumberOfPoints(), 200);
    expectAligned(input, out);
    // All three input arrays come through: Normals, RGB and ctw_indices.
    EXPECT_EQ(out->GetPointData()->GetNumberOfArrays(), 3);
    EXPECT_EQ(out->GetNumberOfVerts(), 200);
}

TEST(OutlierRemoval, RefusesTooFewPointsAndIgnoresEmptyInput)
{
    auto input = blobWithOutliers(10);
    bool error = false;
    // Ten points with k = 10 must be refused with an error and an empty output, while an empty
    // input gives an empty output without any error.
    auto out = removeOutliers(input, 10, 1.0, &error);
    EXPECT_TRUE(error);
    EXPECT_EQ(out->GetNumberOfPoints(), 0);

    vtkNew<vtkPolyData> empty;
    out = removeOutliers(empty, 10, 1.0, &error);
    EXPECT_FALSE(error);
    EXPECT_EQ(out->GetNumberOfPoints(), 0);

    vtkNew<vtkPclStatisticalOutlierPointsRemovalFilter> filter;
    filter->SetkValue(0);
    // A k of 0 is raised to the minimum of 1.
    EXPECT_EQ(filter->GetkValue(), 1);
    EXPECT_EQ(filter->GetkValueMinValue(), 1);
}

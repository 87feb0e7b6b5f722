// What a Poisson run keeps: PCL 1.13 loses one table of its B-spline dot products per
// run (its BSplineData::clearDotTables frees nothing unless asked for the value table
// too, so the table Octree::SetLaplacianConstraints leaves is overwritten by
// LaplacianMatrixIteration): (2^(depth + 1) - 1)^2 floats, 16 MB at depth 10. The
// kernel keeps nothing on top of that.
#include "vtkPclPoissonReconstructionFilter.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define POISSON_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POISSON_TEST_UNDER_ASAN 1
#endif
#endif

namespace
{
double residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return 1024.0 * std::stod(line.substr(6));
    return 0.0;
}

double lostTableBytes(int depth)
{
    const double functions = double((1 << (depth + 1)) - 1);
    return functions * functions * sizeof(float);
}

TEST(PoissonMemory, TenRunsKeepNoMoreThanPclsLostTables)
{
#ifdef POISSON_TEST_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0, 1, 0);
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    for (int i = 0; i < 3; ++i)
        normals->InsertNextTuple3(0, 0, 1);
    vtkNew<vtkCellArray> polys;
    const vtkIdType triangle[3] = {0, 1, 2};
    polys->InsertNextCell(3, triangle);
    vtkNew<vtkPolyData> input;
    input->SetPoints(points);
    input->SetPolys(polys);
    input->GetPointData()->SetNormals(normals);

    const int depth = 10;
    double afterSecond = 0.0;
    for (int run = 1; run <= 10; ++run)
    {
        vtkNew<vtkPclPoissonReconstructionFilter> poisson;
        poisson->SetInputData(input);
        poisson->Setdepth(depth);
        poisson->Update();
        ASSERT_GT(poisson->GetOutput()->GetNumberOfPolys(), 0);
        if (run == 2)
            afterSecond = residentBytes();
    }
    const double growth = residentBytes() - afterSecond;
    EXPECT_LT(growth, 8 * lostTableBytes(depth) + 4e6) << growth / 1e6 << " MB over eight runs";
}
} // namespace

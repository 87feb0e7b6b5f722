#include "vtkVelaCanonicalPolyDataFilter.h"

#include "ErrorObserver.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkExecutive.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkUnstructuredGrid.h>

namespace
{
vtkSmartPointer<vtkPoints> fourPoints()
{
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(1, 1, 0);
    points->InsertNextPoint(0, 1, 0);
    return points;
}

vtkSmartPointer<vtkFloatArray> scalarsOf(vtkIdType n)
{
    auto values = vtkSmartPointer<vtkFloatArray>::New();
    values->SetName("weight");
    for (vtkIdType i = 0; i < n; ++i)
        values->InsertNextValue(10.0f + i);
    return values;
}

struct Canonical
{
    vtkNew<vtkVelaCanonicalPolyDataFilter> filter;
    vtkNew<ErrorObserver> errors;
    vtkPolyData* output = nullptr;

    explicit Canonical(vtkDataObject* input)
    {
        errors->observe(filter);
        filter->SetInputData(input);
        filter->Update();
        output = filter->GetOutput();
    }
};
} // namespace

TEST(CanonicalPolyDataFilter, TypeInformation)
{
    vtkNew<vtkVelaCanonicalPolyDataFilter> filter;
    EXPECT_STREQ(filter->GetClassName(), "vtkVelaCanonicalPolyDataFilter");
    EXPECT_TRUE(filter->IsA("vtkPolyDataAlgorithm"));
    EXPECT_EQ(vtkVelaCanonicalPolyDataFilter::SafeDownCast(filter.GetPointer()),
              filter.GetPointer());
    vtkSmartPointer<vtkVelaCanonicalPolyDataFilter> other;
    other.TakeReference(filter->NewInstance());
    EXPECT_STREQ(other->GetClassName(), "vtkVelaCanonicalPolyDataFilter");
    EXPECT_EQ(filter->GetNumberOfInputPorts(), 1);
    EXPECT_EQ(filter->GetNumberOfOutputPorts(), 1);
}

TEST(CanonicalPolyDataFilter, TriangleMeshKeepsItsTriangles)
{
    vtkNew<vtkPolyData> mesh;
    mesh->SetPoints(fourPoints());
    vtkNew<vtkCellArray> polys;
    polys->InsertNextCell({0, 1, 2});
    polys->InsertNextCell({0, 2, 3});
    mesh->SetPolys(polys);

    Canonical run(mesh);
    ASSERT_EQ(run.output->GetNumberOfPolys(), 2);
    EXPECT_EQ(run.output->GetNumberOfPoints(), 4);
    vtkNew<vtkIdList> ids;
    run.output->GetCellPoints(1, ids);
    ASSERT_EQ(ids->GetNumberOfIds(), 3);
    EXPECT_EQ(ids->GetId(0), 0);
    EXPECT_EQ(ids->GetId(1), 2);
    EXPECT_EQ(ids->GetId(2), 3);
    EXPECT_FALSE(run.errors->hasError());
}

TEST(CanonicalPolyDataFilter, QuadsAndStripsBecomeTriangles)
{
    vtkNew<vtkPlaneSource> plane; // 2 x 3 quads
    plane->SetResolution(2, 3);
    plane->Update();
    Canonical quads(plane->GetOutput());
    EXPECT_EQ(quads.output->GetNumberOfPolys(), 12);
    EXPECT_EQ(quads.output->GetNumberOfCells(), 12);
    for (vtkIdType c = 0; c < quads.output->GetNumberOfCells(); ++c)
        EXPECT_EQ(quads.output->GetCellType(c), VTK_TRIANGLE);

    vtkNew<vtkPolyData> strip;
    strip->SetPoints(fourPoints());
    vtkNew<vtkCellArray> strips;
    strips->InsertNextCell({0, 1, 3, 2});
    strip->SetStrips(strips);
    Canonical strips2(strip);
    EXPECT_EQ(strips2.output->GetNumberOfPolys(), 2);
    EXPECT_EQ(strips2.output->GetNumberOfStrips(), 0);
}

TEST(CanonicalPolyDataFilter, PointsWithoutCellsGetOneVertexEach)
{
    vtkNew<vtkPolyData> cloud;
    cloud->SetPoints(fourPoints());
    cloud->GetPointData()->AddArray(scalarsOf(4));

    Canonical run(cloud);
    ASSERT_EQ(run.output->GetNumberOfPoints(), 4);
    EXPECT_EQ(run.output->GetNumberOfVerts(), 4);
    EXPECT_EQ(run.output->GetNumberOfCells(), 4);
    auto* weight = vtkFloatArray::SafeDownCast(run.output->GetPointData()->GetArray("weight"));
    ASSERT_NE(weight, nullptr);
    ASSERT_EQ(weight->GetNumberOfTuples(), 4);
    EXPECT_FLOAT_EQ(weight->GetValue(3), 13.0f);
    double p[3];
    run.output->GetPoint(2, p);
    EXPECT_DOUBLE_EQ(p[0], 1.0);
    EXPECT_DOUBLE_EQ(p[1], 1.0);
}

TEST(CanonicalPolyDataFilter, UnstructuredGridBecomesVertices)
{
    vtkNew<vtkUnstructuredGrid> grid;
    grid->SetPoints(fourPoints());
    grid->GetPointData()->AddArray(scalarsOf(4));

    Canonical run(grid);
    EXPECT_EQ(run.output->GetNumberOfPoints(), 4);
    EXPECT_EQ(run.output->GetNumberOfVerts(), 4);
    EXPECT_NE(run.output->GetPointData()->GetArray("weight"), nullptr);
}

TEST(CanonicalPolyDataFilter, InputWithoutPointsGivesEmptyOutput)
{
    vtkNew<vtkPolyData> empty;
    Canonical run(empty);
    EXPECT_EQ(run.output->GetNumberOfPoints(), 0);
    EXPECT_EQ(run.output->GetNumberOfCells(), 0);
    EXPECT_FALSE(run.errors->hasError());
}

TEST(CanonicalPolyDataFilter, RefusesNonPointSets)
{
    vtkNew<vtkImageData> image;
    image->SetDimensions(2, 2, 1);
    vtkNew<vtkVelaCanonicalPolyDataFilter> filter;
    vtkNew<ErrorObserver> errors;
    errors->observe(filter);
    errors->observe(filter->GetExecutive());
    filter->SetInputData(image);
    filter->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), 0);
}

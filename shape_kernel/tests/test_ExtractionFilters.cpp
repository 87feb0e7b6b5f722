// Extraction and projection: polygon cells, cell centres with their shortest edges,
// point clouds of any point set, projection onto a coordinate plane.
#include "ErrorObserver.h"
#include "ShapeKernelFixtures.h"

#include "vtkExtractCellCenterPointsFilter.h"
#include "vtkGetPolygonCellsFilter.h"
#include "vtkProjectPointsToPlane.h"
#include "vtkVelaExtractPointCloudFilter.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkExecutive.h>
#include <vtkIdList.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkUnstructuredGrid.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace
{

// Point i has the coordinates (i, 10 i, 100 i) and the point value 1000 + i.
vtkSmartPointer<vtkPolyData> numberedPoints(int count, int dataType = VTK_FLOAT)
{
    vtkNew<vtkPoints> points;
    points->SetDataType(dataType);
    vtkNew<vtkIntArray> values;
    values->SetName("point value");
    // Coordinates and values both come from i, so any output point can be traced back to its input
    // id through its x coordinate or its point value.
    for (int i = 0; i < count; ++i)
    {
        points->InsertNextPoint(i, 10 * i, 100 * i);
        values->InsertNextValue(1000 + i);
    }
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(points);
    data->GetPointData()->AddArray(values);
    return data;
}

// Values are matched to cell ids by position, so the list follows the mesh's cell numbering and
// should hold one entry per cell.
void addCellValues(vtkPolyData* data, const std::vector<int>& values)
{
    vtkNew<vtkIntArray> array;
    array->SetName("cell value");
    for (int v : values)
        array->InsertNextValue(v);
    data->GetCellData()->AddArray(array);
}

} // namespace

TEST(GetPolygonCellsFilter, DropsUnusedPointsAndNumbersByFirstUse)
{
    // Seven points, of which ids 1 and 4 are used by no polygon, so the output should keep five.
    auto mesh = numberedPoints(7, VTK_DOUBLE);
    vtkNew<vtkCellArray> polys;
    vtkIdType first[3] = {5, 2, 3};
    vtkIdType second[4] = {3, 2, 6, 0};
    polys->InsertNextCell(3, first);
    polys->InsertNextCell(4, second);
    mesh->SetPolys(polys);

    vtkNew<vtkGetPolygonCellsFilter> polygons;
    polygons->SetInputData(mesh);
    // The executive's Update returns the result of the request, so this checks that the filter
    // reported success and not only that it produced output.
    ASSERT_EQ(polygons->GetExecutive()->Update(), 1);
    vtkPolyData* out = polygons->GetOutput();
    ASSERT_EQ(out->GetNumberOfPoints(), 5);
    EXPECT_EQ(out->GetPoints()->GetDataType(), VTK_DOUBLE);
    // Points are renumbered in order of first use: 5, 2, 3 become 0, 1, 2, then 6 and 0 from the
    // second cell become 3 and 4, so {3, 2, 6, 0} reads {2, 1, 3, 4}.
    EXPECT_EQ(ShapeKernelFixtures::cellPointIds(out, 0), (std::vector<vtkIdType>{0, 1, 2}));
    EXPECT_EQ(ShapeKernelFixtures::cellPointIds(out, 1), (std::vector<vtkIdType>{2, 1, 3, 4}));
    const int expectedSource[5] = {5, 2, 3, 6, 0};
    auto* values = vtkIntArray::SafeDownCast(out->GetPointData()->GetArray("point value"));
    ASSERT_NE(values, nullptr);
    for (int i = 0; i < 5; ++i)
    {
        // Both the point value and the x coordinate must name the same source id, showing that
        // point data moves with its point.
        EXPECT_EQ(values->GetValue(i), 1000 + expectedSource[i]);
        EXPECT_EQ(out->GetPoint(i)[0], expectedSource[i]);
    }
}

TEST(GetPolygonCellsFilter, PolygonsKeepTheirOwnCellData)
{
    // Cell ids count vertices, then lines, then polygons.
    auto mesh = numberedPoints(6);
    vtkNew<vtkCellArray> verts, lines, polys;
    vtkIdType v[1] = {0};
    vtkIdType l[2] = {0, 1};
    vtkIdType t1[3] = {1, 2, 3};
    vtkIdType t2[3] = {3, 4, 5};
    verts->InsertNextCell(1, v);
    verts->InsertNextCell(1, v);
    lines->InsertNextCell(2, l);
    polys->InsertNextCell(3, t1);
    polys->InsertNextCell(3, t2);
    mesh->SetVerts(verts);
    mesh->SetLines(lines);
    mesh->SetPolys(polys);
    // Cells 0 and 1 are the vertices, 2 is the line, and 3 and 4 are the triangles, so the
    // polygons carry 30 and 31.
    addCellValues(mesh, {10, 11, 20, 30, 31});

    vtkNew<vtkGetPolygonCellsFilter> polygons;
    polygons->SetInputData(mesh);
    polygons->Update();
    vtkPolyData* out = polygons->GetOutput();
    EXPECT_EQ(out->GetNumberOfVerts(), 0);
    EXPECT_EQ(out->GetNumberOfLines(), 0);
    ASSERT_EQ(out->GetNumberOfPolys(), 2);
    auto* values = vtkIntArray::SafeDownCast(out->GetCellData()->GetArray("cell value"));
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->GetNumberOfTuples(), 2);
    EXPECT_EQ(values->GetValue(0), 30);
    EXPECT_EQ(values->GetValue(1), 31);
    EXPECT_EQ(out->GetNumberOfPoints(), 5) << "point 0 is used by no polygon";
}

TEST(GetPolygonCellsFilter, FailsWithoutPolygonsOrPoints)
{
    auto cloud = numberedPoints(4);
    vtkNew<vtkCellArray> verts;
    for (vtkIdType i = 0; i < 4; ++i)
        verts->InsertNextCell(1, &i);
    cloud->SetVerts(verts);
    auto noPoints = vtkSmartPointer<vtkPolyData>::New();

    struct Case
    {
        const char* name;
        vtkPolyData* input;
        bool error;
    } cases[] = {{"point cloud", cloud, false}, {"no points object", noPoints, true}};
    for (const Case& c : cases)
    {
        vtkNew<vtkGetPolygonCellsFilter> polygons;
        vtkNew<ErrorObserver> errors;
        errors->observe(polygons);
        polygons->SetInputData(c.input);
        EXPECT_EQ(polygons->GetExecutive()->Update(), 0) << c.name;
        EXPECT_EQ(polygons->GetOutput()->GetNumberOfPoints(), 0) << c.name;
        EXPECT_EQ(polygons->GetOutput()->GetNumberOfCells(), 0) << c.name;
        EXPECT_EQ(errors->hasError(), c.error) << c.name;
    }
}

TEST(GetPolygonCellsFilter, RefusesPolygonsWithMissingPoints)
{
    auto mesh = numberedPoints(3);
    vtkNew<vtkCellArray> polys;
    // Id 7 lies past the three points, so the filter must fail with an error and leave an empty
    // output.
    vtkIdType bad[3] = {0, 1, 7};
    polys->InsertNextCell(3, bad);
    mesh->SetPolys(polys);
    vtkNew<vtkGetPolygonCellsFilter> polygons;
    vtkNew<ErrorObserver> errors;
    errors->observe(polygons);
    polygons->SetInputData(mesh);
    EXPECT_EQ(polygons->GetExecutive()->Update(), 0);
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(polygons->GetOutput()->GetNumberOfPoints(), 0);
}

namespace
{
// Two triangles sharing the edge (1, 0, 0)-(0, 1, 0), and a vertex cell at (5, 5, 5).
vtkSmartPointer<vtkPolyData> twoTrianglesAndVertex(bool withVertex)
{
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0, 1, 0);
    points->InsertNextPoint(2, 2, 0);
    points->InsertNextPoint(5, 5, 5);
    vtkNew<vtkCellArray> polys;
    vtkIdType t1[3] = {0, 1, 2};
    vtkIdType t2[3] = {1, 3, 2};
    // Triangle 0 has edges 1, 1 and √2, and triangle 1 has edges √5, √5 and √2, so both shortest
    // edges are known in advance; their centroids are (1/3, 1/3, 0) and (1, 1, 0).
    polys->InsertNextCell(3, t1);
    polys->InsertNextCell(3, t2);
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->SetPoints(points);
    mesh->SetPolys(polys);
    if (withVertex)
    {
        vtkNew<vtkCellArray> verts;
        // Point 4 is used only by this vertex, so without it the point stays in the mesh but
        // yields no cell centre.
        vtkIdType v = 4;
        verts->InsertNextCell(1, &v);
        mesh->SetVerts(verts);
    }
    return mesh;
}
} // namespace

TEST(ExtractCellCenterPointsFilter, CentroidsShortestEdgesAndTheirAverage)
{
    auto mesh = twoTrianglesAndVertex(false);
    vtkNew<vtkExtractCellCenterPointsFilter> centres;
    // Before the first Update there is no distance array and the average is zero.
    EXPECT_EQ(centres->GetminDistArray(), nullptr);
    EXPECT_EQ(centres->GetaverageMinDist(), 0.0);
    centres->SetInputData(mesh);
    centres->Update();
    vtkPolyData* out = centres->GetOutput();
    ASSERT_EQ(out->GetNumberOfPoints(), 2);
    EXPECT_EQ(out->GetNumberOfCells(), 0);
    EXPECT_EQ(out->GetPointData()->GetNumberOfArrays(), 0);
    const double expected[2][3] = {{1.0 / 3, 1.0 / 3, 0}, {1, 1, 0}};
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out->GetPoint(i)[c], expected[i][c], 1e-6);

    vtkDoubleArray* minDists = centres->GetminDistArray();
    ASSERT_NE(minDists, nullptr);
    EXPECT_STREQ(minDists->GetName(), "minDists");
    ASSERT_EQ(minDists->GetNumberOfTuples(), 2);
    EXPECT_DOUBLE_EQ(minDists->GetValue(0), 1.0);
    EXPECT_DOUBLE_EQ(minDists->GetValue(1), std::sqrt(2.0));
    // The average is the mean of the per-cell shortest edges: (1 + √2) / 2 ≈ 1.207.
    EXPECT_DOUBLE_EQ(centres->GetaverageMinDist(), (1.0 + std::sqrt(2.0)) / 2);

    // A second run on the same input gives the same figures.
    mesh->Modified();
    centres->Update();
    EXPECT_DOUBLE_EQ(centres->GetaverageMinDist(), (1.0 + std::sqrt(2.0)) / 2);
    // Still two tuples after the rerun, so the distance array is refilled rather than extended.
    EXPECT_EQ(centres->GetminDistArray()->GetNumberOfTuples(), 2);
}

TEST(ExtractCellCenterPointsFilter, VertexIsItsOwnCentreWithZeroDistance)
{
    auto mesh = twoTrianglesAndVertex(true);
    vtkNew<vtkExtractCellCenterPointsFilter> centres;
    centres->SetInputData(mesh);
    centres->Update();
    vtkPolyData* out = centres->GetOutput();
    ASSERT_EQ(out->GetNumberOfPoints(), 3);
    // The vertex is cell 0: vertices come first.
    EXPECT_EQ(out->GetPoint(0)[0], 5.0);
    EXPECT_EQ(out->GetPoint(0)[2], 5.0);
    EXPECT_EQ(centres->GetminDistArray()->GetValue(0), 0.0);
    // The vertex adds a zero distance to the mean, so the same two edges are now divided by three
    // cells.
    EXPECT_DOUBLE_EQ(centres->GetaverageMinDist(), (1.0 + std::sqrt(2.0)) / 3);
}

TEST(ExtractCellCenterPointsFilter, ReadsAnyDataSet)
{
    vtkNew<vtkUnstructuredGrid> grid;
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(2, 0, 0);
    points->InsertNextPoint(0, 2, 0);
    points->InsertNextPoint(0, 0, 2);
    grid->SetPoints(points);
    vtkIdType tetra[4] = {0, 1, 2, 3};
    // An unstructured grid with a tetrahedron checks that the filter accepts data sets other than
    // poly data; the centroid's x is (0 + 2 + 0 + 0) / 4 = 0.5.
    grid->InsertNextCell(VTK_TETRA, 4, tetra);
    vtkNew<vtkExtractCellCenterPointsFilter> centres;
    centres->SetInputData(grid);
    centres->Update();
    ASSERT_EQ(centres->GetOutput()->GetNumberOfPoints(), 1);
    EXPECT_NEAR(centres->GetOutput()->GetPoint(0)[0], 0.5, 1e-6);
    // The closed loop 0-1-2-3-0: edges 2, 2.83, 2.83, 2.
    EXPECT_DOUBLE_EQ(centres->GetaverageMinDist(), 2.0);
}

TEST(ExtractCellCenterPointsFilter, KeepsLastResultsWithoutCellsAndRefusesNoPoints)
{
    vtkNew<vtkExtractCellCenterPointsFilter> centres;
    vtkNew<ErrorObserver> errors;
    errors->observe(centres);
    centres->SetInputData(twoTrianglesAndVertex(false));
    centres->Update();
    const double average = centres->GetaverageMinDist();

    // Points without cells give an empty output and no error, and the average and the two-tuple
    // array from the previous run stay as they were.
    centres->SetInputData(numberedPoints(3));
    centres->Update();
    EXPECT_FALSE(errors->hasError());
    EXPECT_EQ(centres->GetOutput()->GetNumberOfPoints(), 0);
    EXPECT_EQ(centres->GetaverageMinDist(), average);
    EXPECT_EQ(centres->GetminDistArray()->GetNumberOfTuples(), 2);

    // Poly data with no points object is refused with an error.
    centres->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    centres->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(centres->GetOutput()->GetNumberOfPoints(), 0);
}

TEST(VelaExtractPointCloudFilter, MeshBecomesVertexCloud)
{
    auto mesh = numberedPoints(4);
    vtkNew<vtkCellArray> polys;
    vtkIdType quad[4] = {0, 1, 2, 3};
    polys->InsertNextCell(4, quad);
    mesh->SetPolys(polys);
    vtkNew<vtkVelaExtractPointCloudFilter> cloud;
    cloud->SetInputData(mesh);
    cloud->Update();
    vtkPolyData* out = cloud->GetOutput();
    // Pointer equality: the output shares the input's points object and point data array instead
    // of copying them.
    EXPECT_EQ(out->GetPoints(), mesh->GetPoints());
    EXPECT_EQ(out->GetNumberOfPolys(), 0);
    ASSERT_EQ(out->GetNumberOfVerts(), 4);
    for (vtkIdType i = 0; i < 4; ++i)
        EXPECT_EQ(ShapeKernelFixtures::cellPointIds(out, i), (std::vector<vtkIdType>{i}));
    EXPECT_EQ(out->GetPointData()->GetArray("point value"),
              mesh->GetPointData()->GetArray("point value"));
}

TEST(VelaExtractPointCloudFilter, ReadsUnstructuredGridAndRefusesNoPoints)
{
    vtkNew<vtkUnstructuredGrid> grid;
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(1, 2, 3);
    points->InsertNextPoint(4, 5, 6);
    grid->SetPoints(points);
    vtkNew<vtkVelaExtractPointCloudFilter> cloud;
    cloud->SetInputData(grid);
    // A grid with points but no cells still yields one vertex per point.
    cloud->Update();
    EXPECT_EQ(cloud->GetOutput()->GetNumberOfVerts(), 2);

    // The observer is attached only after the successful run, so it sees only the error from the
    // empty input.
    vtkNew<ErrorObserver> errors;
    errors->observe(cloud);
    cloud->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    cloud->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(cloud->GetOutput()->GetNumberOfCells(), 0);
}

TEST(ProjectPointsToPlane, FirstZeroComponentPicksTheDroppedCoordinate)
{
    struct Case
    {
        double plane[3];
        int dropped;
    } cases[] = {{{1, 0, 1}, 1}, {{0, 1, 1}, 0}, {{1, 1, 0}, 2}, {{0, 0, 1}, 0}, {{1, 1, 1}, 2}};
    auto input = numberedPoints(3);
    vtkNew<vtkCellArray> polys;
    vtkIdType tri[3] = {0, 1, 2};
    polys->InsertNextCell(3, tri);
    input->SetPolys(polys);
    for (const Case& c : cases)
    {
        vtkNew<vtkProjectPointsToPlane> project;
        project->Setplane(c.plane);
        project->SetInputData(input);
        project->Update();
        vtkPolyData* out = project->GetOutput();
        ASSERT_EQ(out->GetNumberOfPoints(), 3);
        // The polygon is replaced by one vertex per point and the point arrays are not carried
        // over.
        EXPECT_EQ(out->GetNumberOfVerts(), 3);
        EXPECT_EQ(out->GetNumberOfPolys(), 0);
        EXPECT_EQ(out->GetPointData()->GetNumberOfArrays(), 0);
        for (int axis = 0; axis < 3; ++axis)
        {
            const double scale[3] = {1, 10, 100};
            // Point 2 is (2, 20, 200); only the dropped coordinate becomes zero and the other two
            // keep their input values.
            EXPECT_EQ(out->GetPoint(2)[axis], axis == c.dropped ? 0.0 : 2 * scale[axis])
                << "plane " << c.plane[0] << c.plane[1] << c.plane[2] << " axis " << axis;
        }
    }
}

TEST(ProjectPointsToPlane, PrecisionSettings)
{
    vtkNew<vtkProjectPointsToPlane> project;
    EXPECT_EQ(project->GetOutputPointsPrecision(), vtkAlgorithm::DEFAULT_PRECISION);
    double* plane = project->Getplane();
    EXPECT_EQ(plane[0], 1.0);
    EXPECT_EQ(plane[1], 0.0);
    EXPECT_EQ(plane[2], 1.0);
    // The precision setting is limited to 0 to 2, so 7 is clamped to 2.
    EXPECT_EQ(project->GetOutputPointsPrecisionMinValue(), 0);
    EXPECT_EQ(project->GetOutputPointsPrecisionMaxValue(), 2);
    project->SetOutputPointsPrecision(7);
    EXPECT_EQ(project->GetOutputPointsPrecision(), 2);

    struct Case
    {
        int precision;
        int inputType;
        int outputType;
    } cases[] = {{0, VTK_DOUBLE, VTK_FLOAT},
                 {1, VTK_FLOAT, VTK_DOUBLE},
                 {2, VTK_DOUBLE, VTK_DOUBLE},
                 {2, VTK_FLOAT, VTK_FLOAT}};
    // Precision 0 forces float and 1 forces double, while 2 keeps the input's point type, as
    // vtkAlgorithm's SINGLE_PRECISION, DOUBLE_PRECISION and DEFAULT_PRECISION.
    for (const Case& c : cases)
    {
        project->SetOutputPointsPrecision(c.precision);
        project->SetInputData(numberedPoints(2, c.inputType));
        project->Update();
        EXPECT_EQ(project->GetOutput()->GetPoints()->GetDataType(), c.outputType)
            << "precision " << c.precision;
    }
    std::ostringstream printed;
    project->Print(printed);
    // The plane was never set, so Print shows the default (1, 0, 1) in the format checked here.
    EXPECT_NE(printed.str().find("plane : (1, 0, 1)"), std::string::npos);
}

TEST(ProjectPointsToPlane, RefusesInputWithoutPointsObject)
{
    vtkNew<vtkProjectPointsToPlane> project;
    vtkNew<ErrorObserver> errors;
    errors->observe(project);
    // Poly data without a points object is refused with an error and leaves an empty output.
    project->SetInputData(vtkSmartPointer<vtkPolyData>::New());
    project->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(project->GetOutput()->GetNumberOfPoints(), 0);
}

/*
 * Tests for vtkVelaCanonicalPolyDataFilter, which turns a point set into poly data in one
 * canonical form: polygons and strips become triangles, points without usable cells become one
 * vertex each, and inputs that are not point sets are refused with an error and an empty output.
 * Most tests build a small input and run it through Canonical, then check counts, point ids and
 * arrays. GridCells cases pass several grid kinds through VTK's legacy writer and reader and
 * compare the filter's result with vtkGeometryFilter followed by vtkTriangleFilter. Cells are
 * compared as sorted records, because that reference gives its cells in no fixed order. Other
 * tests check that the filter leaves the input's arrays and modification time untouched, and that
 * cells whose id lists do not fit their kind fall back to vertices.
 */
#include "vtkVelaCanonicalPolyDataFilter.h"

#include "ErrorObserver.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCellType.h>
#include <vtkCellTypeSource.h>
#include <vtkDataSetWriter.h>
#include <vtkGenericDataObjectReader.h>
#include <vtkGeometryFilter.h>
#include <vtkIntArray.h>
#include <vtkStructuredGrid.h>
#include <vtkTriangleFilter.h>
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

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Corners of the unit square at z = 0, ids 0 to 3 in counter-clockwise order; returned as a smart
// pointer so a caller such as trianglesAndVertices can append more points.
vtkSmartPointer<vtkPoints> fourPoints()
{
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(1, 1, 0);
    points->InsertNextPoint(0, 1, 0);
    return points;
}

// Values are 10 + i, so index 3 holds 13; tests read that value back to show point data survives
// in its original order.
vtkSmartPointer<vtkFloatArray> scalarsOf(vtkIdType n)
{
    auto values = vtkSmartPointer<vtkFloatArray>::New();
    values->SetName("weight");
    for (vtkIdType i = 0; i < n; ++i)
        values->InsertNextValue(10.0f + i);
    return values;
}

// Runs the filter once on construction; output belongs to the filter and stays valid only while
// this struct lives.
struct Canonical
{
    vtkNew<vtkVelaCanonicalPolyDataFilter> filter;
    vtkNew<ErrorObserver> errors;
    vtkPolyData* output = nullptr;

    explicit Canonical(vtkDataObject* input)
    {
        // The observer is attached before Update so errors raised during the run are recorded.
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
    // NewInstance returns a reference the caller owns; TakeReference adopts it without adding a
    // second count.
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

    // Cell 1 must still read 0, 2, 3, so the filter neither reorders nor renumbers an input that
    // is already triangles.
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
    // 2 x 3 quads, each split into two triangles, gives 12; equal cell and poly counts mean no
    // vertices or lines were added.
    EXPECT_EQ(quads.output->GetNumberOfPolys(), 12);
    EXPECT_EQ(quads.output->GetNumberOfCells(), 12);
    for (vtkIdType c = 0; c < quads.output->GetNumberOfCells(); ++c)
        EXPECT_EQ(quads.output->GetCellType(c), VTK_TRIANGLE);

    vtkNew<vtkPolyData> strip;
    strip->SetPoints(fourPoints());
    vtkNew<vtkCellArray> strips;
    // A strip of four ids makes 4 - 2 = 2 triangles, and no strip may remain in the output.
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
    // The last weight is 10 + 3, proving the vertex cells reuse the input points and their data
    // unchanged.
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
    // The executive is observed too, so an error raised there while the input is checked also
    // counts.
    errors->observe(filter->GetExecutive());
    filter->SetInputData(image);
    filter->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), 0);
}

namespace
{
// A point set of another kind as a file holds it: written by VTK's legacy writer and
// read back by VTK's reader, with a point array and a cell array.
vtkSmartPointer<vtkPointSet> throughLegacyFile(vtkPointSet* set)
{
    // Mutates the given set by adding a weight per point and a "cell" array of 100 + c per cell;
    // the returned pointer is null when the reader yields something other than a point set.
    set->GetPointData()->AddArray(scalarsOf(set->GetNumberOfPoints()));
    vtkNew<vtkIntArray> cellIds;
    cellIds->SetName("cell");
    for (vtkIdType c = 0; c < set->GetNumberOfCells(); ++c)
        cellIds->InsertNextValue(static_cast<int>(100 + c));
    set->GetCellData()->AddArray(cellIds);
    vtkNew<vtkDataSetWriter> writer;
    writer->SetInputData(set);
    writer->WriteToOutputStringOn();
    writer->Write();
    vtkNew<vtkGenericDataObjectReader> reader;
    reader->ReadFromInputStringOn();
    reader->SetInputString(writer->GetOutputStdString());
    reader->Update();
    return vtkPointSet::SafeDownCast(reader->GetOutput());
}

// Each cell as its type, point ids and cell data values.
std::vector<std::vector<double>> cellRecords(vtkPolyData* pd)
{
    // Records are doubles so that type, ids and cell data sort together lexicographically; for
    // example, a triangle 0, 1, 2 carrying cell value 100 becomes {5, 0, 1, 2, 100}.
    std::vector<std::vector<double>> records;
    vtkCellData* data = pd->GetCellData();
    for (vtkIdType c = 0; c < pd->GetNumberOfCells(); ++c)
    {
        std::vector<double> record{static_cast<double>(pd->GetCellType(c))};
        vtkNew<vtkIdList> ids;
        pd->GetCellPoints(c, ids);
        for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
            record.push_back(static_cast<double>(ids->GetId(k)));
        for (int i = 0; i < data->GetNumberOfArrays(); ++i)
            for (int k = 0; k < data->GetArray(i)->GetNumberOfComponents(); ++k)
                record.push_back(data->GetArray(i)->GetComponent(c, k));
        records.push_back(record);
    }
    return records;
}

// The same points with the same point data, and the same cells with the same cell
// data; VTK's threaded geometry filter gives its cells in no fixed order.
void expectSamePolyData(vtkPolyData* expected, vtkPolyData* actual)
{
    // Points are compared index by index and exactly, so the filter must keep the reference's
    // point order; only cells are compared without regard to order.
    ASSERT_EQ(actual->GetNumberOfPoints(), expected->GetNumberOfPoints());
    for (vtkIdType i = 0; i < expected->GetNumberOfPoints(); ++i)
    {
        double a[3], b[3];
        expected->GetPoint(i, a);
        actual->GetPoint(i, b);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(a[k], b[k]) << "point " << i;
    }
    ASSERT_EQ(actual->GetNumberOfVerts(), expected->GetNumberOfVerts());
    ASSERT_EQ(actual->GetNumberOfLines(), expected->GetNumberOfLines());
    ASSERT_EQ(actual->GetNumberOfPolys(), expected->GetNumberOfPolys());
    ASSERT_EQ(actual->GetNumberOfStrips(), expected->GetNumberOfStrips());
    using Attributes = std::pair<vtkDataSetAttributes*, vtkDataSetAttributes*>;
    for (const Attributes& attributes :
         {Attributes(expected->GetPointData(), actual->GetPointData()),
          Attributes(expected->GetCellData(), actual->GetCellData())})
    {
        // Array names are matched position by position, so the arrays must also come in the same
        // order.
        ASSERT_EQ(attributes.second->GetNumberOfArrays(), attributes.first->GetNumberOfArrays());
        for (int i = 0; i < attributes.first->GetNumberOfArrays(); ++i)
            ASSERT_STREQ(attributes.second->GetArrayName(i), attributes.first->GetArrayName(i));
    }
    vtkPointData* a = expected->GetPointData();
    vtkPointData* b = actual->GetPointData();
    for (int i = 0; i < a->GetNumberOfArrays(); ++i)
    {
        // Value counts are compared first, so the component loop below cannot read past the end of
        // the actual array.
        ASSERT_EQ(b->GetArray(i)->GetNumberOfValues(), a->GetArray(i)->GetNumberOfValues());
        for (vtkIdType t = 0; t < a->GetNumberOfTuples(); ++t)
            for (int k = 0; k < a->GetArray(i)->GetNumberOfComponents(); ++k)
                ASSERT_EQ(b->GetArray(i)->GetComponent(t, k), a->GetArray(i)->GetComponent(t, k))
                    << a->GetArrayName(i);
    }
    std::vector<std::vector<double>> want = cellRecords(expected);
    std::vector<std::vector<double>> got = cellRecords(actual);
    // Sorting both lists lets a different cell order pass while any missing, extra or altered cell
    // still fails.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
}

vtkSmartPointer<vtkUnstructuredGrid> cellsOfType(int cellType)
{
    // 2 x 3 x 2 blocks of the given type; for triangles and quads, the cases below expect 12
    // triangles from this.
    vtkNew<vtkCellTypeSource> source;
    source->SetCellType(cellType);
    source->SetBlocksDimensions(2, 3, 2);
    source->Update();
    auto grid = vtkSmartPointer<vtkUnstructuredGrid>::New();
    // Deep copy so the grid outlives the source that made it.
    grid->DeepCopy(source->GetOutput());
    return grid;
}

struct GridCase
{
    const char* name;
    // A maker function, not a stored grid, so each run gets fresh data; throughLegacyFile adds
    // arrays to whatever it is given.
    vtkSmartPointer<vtkPointSet> (*make)();
    vtkIdType polys; // triangles expected; 0: one vertex per point; -1: as VTK makes them
};

vtkSmartPointer<vtkPointSet> triangleGrid()
{
    return cellsOfType(VTK_TRIANGLE);
}

vtkSmartPointer<vtkPointSet> quadGrid()
{
    return cellsOfType(VTK_QUAD);
}

vtkSmartPointer<vtkPointSet> tetrahedronBlock()
{
    return cellsOfType(VTK_TETRA);
}

// Triangles with vertex cells on two of their corners and a vertex on a point of its own.
vtkSmartPointer<vtkPointSet> trianglesAndVertices()
{
    // Interleaving vertex and triangle cells checks that cell data stays paired with the right
    // cell; point 4 at (5, 5, 5) belongs to no triangle.
    auto grid = vtkSmartPointer<vtkUnstructuredGrid>::New();
    auto points = fourPoints();
    points->InsertNextPoint(5, 5, 5);
    grid->SetPoints(points);
    vtkIdType triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    vtkIdType vertex[3] = {1, 3, 4};
    grid->InsertNextCell(VTK_VERTEX, 1, &vertex[0]);
    grid->InsertNextCell(VTK_TRIANGLE, 3, triangles[0]);
    grid->InsertNextCell(VTK_VERTEX, 1, &vertex[1]);
    grid->InsertNextCell(VTK_TRIANGLE, 3, triangles[1]);
    grid->InsertNextCell(VTK_VERTEX, 1, &vertex[2]);
    return grid;
}

vtkSmartPointer<vtkPointSet> pointsOnly()
{
    auto grid = vtkSmartPointer<vtkUnstructuredGrid>::New();
    grid->SetPoints(fourPoints());
    return grid;
}

vtkSmartPointer<vtkPointSet> verticesOnly()
{
    // A poly-vertex over 2 and 0 plus a vertex on 2 still yields four vertices in the case below,
    // one per point, so point 3, which has no cell, is kept as well.
    auto grid = vtkSmartPointer<vtkUnstructuredGrid>::New();
    grid->SetPoints(fourPoints());
    vtkIdType ids[2] = {2, 0};
    grid->InsertNextCell(VTK_POLY_VERTEX, 2, ids);
    grid->InsertNextCell(VTK_VERTEX, 1, &ids[0]);
    return grid;
}

// A 4 x 3 sheet of points: 6 quads.
vtkSmartPointer<vtkPointSet> sheet()
{
    // 4 x 3 points make 3 x 2 = 6 quads and so 12 triangles; z = 0.1 * i * j bends the sheet so
    // its quads are not flat.
    auto grid = vtkSmartPointer<vtkStructuredGrid>::New();
    grid->SetDimensions(4, 3, 1);
    vtkNew<vtkPoints> points;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            points->InsertNextPoint(i, j, 0.1 * i * j);
    grid->SetPoints(points);
    return grid;
}

class GridCells : public ::testing::TestWithParam<GridCase>
{
};
} // namespace

// What VTK's own conversions make of the file, in the system's canonical form.
TEST_P(GridCells, KeepTheCellsVtkGivesThem)
{
    const GridCase& c = GetParam();
    vtkSmartPointer<vtkPointSet> read = throughLegacyFile(c.make());
    ASSERT_TRUE(read);
    // A non-poly-data input makes the filter take its conversion path rather than the path for
    // input that is already poly data.
    ASSERT_FALSE(vtkPolyData::SafeDownCast(read));

    Canonical run(read);
    EXPECT_FALSE(run.errors->hasError());
    // A negative count stands for the tetrahedron case, where only some triangles are required and
    // their exact number is left to the VTK reference below.
    if (c.polys >= 0)
        EXPECT_EQ(run.output->GetNumberOfPolys(), c.polys);
    else
        EXPECT_GT(run.output->GetNumberOfPolys(), 0);
    ASSERT_NE(run.output->GetPointData()->GetArray("weight"), nullptr);
    // Vertex-only cases have no triangle reference to compare against, so the checks end here.
    if (c.polys == 0)
    {
        EXPECT_EQ(run.output->GetNumberOfVerts(), read->GetNumberOfPoints());
        EXPECT_EQ(run.output->GetNumberOfCells(), read->GetNumberOfPoints());
        EXPECT_EQ(run.output->GetNumberOfPoints(), read->GetNumberOfPoints());
        return;
    }
    // The reference is VTK's own surface extraction followed by triangulation of the same read
    // grid.
    vtkNew<vtkGeometryFilter> geometry;
    geometry->SetInputData(read);
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(geometry->GetOutputPort());
    triangles->Update();
    expectSamePolyData(triangles->GetOutput(), run.output);
    EXPECT_NE(run.output->GetCellData()->GetArray("cell"), nullptr);

    // The same file gives the same model, cell for cell, every time.
    for (int again = 0; again < 20; ++again)
    {
        Canonical other(read);
        ASSERT_EQ(cellRecords(other.output), cellRecords(run.output));
    }
}

// Each case's name becomes its test name, so a failure names the grid kind.
INSTANTIATE_TEST_SUITE_P(
    CanonicalPolyDataFilter, GridCells,
    ::testing::Values(GridCase{"Triangles", triangleGrid, 12}, GridCase{"Quads", quadGrid, 12},
                      GridCase{"TrianglesAndVertices", trianglesAndVertices, 2},
                      GridCase{"Tetrahedra", tetrahedronBlock, -1},
                      GridCase{"PointsOnly", pointsOnly, 0},
                      GridCase{"VerticesOnly", verticesOnly, 0},
                      GridCase{"StructuredSheet", sheet, 12}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// The checks of the input read it without leaving VTK's range cache in the
// information of its arrays.
TEST(CanonicalPolyDataFilter, ChecksLeaveNoCacheInTheInput)
{
    vtkNew<vtkPolyData> mesh;
    mesh->SetPoints(fourPoints());
    vtkNew<vtkCellArray> polys;
    polys->InsertNextCell({0, 1, 2});
    polys->InsertNextCell({0, 2, 3});
    mesh->SetPolys(polys);
    // Taken before the run; an unchanged time shows the filter did not modify the input.
    const vtkMTimeType before = mesh->GetMTime();

    Canonical run(mesh);
    EXPECT_EQ(run.output->GetNumberOfPolys(), 2);
    // A range query caches its result in an array's information, so an array without information
    // shows that the filter's checks did not use one.
    EXPECT_FALSE(polys->GetConnectivityArray()->HasInformation());
    EXPECT_FALSE(polys->GetOffsetsArray()->HasInformation());
    EXPECT_EQ(mesh->GetMTime(), before);
}

// VTK's geometry filter reads as many point ids as a cell's kind has: a grid whose
// cells hold fewer, or cells of kinds whose lists cannot be checked, is read as its
// points, one vertex each, with its point data.
TEST(CanonicalPolyDataFilter, GridsWhoseCellsDoNotFitTheirKindsBecomeVertices)
{
    struct Case
    {
        const char* name;
        int type;
        std::vector<vtkIdType> ids;
    };
    // Each grid holds just one bad cell, so four vertices in the output mean every point is kept,
    // including those outside the cell.
    const Case cases[] = {
        {"hexahedron of three points", VTK_HEXAHEDRON, {0, 1, 2}},
        {"triangle of four points", VTK_TRIANGLE, {0, 1, 2, 3}},
        {"polygon of two points", VTK_POLYGON, {0, 1}},
        {"Lagrange triangle", VTK_LAGRANGE_TRIANGLE, {0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vtkNew<vtkUnstructuredGrid> grid;
        grid->SetPoints(fourPoints());
        grid->GetPointData()->AddArray(scalarsOf(4));
        grid->InsertNextCell(c.type, static_cast<vtkIdType>(c.ids.size()), c.ids.data());
        Canonical run(grid);
        EXPECT_FALSE(run.errors->hasError());
        EXPECT_EQ(run.output->GetNumberOfPoints(), 4);
        EXPECT_EQ(run.output->GetNumberOfVerts(), 4);
        EXPECT_EQ(run.output->GetNumberOfPolys(), 0);
        EXPECT_NE(run.output->GetPointData()->GetArray("weight"), nullptr);
    }
}

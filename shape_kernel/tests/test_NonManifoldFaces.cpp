// Non-manifold edges: extraction as tagged lines, and removal of the polygons at them.
#include "ErrorObserver.h"
#include "StdStreamCapture.h"

#include "vtkNonManifoldFaceRemoveFilter.h"
#include "vtkNonManifoldFacesAndEdgesExtractionFilter.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkIntArray.h>
#include <vtkMergePoints.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Points: the shared edge 0-1, fan tips 2, 3, 4, and 5 beyond tip 2.
vtkSmartPointer<vtkPoints> fanPoints()
{
    // Double storage lets the extraction test check that the output points keep VTK_DOUBLE.
    vtkNew<vtkPoints> points;
    points->SetDataTypeToDouble();
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0.5, 1, 0);
    points->InsertNextPoint(0.5, -1, 0);
    points->InsertNextPoint(0.5, 0, 1);
    // Point 5 is used only by the vertex, the line and the fourth triangle.
    points->InsertNextPoint(1.5, 1, 0);
    return points;
}

// Each value is 100 plus the point id, so an output point can be traced back to its input point.
// For example, a point copied from input point 1 carries 101.
void addPointValues(vtkPolyData* mesh)
{
    vtkNew<vtkIntArray> values;
    values->SetName("point value");
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
        values->InsertNextValue(100 + static_cast<int>(i));
    mesh->GetPointData()->AddArray(values);
}

// Each value is 10 times the cell id. Ids run over verts, lines, polys and strips in that order,
// so in fanMesh the four triangles carry 20, 30, 40 and 50.
void addCellValues(vtkPolyData* mesh)
{
    vtkNew<vtkIntArray> values;
    values->SetName("cell value");
    for (vtkIdType i = 0; i < mesh->GetNumberOfCells(); ++i)
        values->InsertNextValue(10 * static_cast<int>(i));
    mesh->GetCellData()->AddArray(values);
}

// Three triangles on the edge 0-1 and a fourth one on the manifold edge 1-2, after
// one vertex and one line cell (cell ids 0 and 1).
vtkSmartPointer<vtkPolyData> fanMesh()
{
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->SetPoints(fanPoints());
    vtkNew<vtkCellArray> verts, lines, polys;
    // The vertex and the line take cell ids 0 and 1. Because of this, polygon indices (0 to 3)
    // differ from input cell ids (2 to 5), and the tests can tell the two apart.
    vtkIdType v = 5;
    vtkIdType l[2] = {4, 5};
    verts->InsertNextCell(1, &v);
    lines->InsertNextCell(2, l);
    // The fourth triangle 2-1-5 shares only the edge 1-2, with triangle 0-1-2, so that edge has
    // two polygons and stays manifold.
    const vtkIdType tris[4][3] = {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {2, 1, 5}};
    for (const auto& t : tris)
        polys->InsertNextCell(3, t);
    mesh->SetVerts(verts);
    mesh->SetLines(lines);
    mesh->SetPolys(polys);
    addPointValues(mesh);
    addCellValues(mesh);
    return mesh;
}

// The sphere source gives a closed triangle surface. The tests use it as input with no
// non-manifold edge.
vtkSmartPointer<vtkPolyData> closedSphere()
{
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(12);
    sphere->SetPhiResolution(12);
    sphere->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    // The copy is a standalone polydata, not connected to the source's output port, so the tests
    // can pass it to filters by SetInputData.
    mesh->ShallowCopy(sphere->GetOutput());
    return mesh;
}

// The first component of each tuple is read as vtkIdType, so int and id-type arrays can both be
// compared against one vector literal.
std::vector<vtkIdType> idValues(vtkDataArray* array)
{
    std::vector<vtkIdType> values;
    for (vtkIdType i = 0; i < array->GetNumberOfTuples(); ++i)
        values.push_back(static_cast<vtkIdType>(array->GetTuple1(i)));
    return values;
}

} // namespace

TEST(NonManifoldFacesAndEdgesExtractionFilter, FanGivesOneLinePerPolygonOnTheEdge)
{
    auto mesh = fanMesh();
    vtkNew<vtkNonManifoldFacesAndEdgesExtractionFilter> extraction;
    // No locator exists before the first run. The check at the end of the test shows that
    // execution creates a vtkMergePoints.
    EXPECT_EQ(extraction->GetLocator(), nullptr);
    extraction->SetInputData(mesh);
    extraction->Update();
    vtkPolyData* out = extraction->GetOutput();

    // Only the two endpoints of the edge are written, and they are merged so that all three lines
    // share them.
    ASSERT_EQ(out->GetNumberOfPoints(), 2);
    EXPECT_EQ(out->GetPoints()->GetDataType(), VTK_DOUBLE);
    EXPECT_EQ(out->GetNumberOfLines(), 3);
    EXPECT_EQ(out->GetNumberOfPolys(), 0);
    auto* faceIds = vtkIdTypeArray::SafeDownCast(out->GetCellData()->GetArray("Face IDs"));
    ASSERT_NE(faceIds, nullptr);
    // Face IDs count polygons only (0, 1, 2), while the copied cell values come from the input
    // cell ids 2, 3 and 4.
    EXPECT_EQ(idValues(faceIds), (std::vector<vtkIdType>{0, 1, 2}));
    // The Face IDs array is also the active cell scalars when there are lines.
    EXPECT_EQ(out->GetCellData()->GetScalars(), faceIds);
    // Cell data of the polygons themselves: input cells 2, 3, 4 after the vertex and line.
    EXPECT_EQ(idValues(out->GetCellData()->GetArray("cell value")),
              (std::vector<vtkIdType>{20, 30, 40}));
    auto* pointValues = vtkIntArray::SafeDownCast(out->GetPointData()->GetArray("point value"));
    ASSERT_NE(pointValues, nullptr);
    for (vtkIdType i = 0; i < 2; ++i)
    {
        // Input point 0 is the only edge point with x equal to 0, so the source is found by
        // position rather than by assuming an output order.
        const int source = out->GetPoint(i)[0] == 0.0 ? 0 : 1;
        EXPECT_EQ(pointValues->GetValue(i), 100 + source);
    }
    for (vtkIdType line = 0; line < 3; ++line)
    {
        vtkNew<vtkIdList> ids;
        out->GetCellPoints(line, ids);
        EXPECT_EQ(ids->GetNumberOfIds(), 2);
    }
    EXPECT_TRUE(vtkMergePoints::SafeDownCast(extraction->GetLocator()) != nullptr);
}

// With no non-manifold edge, the Face IDs array still exists but stays empty and is not made the
// active scalars.
TEST(NonManifoldFacesAndEdgesExtractionFilter, ManifoldMeshGivesEmptyFaceIds)
{
    vtkNew<vtkNonManifoldFacesAndEdgesExtractionFilter> extraction;
    extraction->SetInputData(closedSphere());
    extraction->Update();
    vtkPolyData* out = extraction->GetOutput();
    EXPECT_EQ(out->GetNumberOfPoints(), 0);
    EXPECT_EQ(out->GetNumberOfCells(), 0);
    auto* faceIds = vtkIdTypeArray::SafeDownCast(out->GetCellData()->GetArray("Face IDs"));
    ASSERT_NE(faceIds, nullptr);
    EXPECT_EQ(faceIds->GetNumberOfTuples(), 0);
    EXPECT_NE(out->GetCellData()->GetScalars(), faceIds);
}

TEST(NonManifoldFacesAndEdgesExtractionFilter, StripsCountAsTrianglesAfterPolygons)
{
    // Polygons: triangle 0-1-2 and a manifold triangle 2-1-5. The strip 3 0 1 4 holds
    // the triangles 3-0-1 and 0-1-4 (working ids 2 and 3), both on the edge 0-1.
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    // Points 2, 3 and 4 are the tips around the edge 0-1. Point 5 belongs only to the manifold
    // triangle and the vertex.
    mesh->SetPoints(fanPoints());
    vtkNew<vtkCellArray> verts, polys, strips;
    vtkIdType v = 5;
    verts->InsertNextCell(1, &v);
    const vtkIdType tris[2][3] = {{0, 1, 2}, {2, 1, 5}};
    for (const auto& t : tris)
        polys->InsertNextCell(3, t);
    const vtkIdType strip[4] = {3, 0, 1, 4};
    strips->InsertNextCell(4, strip);
    mesh->SetVerts(verts);
    mesh->SetPolys(polys);
    mesh->SetStrips(strips);
    addCellValues(mesh); // vertex 0, polygons 10 and 20, strip 30

    vtkNew<vtkNonManifoldFacesAndEdgesExtractionFilter> extraction;
    extraction->SetInputData(mesh);
    extraction->Update();
    vtkPolyData* out = extraction->GetOutput();
    EXPECT_EQ(out->GetNumberOfPoints(), 2);
    // Triangle 0-1-2 is face 0. Triangle 2-1-5 is face 1 but is not on the edge. The two strip
    // triangles follow as 2 and 3.
    EXPECT_EQ(idValues(out->GetCellData()->GetArray("Face IDs")),
              (std::vector<vtkIdType>{0, 2, 3}));
    // The value 10 comes from polygon cell id 1. Both strip triangles copy the value 30 of the
    // single strip cell, id 3.
    EXPECT_EQ(idValues(out->GetCellData()->GetArray("cell value")),
              (std::vector<vtkIdType>{10, 30, 30}));
}

TEST(NonManifoldFacesAndEdgesExtractionFilter, KeepsAGivenLocator)
{
    vtkNew<vtkMergePoints> locator;
    vtkNew<vtkNonManifoldFacesAndEdgesExtractionFilter> extraction;
    extraction->SetLocator(locator);
    // Two references are expected: the vtkNew holder and the filter.
    EXPECT_EQ(locator->GetReferenceCount(), 2);
    extraction->SetInputData(fanMesh());
    extraction->Update();
    // The filter keeps the locator it was given instead of making its own vtkMergePoints.
    EXPECT_EQ(extraction->GetLocator(), locator.Get());
    EXPECT_EQ(extraction->GetOutput()->GetNumberOfLines(), 3);
    // Runs again with the reinitialised locator.
    extraction->SetInputData(fanMesh());
    extraction->Update();
    // A second run through the same locator still merges the edge down to two points, so the
    // locator is reset between runs.
    EXPECT_EQ(extraction->GetOutput()->GetNumberOfPoints(), 2);
    extraction->SetLocator(nullptr);
    // Clearing the locator releases the filter's reference.
    EXPECT_EQ(locator->GetReferenceCount(), 1);
}

TEST(NonManifoldFaceRemoveFilter, RemovesEveryPolygonOnTheEdge)
{
    auto mesh = fanMesh();
    vtkNew<vtkNonManifoldFaceRemoveFilter> removal;
    removal->SetInputData(mesh);
    StdStreamCapture out(1);
    removal->Update();
    // Nothing is printed when non-manifold edges exist. The message checked in the next test
    // appears only when none are found.
    EXPECT_EQ(out.finish(), "");
    vtkPolyData* result = removal->GetOutput();
    // Vertices and lines are dropped: the output keeps only polygons.
    EXPECT_EQ(result->GetNumberOfVerts(), 0);
    EXPECT_EQ(result->GetNumberOfLines(), 0);
    ASSERT_EQ(result->GetNumberOfPolys(), 1);
    // The polygon-only mesh keeps the points only the deleted polygons used.
    EXPECT_EQ(result->GetNumberOfPoints(), 6);
    vtkNew<vtkIdList> ids;
    result->GetCellPoints(0, ids);
    std::vector<double> xs;
    for (vtkIdType k = 0; k < 3; ++k)
        xs.push_back(result->GetPoint(ids->GetId(k))[0]);
    // The surviving triangle is 2-1-5, whose point x values are 0.5, 1 and 1.5 in cell order.
    EXPECT_EQ(xs, (std::vector<double>{0.5, 1, 1.5}));
    EXPECT_EQ(idValues(result->GetCellData()->GetArray("cell value")),
              (std::vector<vtkIdType>{50}));
    EXPECT_EQ(mesh->GetNumberOfCells(), 6) << "input untouched";
}

TEST(NonManifoldFaceRemoveFilter, InputWithoutNonManifoldEdgesPassesUnchanged)
{
    auto sphere = closedSphere();
    auto cloud = vtkSmartPointer<vtkPolyData>::New();
    cloud->SetPoints(fanPoints());
    vtkNew<vtkCellArray> verts;
    for (vtkIdType i = 0; i < 6; ++i)
        verts->InsertNextCell(1, &i);
    cloud->SetVerts(verts);
    auto manifoldWithExtras = fanMesh();
    // The polygon array is emptied and refilled with one triangle, which leaves the vertex, the
    // line and a lone manifold triangle.
    manifoldWithExtras->GetPolys()->Initialize();
    vtkIdType t[3] = {0, 1, 2};
    manifoldWithExtras->GetPolys()->InsertNextCell(3, t);
    // The six cell values no longer match the three cells that remain, so the cell data is
    // cleared.
    manifoldWithExtras->GetCellData()->Initialize();

    // Three inputs are tried: a closed surface, vertices only, and a mesh that mixes cell kinds.
    // None has an edge shared by more than two polygons.
    for (vtkPolyData* input : {sphere.Get(), cloud.Get(), manifoldWithExtras.Get()})
    {
        vtkNew<vtkNonManifoldFaceRemoveFilter> removal;
        vtkNew<ErrorObserver> errors;
        errors->observe(removal);
        removal->SetInputData(input);
        StdStreamCapture out(1);
        removal->Update();
        EXPECT_EQ(out.finish(), "non-manifold edge doesn't exist.\n");
        EXPECT_FALSE(errors->hasError());
        vtkPolyData* result = removal->GetOutput();
        EXPECT_EQ(result->GetNumberOfCells(), input->GetNumberOfCells());
        EXPECT_EQ(result->GetNumberOfVerts(), input->GetNumberOfVerts());
        EXPECT_EQ(result->GetNumberOfLines(), input->GetNumberOfLines());
        // The output shares the input's points object, not a copy of it.
        EXPECT_EQ(result->GetPoints(), input->GetPoints());
    }
}

TEST(NonManifoldFaces, BothRefuseInputWithoutPointsObject)
{
    vtkNew<vtkNonManifoldFacesAndEdgesExtractionFilter> extraction;
    vtkNew<vtkNonManifoldFaceRemoveFilter> removal;
    // The casts give the initializer list a single element type.
    for (vtkPolyDataAlgorithm* filter : {static_cast<vtkPolyDataAlgorithm*>(extraction),
                                         static_cast<vtkPolyDataAlgorithm*>(removal)})
    {
        vtkNew<ErrorObserver> errors;
        errors->observe(filter);
        // A new polydata has no points object at all, not even an empty one.
        filter->SetInputData(vtkSmartPointer<vtkPolyData>::New());
        filter->Update();
        EXPECT_TRUE(errors->hasError()) << filter->GetClassName();
        EXPECT_EQ(filter->GetOutputDataObject(0)->GetNumberOfElements(vtkDataObject::CELL), 0);
    }
}

// The VTK mesh filters run through VTKUtil::runFilter: each result equals its VTK
// algorithm run directly with the same settings, known answers, runs that give no
// result, refusals and Replacing with undo.
#include "FixtureBuilder.h"
#include "QtGTestPrinters.h"
#include "ShapeFilterRunFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkDataArray.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkLoopSubdivisionFilter.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPolyDataNormals.h>
#include <vtkQuadricClustering.h>
#include <vtkReverseSense.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <array>
#include <functional>

namespace
{
using Edit = std::function<void(QDialog*)>;
using Fixture = vtkSmartPointer<vtkPolyData> (*)();

// Makes a new vtkPolyData that shares the arrays of `pd` but is no longer the algorithm's output
// object, so a later Update of that algorithm, or its destruction at the end of a lambda, does not
// change what the caller holds.
vtkSmartPointer<vtkPolyData> copyOf(vtkPolyData* pd)
{
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->ShallowCopy(pd);
    return copy;
}

// Runs one algorithm on `input` and returns a detached copy of its output. Because the result is
// ordinary poly data, calls can be nested: the Decimation peer feeds the triangle filter's result
// straight into quadric clustering.
vtkSmartPointer<vtkPolyData> output(vtkPolyDataAlgorithm* algorithm, vtkPolyData* input)
{
    algorithm->SetInputData(input);
    algorithm->Update();
    return copyOf(algorithm->GetOutput());
}

// Builds a mesh with polygon cells only. Each id in `polys` indexes into `points` in the order
// given, and nothing checks that the ids are in range.
vtkSmartPointer<vtkPolyData> polyMesh(const std::vector<std::array<double, 3>>& points,
                                      const std::vector<std::vector<vtkIdType>>& polys)
{
    vtkNew<vtkPoints> pts;
    for (const auto& p : points)
        pts->InsertNextPoint(p.data());
    vtkNew<vtkCellArray> cells;
    for (const auto& poly : polys)
        cells->InsertNextCell(static_cast<vtkIdType>(poly.size()), poly.data());
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetPolys(cells);
    return pd;
}

// Shared input for the normals, decimation, smoothing and subdivision cases. The
// FeatureEdgesOfAClosedManifold case expects the feature-edge filter, at its dialog defaults, to
// find no edges on this mesh at all.
vtkSmartPointer<vtkPolyData> closedMesh()
{
    return ShapeTest::bumpyShape(14);
}

// Splitting is turned off so that points are not duplicated along sharp edges, and the result
// keeps the input's points while gaining point and cell normals. The inversion filter runs only on
// a model that has both kinds of normals.
vtkSmartPointer<vtkPolyData> meshWithCellNormals()
{
    vtkNew<vtkPolyDataNormals> normals;
    normals->ComputeCellNormalsOn();
    normals->SplittingOff();
    return output(normals, closedMesh());
}

// A unit cube without its top face: four boundary edges.
vtkSmartPointer<vtkPolyData> openBox()
{
    // Eight corners and five quads, with the face at z = 1 left out. The four edges of that
    // missing face are the only boundary edges, which is why the feature-edge test expects every
    // edge at z = 1.
    return polyMesh(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

// A unit square split along the diagonal from point 0 to point 2. Each Loop pass turns a triangle
// into four, so two triangles give 8 after one pass and 32 after two.
vtkSmartPointer<vtkPolyData> twoTriangles()
{
    return polyMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
}

// vtkLoopSubdivisionFilter accepts triangles only, so the LoopOnQuads case expects this single
// quad to make the filter fail.
vtkSmartPointer<vtkPolyData> oneQuad()
{
    return polyMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
}

// The same resolution is used for theta and phi. The sphere keeps VTK's default radius of 0.5, and
// only its centre is moved along x.
vtkSmartPointer<vtkPolyData> sphere(int resolution, double x)
{
    vtkNew<vtkSphereSource> source;
    source->SetThetaResolution(resolution);
    source->SetPhiResolution(resolution);
    source->SetCenter(x, 0, 0);
    source->Update();
    return copyOf(source->GetOutput());
}

// Two disjoint spheres; the first has more cells.
vtkSmartPointer<vtkPolyData> twoSpheres()
{
    // The spheres are centred at x = 0 and x = 5 with radius 0.5, so they are disjoint, and the
    // finer one comes first in the appended points. The point nearest the origin lies on the first
    // sphere, at distance 0.5 against 4.5 for the second.
    vtkNew<vtkAppendPolyData> append;
    append->AddInputData(sphere(16, 0.0));
    append->AddInputData(sphere(8, 5.0));
    append->Update();
    return copyOf(append->GetOutput());
}

// A cloud of the closed mesh's points, some doubled, as a scan gives them.
vtkSmartPointer<vtkPolyData> meshWithDuplicates()
{
    // Appending the same mesh twice gives every point and every cell twice. The second copy's ids
    // are shifted by the first copy's point count, so only point merging can join the two copies.
    vtkNew<vtkAppendPolyData> append;
    append->AddInputData(closedMesh());
    append->AddInputData(closedMesh());
    append->Update();
    return copyOf(append->GetOutput());
}

// Compares two arrays exactly, value by value and with no tolerance, because both sides come from
// the same algorithm run on the same input. An ASSERT here returns only from this helper, so the
// calling test carries on after a failure. EXPECT_STREQ counts two null names as equal.
void expectSameArray(vtkDataArray* a, vtkDataArray* b)
{
    ASSERT_TRUE(a && b);
    EXPECT_STREQ(a->GetName(), b->GetName());
    EXPECT_EQ(a->GetDataType(), b->GetDataType());
    ASSERT_EQ(a->GetNumberOfComponents(), b->GetNumberOfComponents());
    ASSERT_EQ(a->GetNumberOfTuples(), b->GetNumberOfTuples());
    for (vtkIdType i = 0; i < a->GetNumberOfTuples(); ++i)
        for (int c = 0; c < a->GetNumberOfComponents(); ++c)
            ASSERT_EQ(a->GetComponent(i, c), b->GetComponent(i, c)) << "tuple " << i;
}

// Compares VTK's offsets and connectivity storage, so the id width (the data type) has to match as
// well as the values. When there are no cells the arrays are not compared at all, so any two empty
// cell arrays match.
void expectSameCells(vtkCellArray* a, vtkCellArray* b)
{
    ASSERT_EQ(a->GetNumberOfCells(), b->GetNumberOfCells());
    if (a->GetNumberOfCells() == 0)
        return;
    expectSameArray(a->GetOffsetsArray(), b->GetOffsetsArray());
    expectSameArray(a->GetConnectivityArray(), b->GetConnectivityArray());
}

// Arrays are matched by index, so their order must agree as well as their contents. Normals and
// scalars are compared only on whether they are set, because the loop has already compared their
// values.
void expectSameAttributes(vtkDataSetAttributes* a, vtkDataSetAttributes* b)
{
    ASSERT_EQ(a->GetNumberOfArrays(), b->GetNumberOfArrays());
    for (int i = 0; i < a->GetNumberOfArrays(); ++i)
        expectSameArray(a->GetArray(i), b->GetArray(i));
    EXPECT_EQ(!a->GetNormals(), !b->GetNormals());
    EXPECT_EQ(!a->GetScalars(), !b->GetScalars());
}

// Same points, cells and arrays, value for value.
void expectSamePolyData(vtkPolyData* a, vtkPolyData* b)
{
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetNumberOfPoints(), b->GetNumberOfPoints());
    ASSERT_GT(a->GetNumberOfPoints(), 0);
    expectSameArray(a->GetPoints()->GetData(), b->GetPoints()->GetData());
    expectSameCells(a->GetVerts(), b->GetVerts());
    expectSameCells(a->GetLines(), b->GetLines());
    expectSameCells(a->GetPolys(), b->GetPolys());
    expectSameCells(a->GetStrips(), b->GetStrips());
    expectSameAttributes(a->GetPointData(), b->GetPointData());
    expectSameAttributes(a->GetCellData(), b->GetCellData());
}

// Looks the item up by its visible text. If the text is missing, findText returns -1, the
// assertion fails and the index is never changed.
void chooseComboItem(QDialog* dialog, const QString& dispName, const QString& text)
{
    auto* combo = qobject_cast<QComboBox*>(ShapeTest::formEditor(dialog, dispName));
    ASSERT_TRUE(combo) << dispName.toStdString();
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
}

// The returned edit copies `item`, so it stays valid after the caller's QString is gone.
Edit extractionMode(const QString& item)
{
    return [item](QDialog* dialog) { chooseComboItem(dialog, "Extraction Mode", item); };
}

Edit ticked(const QString& dispName, bool checked = true)
{
    return [dispName, checked](QDialog* dialog)
    { ShapeTest::setCheckBox(dialog, dispName, checked); };
}

// Accepts the dialog as it opens.
const Edit asItOpens = [](QDialog*) {};

// Every model added through addActive is named "mesh" and made active. The no-result and replacing
// tests check that this name survives a run.
class MeshFilterTest : public ShapeFilterRunTest
{
protected:
    int addActive(vtkPolyData* pd) { return addModel("mesh", pd, true); }
};

struct PeerCase
{
    const char* what;
    const char* classId;
    Fixture fixture;
    Edit edit; // null: no dialog
    // Builds the expected result from the same input object that was given to the filter under
    // test.
    std::function<vtkSmartPointer<vtkPolyData>(vtkPolyData*)> peer;
};

class MeshFilterPeers : public MeshFilterTest, public testing::WithParamInterface<PeerCase>
{
};

// The run adds a result rather than replacing the input, so the document ends up with two models
// and the input's data object is left untouched. The run records one box exactly when the case has
// an edit.
TEST_P(MeshFilterPeers, ResultEqualsTheVtkAlgorithmRunDirectly)
{
    const PeerCase& c = GetParam();
    vtkSmartPointer<vtkPolyData> input = c.fixture();
    const int id = addActive(input);

    const Run r = run(c.classId, false, c.edit);

    ASSERT_EQ(doc.getNumOfPdges(), 2) << r.warnings.join("\n").toStdString();
    EXPECT_EQ(r.boxes.size(), c.edit ? 1 : 0);
    EXPECT_EQ(doc.getPdgeModelPolyData(id), input.Get());
    expectSamePolyData(lastModel(), c.peer(input));
}

// NormalsDefaults spells out every setting so that the expected values do not rest on VTK's own
// defaults. VTK turns consistency on and cell normals off by default, whereas the filter's
// defaults expected here turn consistency off and cell normals on.
INSTANTIATE_TEST_SUITE_P(
    Filters, MeshFilterPeers,
    testing::Values(
        PeerCase{"NormalsDefaults", "TPolyDataNormalsFilter", closedMesh, nullptr,
                 [](vtkPolyData* in)
                 {
                     vtkNew<vtkPolyDataNormals> f;
                     f->SetComputePointNormals(1);
                     f->SetComputeCellNormals(1);
                     f->SetSplitting(1);
                     f->SetFeatureAngle(30.0);
                     f->SetConsistency(0);
                     f->SetAutoOrientNormals(0);
                     f->SetFlipNormals(0);
                     f->SetNonManifoldTraversal(1);
                     return output(f, in);
                 }},
        // The dialog gives the settings their editors only when it opens.
        PeerCase{"NormalsFromTheDialog", "TPolyDataNormalsFilter", closedMesh,
                 [](QDialog* dialog)
                 {
                     ShapeTest::setCheckBox(dialog, "FlipNormals", true);
                     ShapeTest::setCheckBox(dialog, "Splitting", false);
                     ShapeTest::setCheckBox(dialog, "ComputeCellNormals", false);
                 },
                 [](vtkPolyData* in)
                 {
                     // Only the settings that differ from VTK's defaults are set here. VTK's
                     // remaining defaults equal the values the NormalsDefaults peer spells out.
                     vtkNew<vtkPolyDataNormals> f;
                     f->SetComputeCellNormals(0);
                     f->SetSplitting(0);
                     f->SetConsistency(0);
                     f->SetFlipNormals(1);
                     return output(f, in);
                 }},
        PeerCase{"CleanDefaults", "TCleanPolyDataFilter", meshWithDuplicates, nullptr,
                 [](vtkPolyData* in)
                 {
                     // A relative tolerance is a fraction of the input's bounding-box diagonal.
                     // For example, with a diagonal of 2, points closer than 0.2 are merged. The
                     // absolute value of 1.0 has no effect while the tolerance is relative.
                     vtkNew<vtkCleanPolyData> f;
                     f->SetToleranceIsAbsolute(0);
                     f->SetTolerance(0.1);
                     f->SetAbsoluteTolerance(1.0);
                     f->SetConvertLinesToPoints(0);
                     f->SetConvertPolysToLines(0);
                     f->SetConvertStripsToPolys(0);
                     f->SetPointMerging(1);
                     return output(f, in);
                 }},
        PeerCase{"CleanAbsolute", "TCleanPolyDataFilter", meshWithDuplicates,
                 [](QDialog* dialog)
                 {
                     ShapeTest::setCheckBox(dialog, "ToleranceIsAbsolute", true);
                     ShapeTest::setLineEdit(dialog, "AbsoluteTolerance", "0.05");
                     ShapeTest::setCheckBox(dialog, "ConvertPolysToLines", true);
                 },
                 [](vtkPolyData* in)
                 {
                     // With ToleranceIsAbsolute set, 0.05 is a distance in model units and the
                     // relative value of 0.1 is ignored.
                     vtkNew<vtkCleanPolyData> f;
                     f->SetToleranceIsAbsolute(1);
                     f->SetTolerance(0.1);
                     f->SetAbsoluteTolerance(0.05);
                     f->SetConvertLinesToPoints(0);
                     f->SetConvertPolysToLines(1);
                     f->SetConvertStripsToPolys(0);
                     return output(f, in);
                 }},
        PeerCase{"Decimation", "TMeshDecimationFilter", closedMesh,
                 [](QDialog* dialog)
                 {
                     ShapeTest::setLineEdit(dialog, "Number of Division along X axis", "10");
                     ShapeTest::setLineEdit(dialog, "Number of Division along Y axis", "12");
                     ShapeTest::setLineEdit(dialog, "Number of Division along Z axis", "14");
                 },
                 [](vtkPolyData* in)
                 {
                     // The filter is expected to triangulate the mesh before quadric clustering,
                     // so the peer chains the two filters in that order.
                     vtkNew<vtkTriangleFilter> triangles;
                     vtkNew<vtkQuadricClustering> f;
                     f->SetNumberOfXDivisions(10);
                     f->SetNumberOfYDivisions(12);
                     f->SetNumberOfZDivisions(14);
                     return output(f, output(triangles, in));
                 }},
        PeerCase{"Inversion", "TMeshNormalInversionFilter", meshWithCellNormals, nullptr,
                 [](vtkPolyData* in)
                 {
                     // Reversing both the cells and the normals matches the expectations of the
                     // inversion test further down.
                     vtkNew<vtkReverseSense> f;
                     f->SetReverseCells(1);
                     f->SetReverseNormals(1);
                     return output(f, in);
                 }},
        PeerCase{"ConnectivityLargest", "TMeshConnectivityFilter", twoSpheres,
                 extractionMode("LARGEST ONE"),
                 [](vtkPolyData* in)
                 {
                     vtkNew<vtkPolyDataConnectivityFilter> f;
                     f->SetExtractionMode(VTK_EXTRACT_LARGEST_REGION);
                     return output(f, in);
                 }},
        // The dialog opens on the closest-point region, VTK's point being the origin.
        PeerCase{"ConnectivityClosestPoint", "TMeshConnectivityFilter", twoSpheres, asItOpens,
                 [](vtkPolyData* in)
                 {
                     // Relies on VTK's default closest point, the origin, which selects the first
                     // sphere.
                     vtkNew<vtkPolyDataConnectivityFilter> f;
                     f->SetExtractionMode(VTK_EXTRACT_CLOSEST_POINT_REGION);
                     return output(f, in);
                 }},
        PeerCase{"Smoothing", "TMeshSmoothingFilter", openBox,
                 [](QDialog* dialog)
                 {
                     ShapeTest::setLineEdit(dialog, "Num of Iteration", "7");
                     ShapeTest::setLineEdit(dialog, "Feature Edge Smoothing", "1");
                     ShapeTest::setCheckBox(dialog, "Boundary Smoothing", false);
                 },
                 [](vtkPolyData* in)
                 {
                     // A feature angle of 45 and an edge angle of 15 are set explicitly so that
                     // the expected result does not depend on VTK's defaults. The "1" typed into
                     // the Feature Edge Smoothing editor corresponds to turning that smoothing on.
                     vtkNew<vtkWindowedSincPolyDataFilter> f;
                     f->SetNumberOfIterations(7);
                     f->SetFeatureEdgeSmoothing(1);
                     f->SetFeatureAngle(45.0);
                     f->SetEdgeAngle(15.0);
                     f->SetBoundarySmoothing(0);
                     return output(f, in);
                 }},
        PeerCase{"LoopSubdivision", "TLoopSubdivisionFilter", closedMesh, nullptr,
                 [](vtkPolyData* in)
                 {
                     // No dialog is opened for this case, so two passes is the filter's default.
                     vtkNew<vtkLoopSubdivisionFilter> f;
                     f->SetNumberOfSubdivisions(2);
                     return output(f, in);
                 }},
        PeerCase{"FeatureEdgesBoundary", "TVtkFeatureEdgesFilter", openBox,
                 ticked("Extract BoundaryEdges"),
                 [](vtkPolyData* in)
                 {
                     // Coloring gives the edges cell scalars, which is what the open-box test
                     // checks for, with one tuple per edge.
                     vtkNew<vtkFeatureEdges> f;
                     f->SetBoundaryEdges(1);
                     f->SetFeatureEdges(0);
                     f->SetNonManifoldEdges(1);
                     f->SetManifoldEdges(0);
                     f->SetColoring(1);
                     return output(f, in);
                 }}),
    [](const testing::TestParamInfo<PeerCase>& info) { return info.param.what; });

// The line edits of both tolerances have bounds, so the dialog accepts its defaults.
TEST_F(MeshFilterTest, CleanDialogAcceptsItsDefaults)
{
    // The edit only reads the OK button's state as the dialog opens. If no button box is found,
    // the result counts as disabled.
    addActive(meshWithDuplicates());
    bool okEnabled = false;
    run("TCleanPolyDataFilter", false,
        [&okEnabled](QDialog* dialog)
        {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            okEnabled = buttons && buttons->button(QDialogButtonBox::Ok)->isEnabled();
        });
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(doc.getNumOfPdges(), 2);
}

// Two triangles, multiplied by four on each of two passes: 2 × 4 × 4 = 32.
TEST_F(MeshFilterTest, LoopSubdivisionTurnsTwoTrianglesIntoThirtyTwo)
{
    addActive(twoTriangles());
    run("TLoopSubdivisionFilter");
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(lastModel()->GetNumberOfPolys(), 32);
}

TEST_F(MeshFilterTest, ConnectivityOnTwoSpheres)
{
    vtkSmartPointer<vtkPolyData> spheres = twoSpheres();
    addActive(spheres);
    // The count is taken from a fresh sphere built exactly as twoSpheres builds its first sphere.
    const vtkIdType largerCells = sphere(16, 0.0)->GetNumberOfCells();

    run("TMeshConnectivityFilter", false, extractionMode("LARGEST ONE"));
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(lastModel()->GetNumberOfCells(), largerCells);
    // VTK 9.1 keeps the points the other region used.
    EXPECT_EQ(lastModel()->GetNumberOfPoints(), spheres->GetNumberOfPoints());

    // Expecting the cells of both spheres shows that this second run works on the original
    // two-sphere model and not on the first run's result.
    run("TMeshConnectivityFilter", false, extractionMode("ALL REGIONS"));
    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_EQ(lastModel()->GetNumberOfCells(), spheres->GetNumberOfCells());
}

// The normals filter gives a model point and cell normals; only then does the
// inversion run, and it reverses the triangles and both normals.
TEST_F(MeshFilterTest, InversionNeedsCellNormalsAndReversesEverything)
{
    vtkSmartPointer<vtkPolyData> mesh = closedMesh();
    const int id = addActive(mesh);
    // With no normals on the model, the filter is refused without any box, without adding a model
    // and without leaving an undo step.
    const Run refused = run("TMeshNormalInversionFilter");
    EXPECT_TRUE(refused.boxes.isEmpty());
    EXPECT_EQ(doc.getNumOfPdges(), 1);
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());

    run("TPolyDataNormalsFilter");
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* withNormals = lastModel();
    ASSERT_TRUE(withNormals->GetPointData()->GetNormals());
    ASSERT_TRUE(withNormals->GetCellData()->GetNormals());
    // Makes the normals result active. The following check confirms that the original model was
    // left as it was.
    doc.setActivePdge(doc.getPdgeObjId(1));
    EXPECT_EQ(doc.getPdgeModelPolyData(id), mesh.Get());

    run("TMeshNormalInversionFilter");
    ASSERT_EQ(doc.getNumOfPdges(), 3);
    vtkPolyData* inverted = lastModel();
    ASSERT_EQ(inverted->GetNumberOfPolys(), withNormals->GetNumberOfPolys());
    // For each triangle, id k of the result must equal id 2 − k of the source, so that (a, b, c)
    // becomes (c, b, a).
    vtkNew<vtkIdList> before, after;
    for (vtkIdType c = 0; c < inverted->GetNumberOfCells(); ++c)
    {
        withNormals->GetCellPoints(c, before);
        inverted->GetCellPoints(c, after);
        ASSERT_EQ(after->GetNumberOfIds(), 3);
        for (vtkIdType k = 0; k < 3; ++k)
            ASSERT_EQ(after->GetId(k), before->GetId(2 - k));
    }
    // Both the point normals and the cell normals must come out negated, keeping the name
    // "Normals" and the float type.
    for (auto [in, out] : {std::pair{withNormals->GetPointData()->GetNormals(),
                                     inverted->GetPointData()->GetNormals()},
                           std::pair{withNormals->GetCellData()->GetNormals(),
                                     inverted->GetCellData()->GetNormals()}})
    {
        ASSERT_TRUE(out);
        EXPECT_STREQ(out->GetName(), "Normals");
        EXPECT_EQ(out->GetDataType(), VTK_FLOAT);
        for (vtkIdType i = 0; i < in->GetNumberOfTuples(); ++i)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(out->GetComponent(i, k), -in->GetComponent(i, k));
    }
}

TEST_F(MeshFilterTest, FeatureEdgesOfAnOpenBoxAreItsColouredRim)
{
    addActive(openBox());
    run("TVtkFeatureEdgesFilter", false, ticked("Extract BoundaryEdges"));
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* edges = lastModel();
    // A bounds[4] (minimum z) of 1.0 means that all four edges lie on the plane of the missing top
    // face.
    EXPECT_EQ(edges->GetNumberOfLines(), 4);
    EXPECT_EQ(edges->GetNumberOfPolys(), 0);
    double bounds[6];
    edges->GetBounds(bounds);
    EXPECT_EQ(bounds[4], 1.0); // the rim of the missing top
    ASSERT_TRUE(edges->GetCellData()->GetScalars());
    EXPECT_EQ(edges->GetCellData()->GetScalars()->GetNumberOfTuples(), 4);
}

// Ten divisions on each axis give 10 × 10 × 10 = 1000 clustering bins, with at most one output
// point per bin, hence the bound of 1000 points.
TEST_F(MeshFilterTest, DecimationWithTenDivisionsKeepsAtMostAThousandPoints)
{
    vtkSmartPointer<vtkPolyData> mesh = ShapeTest::bumpyShape(60);
    addActive(mesh);
    run("TMeshDecimationFilter", false,
        [](QDialog* dialog)
        {
            for (const char* axis : {"X", "Y", "Z"})
                ShapeTest::setLineEdit(dialog,
                                       QString("Number of Division along %1 axis").arg(axis), "10");
        });
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_LE(lastModel()->GetNumberOfPoints(), 1000);
    EXPECT_GT(lastModel()->GetNumberOfPolys(), 0);
    EXPECT_LT(lastModel()->GetNumberOfPolys(), mesh->GetNumberOfPolys());
}

// `warning` is the exact text the run must report.
struct NoResultCase
{
    const char* what;
    const char* classId;
    Fixture fixture;
    Edit edit;
    const char* warning;
};

class MeshFilterNoResults : public MeshFilterTest, public testing::WithParamInterface<NoResultCase>
{
};

TEST_P(MeshFilterNoResults, WarnAndLeaveTheDocumentAsItWas)
{
    const NoResultCase& c = GetParam();
    addActive(c.fixture());
    // The same model is used for both passes, since a run with no result must leave the document
    // as it was, whether it is adding or replacing.
    for (bool replacing : {false, true})
    {
        SCOPED_TRACE(replacing ? "Replacing" : "Adding");
        // The list of data objects is compared by pointer, so any new, removed or replaced model
        // makes the test fail.
        const std::vector<vtkPolyData*> before = modelData();
        const Run r = run(c.classId, replacing, c.edit);
        EXPECT_TRUE(r.warned(c.warning)) << r.warnings.join("\n").toStdString();
        EXPECT_EQ(modelData(), before);
        EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(0)), "mesh");
    }
}

// Thirteen subdivisions of 2 triangles would give 2 × 4^13 = 134,217,728 triangles, above
// 50,000,000, while 12 would give 33,554,432.
INSTANTIATE_TEST_SUITE_P(
    Runs, MeshFilterNoResults,
    testing::Values(
        NoResultCase{"LoopOnQuads", "TLoopSubdivisionFilter", oneQuad, nullptr,
                     "TLoopSubdivisionFilter::executeFilter(): vtkLoopSubdivisionFilter failed, "
                     "no result."},
        NoResultCase{"LoopPastFiftyMillionTriangles", "TLoopSubdivisionFilter", twoTriangles,
                     [](QDialog* dialog)
                     { ShapeTest::setLineEdit(dialog, "NumberOfSubdivisions", "13"); },
                     "TLoopSubdivisionFilter::executeFilter(): 2 triangles subdivided 13 times "
                     "would give more than 50000000 triangles, no result."},
        // Unset, the mode reads 0: VTK seeds from points and none are given.
        NoResultCase{"ConnectivityWithoutMode", "TMeshConnectivityFilter", twoSpheres, nullptr,
                     "TMeshConnectivityFilter::executeFilter(): the result has no points, no "
                     "result."},
        NoResultCase{"FeatureEdgesOfAClosedManifold", "TVtkFeatureEdgesFilter", closedMesh, nullptr,
                     "TVtkFeatureEdgesFilter::executeFilter(): the result has no points, no "
                     "result."}),
    [](const testing::TestParamInfo<NoResultCase>& info) { return info.param.what; });

struct RefusalCase
{
    const char* what;
    const char* classId;
    bool hidden;   // the active model is hidden
    bool noActive; // there is no active model
    const char* message;
};

class MeshFilterRefusals : public MeshFilterTest, public testing::WithParamInterface<RefusalCase>
{
};

// Visibility is set to the opposite of `hidden`, and setActivePdge(0) is used to leave no model
// active.
TEST_P(MeshFilterRefusals, ShowTheCheckMessage)
{
    const RefusalCase& c = GetParam();
    const int id = addActive(closedMesh());
    doc.setPdgeVisibility(id, !c.hidden);
    if (c.noActive)
        doc.setActivePdge(0);

    const Run r = run(c.classId);
    ASSERT_EQ(r.boxes.size(), 1);
    // Each refusal must show exactly one warning box, titled with the filter's name, and must add
    // no model and no undo step.
    EXPECT_EQ(r.boxes[0].title, filterName(c.classId));
    EXPECT_EQ(r.boxes[0].text, c.message);
    EXPECT_EQ(r.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(doc.getNumOfPdges(), 1);
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
}

// The normals, smoothing, feature-edge and inversion filters are checked only with no active
// model. The hidden-model check is used for clean, decimation, connectivity and Loop subdivision.
INSTANTIATE_TEST_SUITE_P(
    Checks, MeshFilterRefusals,
    testing::Values(RefusalCase{"NormalsWithoutActive", "TPolyDataNormalsFilter", false, true,
                                "No unlocked active model."},
                    RefusalCase{"CleanOnHidden", "TCleanPolyDataFilter", true, false,
                                "The active model is not visible."},
                    RefusalCase{"DecimationOnHidden", "TMeshDecimationFilter", true, false,
                                "The active model is not visible."},
                    RefusalCase{"ConnectivityOnHidden", "TMeshConnectivityFilter", true, false,
                                "The active model is not visible."},
                    RefusalCase{"LoopOnHidden", "TLoopSubdivisionFilter", true, false,
                                "The active model is not visible."},
                    RefusalCase{"SmoothingWithoutActive", "TMeshSmoothingFilter", false, true,
                                "No unlocked active model."},
                    RefusalCase{"FeatureEdgesWithoutActive", "TVtkFeatureEdgesFilter", false, true,
                                "No unlocked active model."},
                    RefusalCase{"InversionWithoutActive", "TMeshNormalInversionFilter", false, true,
                                "No unlocked active model."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.what; });

// Filters that need no visible model run on a hidden one.
TEST_F(MeshFilterTest, SmoothingRunsOnAHiddenModel)
{
    // A hidden model gives no box and still produces a second model.
    const int id = addActive(closedMesh());
    doc.setPdgeVisibility(id, false);
    const Run r = run("TMeshSmoothingFilter");
    EXPECT_TRUE(r.boxes.isEmpty());
    EXPECT_EQ(doc.getNumOfPdges(), 2);
}

struct ReplacingCase
{
    const char* classId;
    Fixture fixture;
    Edit edit;
};

class MeshFilterReplacing : public MeshFilterTest, public testing::WithParamInterface<ReplacingCase>
{
};

TEST_P(MeshFilterReplacing, KeepsIdAndNameDropsTheSelectionAndOneUndoRestores)
{
    const ReplacingCase& c = GetParam();
    vtkSmartPointer<vtkPolyData> input = c.fixture();
    // The builder supplies the selection that the replacement must drop and that the undo must
    // bring back.
    FixtureBuilder builder;
    // "other" is added first, so the replaced model stays at index 1 and the test can check that
    // its neighbour keeps its name.
    const int other = addModel("other", closedMesh());
    const int id = addActive(input);
    doc.setPdgeModelSelection(id, builder.selection());

    run(c.classId, true, c.edit);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeObjId(1), id);
    EXPECT_EQ(doc.getPdgeName(id), "mesh");
    // A replacement swaps in a new data object while keeping the model's id and its name.
    EXPECT_NE(doc.getPdgeModelPolyData(id), input.Get());
    EXPECT_GT(doc.getPdgeModelPolyData(id)->GetNumberOfPoints(), 0);
    EXPECT_FALSE(doc.getPdgeModelSelection(id));
    EXPECT_EQ(doc.getPdgeName(other), "other");

    // A single undo restores the original data object and the selection. Afterwards nothing is
    // left to undo, so the replacement was the only step recorded, and adding the models recorded
    // none.
    TDocumentSnapshotMananger::getInst()->undo();
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeModelPolyData(id), input.Get());
    EXPECT_TRUE(doc.getPdgeModelSelection(id));
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
}

// Each filter appears once in the list, so its class id alone is a unique test name.
INSTANTIATE_TEST_SUITE_P(
    Filters, MeshFilterReplacing,
    testing::Values(
        ReplacingCase{"TPolyDataNormalsFilter", closedMesh, nullptr},
        ReplacingCase{"TCleanPolyDataFilter", meshWithDuplicates, nullptr},
        ReplacingCase{"TMeshDecimationFilter", closedMesh, nullptr},
        ReplacingCase{"TMeshNormalInversionFilter", meshWithCellNormals, nullptr},
        ReplacingCase{"TMeshConnectivityFilter", twoSpheres, extractionMode("LARGEST ONE")},
        ReplacingCase{"TMeshSmoothingFilter", closedMesh, nullptr},
        ReplacingCase{"TLoopSubdivisionFilter", twoTriangles, nullptr},
        ReplacingCase{"TVtkFeatureEdgesFilter", openBox, ticked("Extract BoundaryEdges")}),
    [](const testing::TestParamInfo<ReplacingCase>& info) { return info.param.classId; });
} // namespace

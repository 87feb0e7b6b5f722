// The normal and face filters run through VTKUtil::runFilter on real documents:
// scanner-facing normals, flips on a selection, consistent orientation and the
// selection of non-manifold faces.
#include "KernelFilterFixture.h"
#include "QtGTestPrinters.h"
#include "TVelaParameter.h"
#include "vtkGetPolygonCellsFilter.h"
#include "vtkNonManifoldFacesAndEdgesExtractionFilter.h"

#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkPolygon.h>
#include <vtkSphereSource.h>

#include <random>

namespace
{
using namespace KernelFilterTest;

// A row-major 4 x 4 pose with the translation t. The slots a column-major reading
// would take as the translation hold the opposite point, so a wrong reading flips
// every answer.
std::array<double, 16> pose(const Vec3& t)
{
    // Runs the normal and face filters by class id through the fixture's run helper and checks the
    // model each run adds as the document's second element. The inputs are clouds or meshes built
    // by fixture helpers, with data arrays and selections put on the document before the run. The
    // tests compare the result's normals, point order, winding and selection with values traced by
    // hand, and check that the input model is left as it was. The sensor test runs once with float
    // input normals and once with double ones.
    return {1, 0, 0, t[0], 0, 1, 0, t[1], 0, 0, 1, t[2], -t[0], -t[1], -t[2], 1};
}

// One point of the scan: its input normal, the index of the record whose sensor it must face, and
// the normal the filter must give. The table's order is the point order.
struct SensorCase
{
    const char* name;
    Vec3 point;
    Vec3 normal;
    // Index of the row in model_ctw; each point's value is stored in the ctw_indices array.
    vtkIdType record;
    Vec3 expected;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const SensorCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter is the VTK type used to store the input normals.
class SensorCorrection : public Fixture, public testing::WithParamInterface<int>
{
};

// Example: record 0's sensor is at (0, 0, 10), so the first point's vector to it is (0, 0, 10),
// and its dot product with (0, 0, -1) is -10 < 0, so the normal flips. For the last case the
// sensor is at (-10, 0, 0) and the point at (0, 2, 0), so the vector is (-10, -2, 0), the dot
// product is -6 - 1.6 = -7.6, and that normal flips too.
const SensorCase sensorCases[] = {
    {"away from the sensor flips", {0, 0, 0}, {0, 0, -1}, 0, {0, 0, 1}},
    {"dot product 0 keeps the normal", {0, 0, 0}, {1, 0, 0}, 0, {1, 0, 0}},
    {"towards the sensor stays", {0, 0, 0}, {0, 0, 1}, 0, {0, 0, 1}},
    {"second record, sensor on -x", {5, 0, 0}, {1, 0, 0}, 1, {-1, 0, 0}},
    {"second record, oblique", {0, 2, 0}, {0.6, 0.8, 0}, 1, {-0.6, -0.8, 0}},
};

// Record 0 sees from (0, 0, 10), record 1 from (-10, 0, 0); the normals of the input
// are floats or doubles.
TEST_P(SensorCorrection, TurnsEveryNormalTowardsItsRecordsSensor)
{
    std::vector<Vec3> points, normals;
    vtkNew<vtkIdTypeArray> indices;
    indices->SetName("ctw_indices");
    for (const SensorCase& c : sensorCases)
    {
        points.push_back(c.point);
        normals.push_back(c.normal);
        indices->InsertNextValue(c.record);
    }
    // GetParam chooses whether the normals are stored as floats or doubles.
    vtkSmartPointer<vtkPolyData> scan = cloud(points, normals, GetParam());
    scan->GetPointData()->AddArray(indices);
    // One 16-value pose per record; tuple i belongs to record i.
    vtkNew<vtkDoubleArray> poses;
    poses->SetNumberOfComponents(16);
    poses->InsertNextTuple(pose({0, 0, 10}).data());
    poses->InsertNextTuple(pose({-10, 0, 0}).data());
    kept.push_back(scan);
    TVDPolyDataGroupElement e = ShapeTest::model("scan", scan);
    // The poses go into the group element's dataArrays, while the per-point indices stay in the
    // poly data.
    e.dataArrays.insert("model_ctw", poses);
    doc.setActivePdge(doc.addPdge(e));

    const RunRecord record = run("TVelaCorrectPointNormalOrientationFilter");
    // No message box was recorded during the run.
    EXPECT_TRUE(record.boxes.isEmpty());
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = modelAt(1);
    vtkDataArray* corrected = result->GetPointData()->GetNormals();
    ASSERT_TRUE(corrected);
    EXPECT_STREQ(corrected->GetName(), "Normals");
    // The corrected normals are float for both parameter values.
    EXPECT_EQ(corrected->GetDataType(), VTK_FLOAT);
    EXPECT_EQ(corrected->GetNumberOfComponents(), 3);
    for (int i = 0; i < static_cast<int>(std::size(sensorCases)); ++i)
    {
        SCOPED_TRACE(sensorCases[i].name);
        const Vec3 n = normalOf(result, i);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(n[k], sensorCases[i].expected[k], 1e-6);
        // The input keeps its own normals.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(normalOf(scan, i)[k], sensorCases[i].normal[k], 1e-6);
    }
    // The per-point record indices are carried over to the result.
    EXPECT_TRUE(result->GetPointData()->GetArray("ctw_indices"));
    // The result's model_ctw entry is the same array object as poses.
    EXPECT_EQ(doc.getPdge(doc.getPdgeObjId(1))->dataArrays.value("model_ctw"), poses.Get());
}

// The instances are named by the normal type instead of by a parameter index.
INSTANTIATE_TEST_SUITE_P(NormalTypes, SensorCorrection, testing::Values(VTK_FLOAT, VTK_DOUBLE),
                         [](const testing::TestParamInfo<int>& info)
                         { return info.param == VTK_FLOAT ? "FloatNormals" : "DoubleNormals"; });

class NormalFilters : public Fixture
{
protected:
    // Six points on the x axis, normals (0, 0, 1).
    vtkSmartPointer<vtkPolyData> upCloud(int normalType = VTK_FLOAT)
    {
        std::vector<Vec3> points, normals;
        for (int i = 0; i < 6; ++i)
        {
            points.push_back({double(i), 0, 0});
            normals.push_back({0, 0, 1});
        }
        return cloud(points, normals, normalType);
    }
};

// Points 1 and 4 are selected. The flip negates only those two and writes them after the
// unselected points.
TEST_F(NormalFilters, FlipNormalsOnASelectedCloudPutsTheRestFirst)
{
    for (int normalType : {VTK_FLOAT, VTK_DOUBLE})
    {
        SCOPED_TRACE(normalType);
        // newFile empties the document, so on each pass the input is the only model and the result
        // is at index 1.
        doc.newFile();
        const int id = add(upCloud(normalType));
        doc.setPdgeModelSelection(id, pointSelection({1, 4}));

        run("TVelaFlipNormals");

        ASSERT_EQ(doc.getNumOfPdges(), 2);
        vtkPolyData* result = modelAt(1);
        ASSERT_EQ(result->GetNumberOfPoints(), 6);
        vtkDataArray* normals = result->GetPointData()->GetNormals();
        ASSERT_TRUE(normals) << "the append dropped the normals";
        EXPECT_STREQ(normals->GetName(), "Normals");
        EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
        // The unselected points 0, 2, 3 and 5 keep their order and their +z normals. The selected
        // points at x = 1 and x = 4 follow with -z normals.
        const double xs[] = {0, 2, 3, 5, 1, 4};
        const double nz[] = {1, 1, 1, 1, -1, -1};
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(pointOf(result, i)[0], xs[i]);
            EXPECT_EQ(normalOf(result, i)[2], nz[i]);
        }
        // The result carries no selection.
        EXPECT_FALSE(doc.getPdgeModelSelection(doc.getPdgeObjId(1)));
        // The input's point 1 still points up, so the flip was made on a copy.
        EXPECT_EQ(normalOf(modelAt(0), 1)[2], 1.0);
    }
}

TEST_F(NormalFilters, FlipNormalsWithEverythingSelected)
{
    const int id = add(upCloud());
    // With all six points selected, the whole cloud is written as the flipped part.
    doc.setPdgeModelSelection(id, pointSelection({0, 1, 2, 3, 4, 5}));
    run("TVelaFlipNormals");
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = modelAt(1);
    ASSERT_EQ(result->GetNumberOfPoints(), 6);
    ASSERT_TRUE(result->GetPointData()->GetNormals());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(normalOf(result, i), (Vec3{0, 0, -1}));
}

TEST_F(NormalFilters, FlipNormalsWithoutSelectionNegatesEveryNormal)
{
    // With no selection, every normal is negated.
    add(upCloud());
    run("TVelaFlipNormals");
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = modelAt(1);
    ASSERT_EQ(result->GetNumberOfPoints(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(normalOf(result, i), (Vec3{0, 0, -1}));
}

TEST_F(NormalFilters, PointNormalFlipTwiceGivesTheNormalsBack)
{
    vtkSmartPointer<vtkPolyData> shape = ShapeTest::bumpyShape(12);
    add(shape);
    run("TPointNormalFlip");
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* once = modelAt(1);
    EXPECT_EQ(once->GetPointData()->GetNormals()->GetDataType(), VTK_FLOAT);
    EXPECT_EQ(once->GetNumberOfPolys(), shape->GetNumberOfPolys());
    // Point 7 is one sample: the first flip must give exactly its negated normal.
    const Vec3 n0 = normalOf(shape, 7), n1 = normalOf(once, 7);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(n1[k], -n0[k]);

    // Making the first result active makes the second flip run on it. The third element must then
    // match the original shape's normals.
    doc.setActivePdge(doc.getPdgeObjId(1));
    run("TPointNormalFlip");
    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_LT(ShapeTest::maxNormalDifference(modelAt(2), shape), 1e-7);
}

// A sphere sampled as a cloud with outward normals, every third one turned inward.
TEST_F(NormalFilters, OrientationMakesScrambledNormalsAgree)
{
    // vtkSphereSource's default radius is 0.5, so 2p below is a unit outward normal.
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(24);
    sphere->SetPhiResolution(24);
    sphere->Update();
    std::vector<Vec3> points, normals;
    // The fixed seed gives the same scramble on every run. About one normal in three is reversed.
    std::mt19937 random(5);
    for (vtkIdType i = 0; i < sphere->GetOutput()->GetNumberOfPoints(); ++i)
    {
        const Vec3 p = pointOf(sphere->GetOutput(), i);
        const double sign = random() % 3 == 0 ? -1.0 : 1.0;
        points.push_back(p);
        normals.push_back({sign * p[0] * 2, sign * p[1] * 2, sign * p[2] * 2});
    }
    add(cloud(points, normals));

    run("TPointNormalOrientation");

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = modelAt(1);
    ASSERT_EQ(result->GetNumberOfPoints(), static_cast<vtkIdType>(points.size()));
    int outward = 0;
    for (vtkIdType i = 0; i < result->GetNumberOfPoints(); ++i)
    {
        const Vec3 p = pointOf(result, i), n = normalOf(result, i);
        outward += vtkMath::Dot(p.data(), n.data()) > 0 ? 1 : 0;
    }
    // Either side is accepted: the test checks only that all normals agree.
    EXPECT_TRUE(outward == 0 || outward == result->GetNumberOfPoints()) << outward;
}

// Two triangles in the z = 0 plane, the second wound against its point normals (0, 0, 1).
TEST_F(NormalFilters, FaceFlipTurnsFacesAgainstTheirPointNormals)
{
    vtkSmartPointer<vtkPolyData> mesh = cloud({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                              {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    // cloud gives each point a vertex cell. Removing them leaves only the two triangles.
    mesh->SetVerts(nullptr);
    vtkNew<vtkCellArray> polys;
    // Worked winding: (0, 1, 2) has edges (1, 0, 0) and (0, 1, 0), whose cross product is +z,
    // matching the point normals. (1, 2, 3) has edges (-1, 1, 0) and (0, 1, 0), whose cross
    // product is -z, so it is the triangle to turn.
    const vtkIdType up[3] = {0, 1, 2}, down[3] = {1, 2, 3};
    polys->InsertNextCell(3, up);
    polys->InsertNextCell(3, down);
    mesh->SetPolys(polys);
    add(mesh);

    run("TVelaFlipFaceNormalConsistentWithPointNormalFilter");

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = modelAt(1);
    ASSERT_EQ(result->GetNumberOfPolys(), 2);
    vtkNew<vtkIdList> ids;
    result->GetCellPoints(0, ids);
    // The first triangle already agreed and still starts 0, 1.
    EXPECT_EQ(ids->GetId(0), 0);
    EXPECT_EQ(ids->GetId(1), 1);
    result->GetCellPoints(1, ids);
    double normal[3];
    // The second triangle's normal is recomputed from its new point order.
    vtkPolygon::ComputeNormal(result->GetPoints(), 3, ids->GetPointer(0), normal);
    EXPECT_GT(normal[2], 0.0);
}

TEST_F(NormalFilters, NonManifoldSelectionHoldsTheKernelsFaceIdsInOrder)
{
    vtkSmartPointer<vtkPolyData> mesh = nonManifoldFan();
    const int id = add(mesh);

    // The reference face ids come from running the same two VTK filters directly on the mesh.
    vtkNew<vtkGetPolygonCellsFilter> polygons;
    polygons->SetInputData(mesh);
    vtkNew<vtkNonManifoldFacesAndEdgesExtractionFilter> extraction;
    extraction->SetInputConnection(polygons->GetOutputPort());
    extraction->Update();
    auto* faceIds =
        vtkIdTypeArray::SafeDownCast(extraction->GetOutput()->GetCellData()->GetArray("Face IDs"));
    ASSERT_TRUE(faceIds);
    ASSERT_EQ(faceIds->GetNumberOfTuples(), 3);

    run("TRenderNonManifoldFaceFilter");

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    const int resultId = doc.getPdgeObjId(1);
    EXPECT_EQ(doc.getPdgeName(resultId), "scan");
    vtkPolyData* result = doc.getPdgeModelPolyData(resultId);
    // The result keeps all four polygons of the fan and no vertex cells.
    EXPECT_EQ(result->GetNumberOfPolys(), 4);
    EXPECT_EQ(result->GetNumberOfVerts(), 0);
    vtkSelection* selection = doc.getPdgeModelSelection(resultId);
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->GetNumberOfNodes(), 1u);
    vtkSelectionNode* node = selection->GetNode(0);
    EXPECT_EQ(node->GetFieldType(), vtkSelectionNode::CELL);
    EXPECT_EQ(node->GetContentType(), vtkSelectionNode::INDICES);
    auto* list = vtkIdTypeArray::SafeDownCast(node->GetSelectionList());
    ASSERT_TRUE(list);
    // The selection lists the same cell ids, in the same order, as the direct extraction.
    ASSERT_EQ(list->GetNumberOfTuples(), faceIds->GetNumberOfTuples());
    for (vtkIdType i = 0; i < list->GetNumberOfTuples(); ++i)
        EXPECT_EQ(list->GetValue(i), faceIds->GetValue(i));
    // The input model gets no selection.
    EXPECT_FALSE(doc.getPdgeModelSelection(id));
}
} // namespace

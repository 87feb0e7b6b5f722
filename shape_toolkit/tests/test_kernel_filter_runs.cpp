// How the normal, face, merge, hole, plane and projection filters end a run: runs
// that give no result, refusals with their boxes, and results that replace the input.
#include "KernelFilterFixture.h"
#include "QtGTestPrinters.h"
#include "TVelaParameter.h"

#include <vtkDoubleArray.h>
#include <vtkSphereSource.h>

#include <random>

namespace
{
using namespace KernelFilterTest;

enum class Scene
{
    CloudWithoutNormals,
    MeshWithoutNormals,
    ShortNormals,
    ClosedMesh,
    EmptyModel,
    EmptyVisibleModel,
    FourPoints,
    FourMarkers,
    ScatteredPoints,
    SensorIndicesAsFloats,
    SensorIndicesWithTwoComponents,
    SensorIndicesTooFew,
    SensorPosesOfTwelve,
    SensorPosesAsFloats,
    SensorIndexPastThePoses,
    SensorIndexNegative,
    SensorNormalsTooFew,
    NoActiveModel,
    LockedActiveModel,
    HiddenScan,
    ScanWithoutSensorIndices,
    ScanWithoutSensorPoses,
    NoVisibleModel,
    FourVisibleModels,
    HiddenActiveAmongTwo,
    HiddenModelWithMarkers,
    Scan,
    Fan,
    Grid,
};

class Runs : public Fixture
{
protected:
    // A closed mesh with float normals, a selection of point 0, markers on a plane and
    // the scanner data of one record seen from (0, 0, 10).
    int scan(bool indices = true, bool poses = true)
    {
        vtkSmartPointer<vtkPolyData> shape = ShapeTest::bumpyShape(10);
        if (indices)
        {
            vtkNew<vtkIdTypeArray> ctw;
            ctw->SetName("ctw_indices");
            ctw->SetNumberOfTuples(shape->GetNumberOfPoints());
            ctw->FillValue(0);
            shape->GetPointData()->AddArray(ctw);
        }
        kept.push_back(shape);
        TVDPolyDataGroupElement e = ShapeTest::model("scan", shape);
        vtkNew<vtkDoubleArray> ctw;
        ctw->SetNumberOfComponents(16);
        const double pose[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 10, 0, 0, 0, 1};
        ctw->InsertNextTuple(pose);
        if (poses)
            e.dataArrays.insert("model_ctw", ctw);
        const int id = doc.addPdge(e);
        doc.setActivePdge(id);
        doc.setPdgeModelSelection(id, pointSelection({0}));
        setMarkers(id, grid(3, 3, 0.6, 0.8));
        return id;
    }

    // The scan with one of its named arrays swapped for a damaged one.
    void damagedScan(vtkAbstractArray* indices, vtkDataArray* poses)
    {
        const int id = scan();
        vtkPolyData* pd = doc.getPdgeModelPolyData(id);
        if (indices)
        {
            indices->SetName("ctw_indices");
            pd->GetPointData()->AddArray(indices);
        }
        if (poses)
        {
            TVDPolyDataGroupElement e = *doc.getPdge(id);
            e.dataArrays.insert("model_ctw", poses);
            doc.setPdge(e);
        }
    }

    template <typename T> vtkSmartPointer<T> array(int components, vtkIdType tuples, double value)
    {
        auto a = vtkSmartPointer<T>::New();
        a->SetNumberOfComponents(components);
        a->SetNumberOfTuples(tuples);
        a->Fill(value);
        return a;
    }

    vtkIdType scanPoints() { return ShapeTest::bumpyShape(10)->GetNumberOfPoints(); }

    void build(Scene scene)
    {
        switch (scene)
        {
        case Scene::CloudWithoutNormals:
            add(grid(3, 3, 1, 1));
            break;
        case Scene::MeshWithoutNormals:
        {
            vtkSmartPointer<vtkPolyData> mesh = ShapeTest::bumpyShape(8);
            mesh->GetPointData()->Initialize();
            add(mesh);
            break;
        }
        case Scene::ShortNormals:
            add(cloud({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}));
            break;
        case Scene::ClosedMesh:
            add(ShapeTest::bumpyShape(8));
            break;
        case Scene::EmptyModel:
            add(cloud({}));
            break;
        case Scene::EmptyVisibleModel:
            add(cloud({}));
            break;
        case Scene::FourPoints:
            add(grid(2, 2, 1, 1));
            break;
        case Scene::FourMarkers:
            setMarkers(add(grid(5, 5, 4, 4)), grid(2, 2, 1, 1));
            break;
        case Scene::ScatteredPoints:
        {
            std::mt19937 random(3);
            std::uniform_real_distribution<double> coordinate(0.0, 10.0);
            std::vector<Vec3> points;
            for (int i = 0; i < 8; ++i)
                points.push_back({coordinate(random), coordinate(random), coordinate(random)});
            add(cloud(points));
            break;
        }
        case Scene::SensorIndicesAsFloats:
            damagedScan(array<vtkFloatArray>(1, scanPoints(), 0), nullptr);
            break;
        case Scene::SensorIndicesWithTwoComponents:
            damagedScan(array<vtkIdTypeArray>(2, scanPoints(), 0), nullptr);
            break;
        case Scene::SensorIndicesTooFew:
            damagedScan(array<vtkIdTypeArray>(1, scanPoints() - 1, 0), nullptr);
            break;
        case Scene::SensorPosesOfTwelve:
            damagedScan(nullptr, array<vtkDoubleArray>(12, 1, 0));
            break;
        case Scene::SensorPosesAsFloats:
            damagedScan(nullptr, array<vtkFloatArray>(16, 1, 0));
            break;
        case Scene::SensorIndexPastThePoses:
            damagedScan(array<vtkIdTypeArray>(1, scanPoints(), 1), nullptr);
            break;
        case Scene::SensorIndexNegative:
            damagedScan(array<vtkIdTypeArray>(1, scanPoints(), -1), nullptr);
            break;
        case Scene::SensorNormalsTooFew:
        {
            const int id = scan();
            vtkSmartPointer<vtkFloatArray> normals = array<vtkFloatArray>(3, scanPoints() - 1, 0);
            normals->SetName("Normals");
            doc.getPdgeModelPolyData(id)->GetPointData()->SetNormals(normals);
            break;
        }
        case Scene::NoActiveModel:
            add(grid(3, 3, 1, 1), "scan", false);
            break;
        case Scene::LockedActiveModel:
            doc.setPdgeLockFlag(scan(), true);
            break;
        case Scene::HiddenScan:
            doc.setPdgeVisibility(scan(), false);
            break;
        case Scene::ScanWithoutSensorIndices:
            scan(false, true);
            break;
        case Scene::ScanWithoutSensorPoses:
            scan(true, false);
            break;
        case Scene::NoVisibleModel:
            doc.setPdgeVisibility(add(grid(3, 3, 1, 1)), false);
            break;
        case Scene::FourVisibleModels:
            for (int i = 0; i < 4; ++i)
                add(grid(2, 2, 1, 1), "m");
            break;
        case Scene::HiddenActiveAmongTwo:
            add(grid(2, 2, 1, 1), "a", false);
            add(grid(2, 2, 1, 1), "b", false);
            doc.setPdgeVisibility(add(grid(2, 2, 1, 1)), false);
            break;
        case Scene::HiddenModelWithMarkers:
        {
            const int id = add(grid(3, 3, 1, 1));
            setMarkers(id, grid(2, 2, 1, 1));
            doc.setPdgeVisibility(id, false);
            break;
        }
        case Scene::Scan:
            scan();
            break;
        case Scene::Fan:
            doc.setPdgeModelSelection(add(nonManifoldFan()), pointSelection({0}));
            break;
        case Scene::Grid:
        {
            const int id = add(grid(7, 9, 6, 8));
            setMarkers(id, grid(3, 3, 0.6, 0.8));
            doc.setPdgeModelSelection(id, pointSelection({0}));
            break;
        }
        }
    }
};

struct NoResultCase
{
    const char* name;
    const char* classId;
    Scene scene;
    const char* warning; // in a Qt warning, or when null...
    const char* printed; // ...on the standard output
};

void PrintTo(const NoResultCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoResult : public Runs, public testing::WithParamInterface<NoResultCase>
{
};

TEST_P(NoResult, WarnsAndLeavesTheDocumentAlone)
{
    const NoResultCase& c = GetParam();
    build(c.scene);
    const auto before = fingerprint(doc);

    const RunRecord record = run(c.classId, true);

    EXPECT_TRUE(record.boxes.isEmpty());
    EXPECT_EQ(fingerprint(doc), before);
    if (c.warning)
        EXPECT_TRUE(record.warned(c.warning)) << record.warnings.join("\n").toStdString();
    if (c.printed)
        EXPECT_NE(record.out.find(c.printed), std::string::npos) << record.out;
}

const char* const failed = "failed, no result.";
const char* const noPoints = "the result has no points, no result.";
const char* const noPlane = "no plane found, no result.";

INSTANTIATE_TEST_SUITE_P(
    Runs, NoResult,
    testing::Values(
        NoResultCase{"FlipWithoutNormals", "TPointNormalFlip", Scene::CloudWithoutNormals, nullptr,
                     "Normal이 존재하지 않습니다.\n"},
        NoResultCase{"FlipBothWithoutNormals", "TVelaFlipNormals", Scene::CloudWithoutNormals,
                     nullptr, "Normal이 존재하지 않습니다.\n"},
        NoResultCase{"FlipWithShortNormals", "TPointNormalFlip", Scene::ShortNormals, failed,
                     nullptr},
        NoResultCase{"FaceFlipWithoutNormals", "TVelaFlipFaceNormalConsistentWithPointNormalFilter",
                     Scene::MeshWithoutNormals, failed, nullptr},
        NoResultCase{"OrientationWithShortNormals", "TPointNormalOrientation", Scene::ShortNormals,
                     failed, nullptr},
        NoResultCase{"NonManifoldOnAClosedMesh", "TRenderNonManifoldFaceFilter", Scene::ClosedMesh,
                     nullptr, "non-manifold edge doesn't exist.\n"},
        NoResultCase{"NonManifoldOnACloud", "TRenderNonManifoldFaceFilter",
                     Scene::CloudWithoutNormals, failed, nullptr},
        NoResultCase{"HoleFillingOnACloud", "TVtkHoleFillingFilter", Scene::CloudWithoutNormals,
                     noPoints, nullptr},
        NoResultCase{"SensorIndicesAsFloats", "TVelaCorrectPointNormalOrientationFilter",
                     Scene::SensorIndicesAsFloats, "\"ctw_indices\"", nullptr},
        NoResultCase{"SensorIndicesWithTwoComponents", "TVelaCorrectPointNormalOrientationFilter",
                     Scene::SensorIndicesWithTwoComponents, "\"ctw_indices\"", nullptr},
        NoResultCase{"SensorIndicesTooFew", "TVelaCorrectPointNormalOrientationFilter",
                     Scene::SensorIndicesTooFew, "\"ctw_indices\"", nullptr},
        NoResultCase{"SensorPosesOfTwelve", "TVelaCorrectPointNormalOrientationFilter",
                     Scene::SensorPosesOfTwelve, "\"model_ctw\"", nullptr},
        NoResultCase{"SensorPosesAsFloats", "TVelaCorrectPointNormalOrientationFilter",
                     Scene::SensorPosesAsFloats, "\"model_ctw\"", nullptr},
        NoResultCase{"SensorIndexPastThePoses", "TVelaCorrectPointNormalOrientationFilter",
                     Scene::SensorIndexPastThePoses, "names the scan record 1 of 1", nullptr},
        NoResultCase{"SensorIndexNegative", "TVelaCorrectPointNormalOrientationFilter",
                     Scene::SensorIndexNegative, "names the scan record -1 of 1", nullptr},
        NoResultCase{"SensorNormalsTooFew", "TVelaCorrectPointNormalOrientationFilter",
                     Scene::SensorNormalsTooFew, "point normals", nullptr},
        NoResultCase{"PlaneOfFourPoints", "TVelaFindPlaneFilter", Scene::FourPoints, noPlane,
                     nullptr},
        NoResultCase{"PlaneOfFourMarkers", "TVelaMarkerFindPlaneFilter", Scene::FourMarkers,
                     noPlane, nullptr},
        NoResultCase{"PlaneOfScatteredPoints", "TVelaFindPlaneFilter", Scene::ScatteredPoints,
                     noPlane, nullptr},
        NoResultCase{"MergeOfNothing", "TVelaWeightedPointMergeFilter", Scene::EmptyModel, noPoints,
                     nullptr},
        NoResultCase{"ExtractionOfNothing", "TExtractPointCloudFilter", Scene::EmptyModel, noPoints,
                     nullptr},
        NoResultCase{"ProjectionOfNothing", "TProjectPointsToPlaneFilter", Scene::EmptyModel,
                     noPoints, nullptr},
        NoResultCase{"AppendOfNothing", "TAppendPolyDataFilter", Scene::EmptyVisibleModel, noPoints,
                     nullptr}),
    [](const testing::TestParamInfo<NoResultCase>& info) { return info.param.name; });

struct RefusalCase
{
    const char* name;
    const char* classId;
    Scene scene;
    const char* title;
    const char* text;
    QMessageBox::Icon icon;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class Refusal : public Runs, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(Refusal, ShowsItsBoxAndLeavesTheDocumentAlone)
{
    const RefusalCase& c = GetParam();
    build(c.scene);
    const auto before = fingerprint(doc);

    const RunRecord record = run(c.classId);

    ASSERT_EQ(record.boxes.size(), 1);
    EXPECT_EQ(record.boxes[0].className, "QMessageBox");
    EXPECT_EQ(record.boxes[0].title, c.title);
    EXPECT_EQ(record.boxes[0].text, c.text);
    EXPECT_EQ(record.boxes[0].icon, c.icon);
    EXPECT_EQ(fingerprint(doc), before);
}

constexpr QMessageBox::Icon warning = QMessageBox::Warning;
const char* const correction = "VelaCorrectPointNormalOrientationFilter";

INSTANTIATE_TEST_SUITE_P(
    Runs, Refusal,
    testing::Values(
        RefusalCase{"FlipWithoutActiveModel", "TPointNormalFlip", Scene::NoActiveModel,
                    "Flip Point Normals Filter", "No unlocked active model.", warning},
        RefusalCase{"HolesOnALockedModel", "TVtkHoleFillingFilter", Scene::LockedActiveModel,
                    "Mesh Hole Filling Filter", "No unlocked active model.", warning},
        RefusalCase{"OrientationWithoutNormals", "TPointNormalOrientation",
                    Scene::CloudWithoutNormals, "Consistent Point Normal Orientation Filter",
                    "Active polygonal mesh has no normals for points. Calculate point normals "
                    "first.",
                    QMessageBox::Information},
        RefusalCase{"CorrectionHidden", "TVelaCorrectPointNormalOrientationFilter",
                    Scene::HiddenScan, correction, "The active model is not visible.", warning},
        RefusalCase{"CorrectionWithoutNormals", "TVelaCorrectPointNormalOrientationFilter",
                    Scene::CloudWithoutNormals, correction, "No point normals.", warning},
        RefusalCase{"CorrectionWithoutIndices", "TVelaCorrectPointNormalOrientationFilter",
                    Scene::ScanWithoutSensorIndices, correction, "No sensor position information.",
                    warning},
        RefusalCase{"CorrectionWithoutPoses", "TVelaCorrectPointNormalOrientationFilter",
                    Scene::ScanWithoutSensorPoses, correction, "No sensor position coordinates.",
                    warning},
        RefusalCase{"ExtractionHidden", "TExtractPointCloudFilter", Scene::HiddenScan,
                    "ExtractPointCloudFilter", "The active model is not visible.", warning},
        RefusalCase{"PlaneHidden", "TVelaFindPlaneFilter", Scene::HiddenScan, "FindPlaneFilter",
                    "The active model is not visible.", warning},
        RefusalCase{"MergeHidden", "TVelaWeightedPointMergeFilter", Scene::HiddenScan,
                    "VelaWeightedPointMergeFilter", "The active model is not visible.", warning},
        RefusalCase{"AppendWithoutVisibleModels", "TAppendPolyDataFilter", Scene::NoVisibleModel,
                    "AppendPolyDataFilter", "Too few or too many visible models.", warning},
        RefusalCase{"SampleWithFourVisible", "TSampleFilter", Scene::FourVisibleModels,
                    "Parameter Setting Sample Filter", "Too few or too many visible models.",
                    warning},
        RefusalCase{"SampleWithHiddenActive", "TSampleFilter", Scene::HiddenActiveAmongTwo,
                    "Parameter Setting Sample Filter", "The active model is not visible.", warning},
        RefusalCase{"MarkerPlaneWithoutMarkers", "TVelaMarkerFindPlaneFilter",
                    Scene::CloudWithoutNormals, "FindPlaneFilter",
                    "The active model has no marker.", warning},
        RefusalCase{"MarkerPlaneHidden", "TVelaMarkerFindPlaneFilter",
                    Scene::HiddenModelWithMarkers, "FindPlaneFilter",
                    "The active model is not visible.", warning},
        RefusalCase{"MarkerMergeWithoutMarkers", "TVelaMarkerWeightedPointMergeFilter",
                    Scene::CloudWithoutNormals, "VelaMarkerWeightedPointMergeFilter",
                    "The active model has no marker.", warning},
        RefusalCase{"ProjectionWithoutActiveModel", "TProjectPointsToPlaneFilter",
                    Scene::NoActiveModel, "ProjectPointsToXZPlane", "No unlocked active model.",
                    warning}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

struct ReplacingCase
{
    const char* classId;
    Scene scene;
    bool newSelection; // the result selects something of its own
    bool sharesModel;  // only the markers are new
};

void PrintTo(const ReplacingCase& c, std::ostream* os)
{
    *os << c.classId;
}

class Replacing : public Runs, public testing::WithParamInterface<ReplacingCase>
{
};

TEST_P(Replacing, KeepsIdAndNameAndOneUndoRestores)
{
    const ReplacingCase& c = GetParam();
    build(c.scene);
    const int id = doc.getActivePdgeObjId();
    vtkPolyData* model = doc.getPdgeModelPolyData(id);
    vtkSelection* selection = doc.getPdgeModelSelection(id);
    vtkPolyData* markers = doc.getPdgeMarkerPolyData(id);
    ASSERT_TRUE(selection);
    const auto before = fingerprint(doc);

    const RunRecord record = run(c.classId, true);

    EXPECT_TRUE(record.boxes.isEmpty());
    ASSERT_EQ(doc.getNumOfPdges(), 1);
    EXPECT_EQ(doc.getPdgeObjId(0), id);
    EXPECT_EQ(doc.getPdgeName(id), "scan");
    if (c.sharesModel)
    {
        EXPECT_EQ(doc.getPdgeModelPolyData(id), model);
        EXPECT_EQ(doc.getPdgeModelSelection(id), selection);
        EXPECT_NE(doc.getPdgeMarkerPolyData(id), markers);
    }
    else
    {
        EXPECT_NE(doc.getPdgeModelPolyData(id), model);
        EXPECT_EQ(doc.getPdgeModelSelection(id) != nullptr, c.newSelection);
        EXPECT_NE(doc.getPdgeModelSelection(id), selection);
    }

    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(fingerprint(doc), before);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Replacing,
    testing::Values(ReplacingCase{"TPointNormalFlip", Scene::Scan, false, false},
                    ReplacingCase{"TPointNormalOrientation", Scene::Scan, false, false},
                    ReplacingCase{"TVelaFlipFaceNormalConsistentWithPointNormalFilter", Scene::Scan,
                                  false, false},
                    ReplacingCase{"TVelaFlipNormals", Scene::Scan, false, false},
                    ReplacingCase{"TVelaCorrectPointNormalOrientationFilter", Scene::Scan, false,
                                  false},
                    ReplacingCase{"TRenderNonManifoldFaceFilter", Scene::Fan, true, false},
                    ReplacingCase{"TVtkHoleFillingFilter", Scene::Scan, false, false},
                    ReplacingCase{"TExtractPointCloudFilter", Scene::Scan, false, false},
                    ReplacingCase{"TVelaFindPlaneFilter", Scene::Grid, false, false},
                    ReplacingCase{"TVelaMarkerFindPlaneFilter", Scene::Grid, false, false},
                    ReplacingCase{"TVelaWeightedPointMergeFilter", Scene::Scan, false, false},
                    ReplacingCase{"TVelaMarkerWeightedPointMergeFilter", Scene::Grid, false, true},
                    ReplacingCase{"TProjectPointsToPlaneFilter", Scene::Scan, false, false}),
    [](const testing::TestParamInfo<ReplacingCase>& info) { return info.param.classId; });

// The sample filter needs two visible models; it hands back a copy of the active one.
TEST_F(Runs, SampleReplacingKeepsIdAndName)
{
    add(grid(2, 2, 1, 1), "other", false);
    const int id = scan();
    vtkPolyData* model = doc.getPdgeModelPolyData(id);
    run("TSampleFilter", true);
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeObjId(1), id);
    EXPECT_EQ(doc.getPdgeName(id), "scan");
    EXPECT_NE(doc.getPdgeModelPolyData(id), model);
    EXPECT_FALSE(doc.getPdgeModelSelection(id));
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getPdgeModelPolyData(id), model);
    EXPECT_TRUE(doc.getPdgeModelSelection(id));
}
} // namespace

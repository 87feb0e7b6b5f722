// The composites' chains, run beside the recording toolkit (bin/workflow_tests):
// which steps run, in which order, with which values and under which policy, and
// what a failing step leaves behind.
#include "FixtureBuilder.h"
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "WorkflowTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>
#include <QVariantMap>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkStringArray.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace WorkflowTest;

// The class ids of the steps the composites run. They are compared with the ids the recording
// toolkit stores for each run.
const char* const outlierId = "TPclPointOutlierRemovalFilter";
const char* const quantizeId = "TVelaQuantizePolyDataPointsFilter";
const char* const normalsId = "TPointSetNormalEstimation";
const char* const triangulateId = "TFastTriangulationMRB09Filter";
const char* const faceFlipId = "TVelaFlipFaceNormalConsistentWithPointNormalFilter";
const char* const markerMergeId = "TVelaMarkerWeightedPointMergeFilter";
const char* const correctId = "TVelaCorrectPointNormalOrientationFilter";
const char* const finderId = "TVelaMarkerFindPlaneFilter";
const char* const appendId = "TAppendPolyDataFilter";
const char* const projectionId = "TProjectPointsToPlaneFilter";
const char* const poissonId = "TPclPoissionReconstructionFilter";
const char* const floorId = "TCreateFloorPointsAndNormalFilter";
const char* const icpId = "TPclICPAlignmentFilter";
const char* const procrustesId = "TProcrustesAlignmentFilter";

// The recording toolkit keeps its runs in the application's "recordedSteps" property. Each entry
// is a map with "id", "params" and "policy". SetUp clears it before every test.
QVariantList recorded()
{
    return qApp->property("recordedSteps").toList();
}

QStringList recordedIds()
{
    QStringList ids;
    for (const QVariant& step : recorded())
        ids.append(step.toMap().value("id").toString());
    return ids;
}

// Parameters of the n-th recorded run of classId.
QVariantMap paramsOf(const QString& classId, int n = 0)
{
    // n counts down on every run of classId, and n-- == 0 holds at the n-th one, counting from 0.
    // For n=1, the first match tests 1==0 and leaves n at 0, and the second match tests 0==0 and
    // returns.
    for (const QVariant& step : recorded())
    {
        const QVariantMap map = step.toMap();
        if (map.value("id") == classId && n-- == 0)
            return map.value("params").toMap();
    }
    // Returns an empty map after the failure, so each lookup that follows gives an invalid
    // QVariant and fails its own check too.
    ADD_FAILURE() << classId.toStdString() << " did not run";
    return {};
}

// Same value and same type (a float stays a float).
void expectValue(const QVariant& actual, const QVariant& expected, const char* what)
{
    // QVariant equality alone would accept 1.0f against 1.0, so the user type is checked first.
    EXPECT_EQ(actual.userType(), expected.userType()) << what;
    EXPECT_EQ(actual, expected) << what;
}

QStringList tags(vtkPolyData* pd)
{
    QStringList list;
    // The tags are the field-data string array "RecordedSteps". A null polydata or a missing array
    // gives an empty list.
    auto* array =
        pd ? vtkStringArray::SafeDownCast(pd->GetFieldData()->GetAbstractArray("RecordedSteps"))
           : nullptr;
    for (vtkIdType i = 0; array && i < array->GetNumberOfValues(); ++i)
        list.append(QString::fromStdString(array->GetValue(i)));
    return list;
}

// Find object takes meshes only: every three consecutive points become a triangle of
// their own, so that the mesh has many equal parts.
void joinInSmallTriangles(vtkPolyData* pd)
{
    vtkNew<vtkCellArray> polys;
    // Points left over at the end get no triangle. With 10 points the triangles are (0,1,2),
    // (3,4,5) and (6,7,8), and point 9 stays unconnected. Any earlier polys are replaced.
    for (vtkIdType i = 0; i + 2 < pd->GetNumberOfPoints(); i += 3)
    {
        const vtkIdType triangle[3] = {i, i + 1, i + 2};
        polys->InsertNextCell(3, triangle);
    }
    pd->SetPolys(polys);
}

class RecordedChains : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what the previous test recorded and any failing step it set, because both live on
        // qApp and outlive each test.
        qApp->setProperty("recordedSteps", QVariantList());
        qApp->setProperty("failingStep", QVariant());
        // Set before any run: a plane through the origin with normal +y, stored as origin then
        // normal.
        setFinderPlane(0, 0, 0, 0, 1, 0);
        cloudA = spherePoints(0, 10, 0, 5);
        // A second ball, shifted 3 along x, so that the two models differ and alignment has
        // something to do.
        cloudB = spherePoints(3, 10, 0, 5);
        joinInSmallTriangles(cloudB);
        // Three markers on y=0, shared by both models.
        markers = points({{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}});
        TVDPolyDataGroupElement a = model("a", cloudA, markers);
        a.modelSelection = fixtures.selection();
        // Model b carries scanner poses, so that find-object corrects its normals, and
        // triangles, so that it finds parts.
        vtkNew<vtkIdTypeArray> poseIndices;
        // Every point of b refers to pose 0, the single pose stored in "model_ctw".
        poseIndices->SetName("ctw_indices");
        poseIndices->SetNumberOfValues(cloudB->GetNumberOfPoints());
        poseIndices->Fill(0);
        cloudB->GetPointData()->AddArray(poseIndices);
        vtkDoubleArray* poses = fixtures.adopt(vtkDoubleArray::New());
        poses->SetNumberOfComponents(16);
        // One 4x4 identity pose, stored as 16 components per tuple.
        const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        poses->InsertNextTuple(identity);
        TVDPolyDataGroupElement b = model("b", cloudB, markers);
        b.modelSelection = fixtures.selection();
        b.dataArrays.insert("model_ctw", poses);
        idA = doc.addPdge(a);
        idB = doc.addPdge(b);
        // b is active, so it is the input the single-model composites read. a serves as the target
        // or the other merge input.
        doc.setActivePdge(idB);
        // The snapshot manager is created only after both models are in the document.
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    static void setFinderPlane(double ox, double oy, double oz, double nx, double ny, double nz)
    {
        qApp->setProperty("finderPlane", QVariantList{ox, oy, oz, nx, ny, nz});
    }

    // Reads the document, sets the policy and runs, without applying the results.
    std::unique_ptr<TVelaFilter> run(const char* classId, TVFOutputPolicy policy = TVF_ADDING)
    {
        std::unique_ptr<TVelaFilter> filter = createFilter(classId);
        // A failed read from the document is reported, but the filter still executes, so the test
        // also sees what the run did.
        EXPECT_TRUE(filter && filter->updateParamsFromEnv(&doc)) << classId;
        if (filter)
        {
            filter->setOutputPolicy(policy);
            // Only execute is called. The results stay in the filter and the document is not
            // changed.
            filter->execute(&doc);
        }
        return filter;
    }

    FixtureBuilder fixtures;
    TVelaDocument doc;
    vtkSmartPointer<vtkPolyData> cloudA;
    vtkSmartPointer<vtkPolyData> cloudB;
    vtkSmartPointer<vtkPolyData> markers;
    // Zero until SetUp stores the ids the document assigned.
    int idA = 0;
    int idB = 0;
};

TEST_F(RecordedChains, TheRecordingToolkitOffersEveryStep)
{
    // Compared with an empty list, so a failure names every step that is missing.
    EXPECT_EQ(missingClassIds({outlierId, quantizeId, normalsId, triangulateId, faceFlipId,
                               markerMergeId, correctId, finderId, appendId, projectionId,
                               poissonId, floorId, icpId, procrustesId}),
              QStringList());
}

TEST_F(RecordedChains, DeletingAnUnrunCompositeDeletesItsSteps)
{
    for (const char* classId :
         {"TAutoRefinementCompositeFilter", "TAlignmentCompositeFilter",
          "TInitialAlignmentCompositeFilter", "TVelaMergeAndTransformByBottomPlaneFilter"})
    {
        std::unique_ptr<TVelaFilter> filter = createFilter(classId);
        // QPointer turns null once its QObject is destroyed. Destroying the composite must
        // therefore null every step it owns as a child.
        QList<QPointer<QObject>> steps;
        for (QObject* child : filter->findChildren<TVelaFilter*>())
            steps.append(child);
        EXPECT_FALSE(steps.isEmpty()) << classId;
        filter.reset();
        for (const QPointer<QObject>& step : steps)
            EXPECT_TRUE(step.isNull()) << classId;
    }
}

// One voxel size and what it must lead to. The rows give a search radius of max(3, 3*voxel) and a
// marker tolerance of max(2.5, 2.5*voxel); for example, voxel 2.0 gives 6.0 and 5.0. A voxel just
// below 1e-6 skips quantizing, while 1e-6 itself quantizes.
struct VoxelRow
{
    double voxel;
    bool quantizes;
    double searchRadius;
    double markerTolerance;
};

class RefinementVoxelSize : public RecordedChains, public ::testing::WithParamInterface<VoxelRow>
{
};

TEST_P(RefinementVoxelSize, SetsEveryStepFromTheVoxelSize)
{
    const VoxelRow row = GetParam();
    std::unique_ptr<TVelaFilter> filter = createFilter("TAutoRefinementCompositeFilter");
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    // Set after reading the document, so the read cannot overwrite it.
    filter->getParam("VoxelSize")->setParamValDouble(row.voxel);
    filter->execute(&doc);
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);

    QStringList expected = {outlierId};
    if (row.quantizes)
        expected << quantizeId;
    // Find-object corrects the largest and the second largest part of the mesh.
    expected << outlierId << normalsId << triangulateId << correctId << correctId << faceFlipId
             << markerMergeId;
    EXPECT_EQ(recordedIds(), expected);

    // The keys are matched exactly, trailing space included.
    const QVariantMap first = paramsOf(outlierId, 0);
    expectValue(first["Neighbor Size "], 40, "outlier A neighbours");
    expectValue(first["Standard Deviation Threshold "], 1.0, "outlier A threshold");
    // The first outlier pass works on b, the active model.
    EXPECT_EQ(first["InputPolyData"].toMap()["objId"], idB);
    const QVariantMap second = paramsOf(outlierId, 1);
    expectValue(second["Neighbor Size "], 200, "outlier B neighbours");
    expectValue(second["Standard Deviation Threshold "], 1.0, "outlier B threshold");
    // Outlier B works on what quantize gave, or on outlier A's output.
    QStringList fedBy = {outlierId};
    if (row.quantizes)
    {
        fedBy << quantizeId;
        const QVariantMap quantize = paramsOf(quantizeId);
        for (const char* key : {"QFactorX", "QFactorY", "QFactorZ"})
            expectValue(quantize[key], row.voxel, key);
    }
    // The input's tags list the steps that produced it, which shows which output fed the second
    // pass.
    EXPECT_EQ(second["InputPolyData"].toMap()["tags"].toStringList(), fedBy);
    const QVariantMap normals = paramsOf(normalsId);
    expectValue(normals["Set the Mode to Estimate the Plane"], 0, "normal mode");
    expectValue(normals["Insert Neighbor Points Number"], 40, "normal neighbours");
    const QVariantMap triangulate = paramsOf(triangulateId);
    expectValue(triangulate["SearchRadius"], row.searchRadius, "search radius");
    expectValue(triangulate["NormalConsistency"], false, "normal consistency");
    expectValue(paramsOf(markerMergeId)["Tolerance"], row.markerTolerance, "marker tolerance");
    // The refined model carries no selection.
    EXPECT_FALSE(filter->getOutputResult(0)->getParamValPdge().modelSelection);
}

INSTANTIATE_TEST_SUITE_P(Table, RefinementVoxelSize,
                         ::testing::Values(VoxelRow{0.0, false, 3.0, 2.5},
                                           VoxelRow{9.999999974752427e-7, false, 3.0, 2.5},
                                           VoxelRow{1e-6, true, 3.0, 2.5},
                                           VoxelRow{0.5, true, 3.0, 2.5},
                                           VoxelRow{2.0, true, 6.0, 5.0},
                                           VoxelRow{4.0, true, 12.0, 10.0}));

// An empty marker set is no marker set: the face-flip result is the output.
TEST_F(RecordedChains, RefinementMergesMarkersOnlyWhenThereAreMarkerPoints)
{
    // Both an empty marker polydata and no marker polydata at all must skip the marker merge.
    vtkNew<vtkPolyData> noMarkers;
    for (vtkPolyData* m :
         {static_cast<vtkPolyData*>(noMarkers), static_cast<vtkPolyData*>(nullptr)})
    {
        // Recording is cleared before each pass, so last() refers to this pass only.
        qApp->setProperty("recordedSteps", QVariantList());
        doc.setPdgeMarkerPolyData(idB, m);
        std::unique_ptr<TVelaFilter> filter = run("TAutoRefinementCompositeFilter");
        ASSERT_EQ(filter->getNumOfOutputResults(), 1);
        EXPECT_EQ(recordedIds().last(), faceFlipId);
        EXPECT_EQ(tags(filter->getOutputResult(0)->getParamValPdge().modelPolyData).last(),
                  faceFlipId);
    }
}

// The rows give a marker tolerance of max(3, 3*accuracy) and an inlier threshold of max(2,
// 2*accuracy). For example, 2.5 gives 7.5 and 5.0, while 0.5 stays at 3.0 and 2.0.
struct AccuracyRow
{
    double accuracy;
    double tolerance;
    double threshold;
};

class MergeAccuracy : public RecordedChains, public ::testing::WithParamInterface<AccuracyRow>
{
};

TEST_P(MergeAccuracy, SetsTheMarkerMergeAndThePlaneFinder)
{
    const AccuracyRow row = GetParam();
    std::unique_ptr<TVelaFilter> filter = createFilter("TVelaMergeAndTransformByBottomPlaneFilter");
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    filter->getParam("Accuracy")->setParamValDouble(row.accuracy);
    filter->execute(&doc);
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);
    // The two models are appended, then their markers merged, and only then is the plane searched.
    EXPECT_EQ(recordedIds(), QStringList({appendId, markerMergeId, finderId}));
    const QVariantList list = paramsOf(appendId)["PolyDataList"].toList();
    ASSERT_EQ(list.size(), 2);
    // The append list follows document order, a before b, even though b is the active model.
    EXPECT_EQ(list[0].toMap()["objId"], idA);
    EXPECT_EQ(list[1].toMap()["objId"], idB);
    expectValue(paramsOf(markerMergeId)["Tolerance"], row.tolerance, "tolerance");
    const QVariantMap finder = paramsOf(finderId);
    expectValue(finder["InlierThreshold"], row.threshold, "inlier threshold");
    expectValue(finder["MinimumInlierPoints"], 7, "minimum inliers");
    expectValue(finder["FindMultiplePlanes"], false, "multiple planes");
    expectValue(finder["InlierShareRatio"], 0.9, "share ratio");
    // The finder works on what the append and marker-merge steps produced.
    EXPECT_EQ(finder["InputPolyData"].toMap()["tags"].toStringList(),
              QStringList({appendId, markerMergeId}));
}

INSTANTIATE_TEST_SUITE_P(Table, MergeAccuracy,
                         ::testing::Values(AccuracyRow{1.0, 3.0, 2.0}, AccuracyRow{2.5, 7.5, 5.0},
                                           AccuracyRow{0.5, 3.0, 2.0}));

TEST_F(RecordedChains, MergeWithoutMarkersIsAddedUntransformedAlsoUnderReplacing)
{
    // With no markers on either model, only the append step may run.
    doc.setPdgeMarkerPolyData(idA, nullptr);
    doc.setPdgeMarkerPolyData(idB, nullptr);
    VTKUtil::runFilter("TVelaMergeAndTransformByBottomPlaneFilter", &doc, false, nullptr, true);
    EXPECT_EQ(recordedIds(), QStringList({appendId}));
    // The merged model is added as a third model, and both originals keep their own polydata
    // objects.
    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_EQ(doc.getPdgeModelPolyData(idA), cloudA.Get());
    EXPECT_EQ(doc.getPdgeModelPolyData(idB), cloudB.Get());
    const int merged = doc.getPdgeObjId(2);
    EXPECT_EQ(tags(doc.getPdgeModelPolyData(merged)), QStringList({appendId}));
    EXPECT_FALSE(doc.getPdgeModelSelection(merged));
}

TEST_F(RecordedChains, AlignmentFeedsTheFinePassWithTheCoarseOne)
{
    std::unique_ptr<TVelaFilter> filter = run("TAlignmentCompositeFilter", TVF_REPLACING);
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);
    // Two ICP passes, a coarse one and then a fine one.
    EXPECT_EQ(recordedIds(), QStringList({icpId, icpId}));
    for (int pass : {0, 1})
    {
        const QVariantMap icp = paramsOf(icpId, pass);
        // Only the leaf size differs between the passes: 8 for the coarse one, 1 for the fine one.
        // Every other setting is the same.
        expectValue(icp["LeafSize"], pass == 0 ? 8.0 : 1.0, "leaf size");
        expectValue(icp["MaximumIterations"], 300, "iterations");
        expectValue(icp["MaxCorrespondenceDistance"], 4.0, "distance");
        expectValue(icp["MaximumSamples"], 200, "samples");
        EXPECT_EQ(icp["InputPolyData"].toMap()["objId"], idB);
        EXPECT_EQ(icp["Target"].toMap()["objId"], idA);
        // The fine pass takes the coarse pass's output, tagged once by the ICP, while the coarse
        // pass starts from b untouched.
        EXPECT_EQ(icp["InputPolyData"].toMap()["tags"].toStringList(),
                  pass == 0 ? QStringList() : QStringList({icpId}));
    }
    const TVDPolyDataGroupElement out = filter->getOutputResult(0)->getParamValPdge();
    // Under replacing, the result keeps b's object id.
    EXPECT_EQ(out.objId, idB);
    EXPECT_EQ(tags(out.modelPolyData), QStringList({icpId, icpId}));
}

TEST_F(RecordedChains, InitialAlignmentMirrorsTheStepsAndRunsProcrustesOnly)
{
    std::unique_ptr<TVelaFilter> filter = createFilter("TInitialAlignmentCompositeFilter");
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    QList<TVelaParameter*>* params = filter->getParamSet();
    // Row 0 is the active model b and row 1 the other model a.
    EXPECT_EQ(params->at(0)->getParamValPdge().objId, idB);
    EXPECT_EQ(params->at(1)->getParamValPdge().objId, idA);
    expectValue(params->at(2)->getParamVal(), false, "start from centroid");
    expectValue(params->at(3)->getParamVal(), 6, "transformation mode");
    // The transformation mode row offers no combo items, only the value 6.
    EXPECT_TRUE(params->at(3)->getRepValIntComboBoxItemList().isEmpty());
    expectValue(params->at(4)->getParamVal(), 4.0, "leaf size");
    EXPECT_DOUBLE_EQ(params->at(4)->getRepValDoubleLineEdit().min, 0.001);
    expectValue(params->at(5)->getParamVal(), 300, "iterations");
    EXPECT_EQ(params->at(5)->getRepValIntLineEdit().max, 10000);
    expectValue(params->at(6)->getParamVal(), 8.0, "distance");
    // The ICP's int sample count in the double row, with double bounds.
    expectValue(params->at(7)->getParamVal(), 200.0, "outlier threshold");
    EXPECT_DOUBLE_EQ(params->at(7)->getRepValDoubleLineEdit().min, 100.0);
    EXPECT_DOUBLE_EQ(params->at(7)->getRepValDoubleLineEdit().max, 1000000.0);

    bool okEnabled = false;
    ModalAutoCloser closer(ModalAutoCloser::Reject);
    closer.setBeforeClose(
        [&okEnabled](QDialog* dialog)
        {
            auto* box = dialog->findChild<QDialogButtonBox*>();
            okEnabled = box && box->button(QDialogButtonBox::Ok)->isEnabled();
        });
    // Rejecting the dialog makes showParamSettingDialog return false. Exactly one dialog must have
    // been shown, with Ok enabled.
    EXPECT_FALSE(filter->showParamSettingDialog(&doc, nullptr));
    ASSERT_EQ(closer.count(), 1);
    EXPECT_TRUE(okEnabled);

    // Start-from-centroid is switched on, so the run must pass that change through to Procrustes.
    params->at(2)->setParamValBool(true);
    filter->setOutputPolicy(TVF_ADDING);
    filter->execute(&doc);
    // The ICP rows are declared, but only the Procrustes step runs.
    EXPECT_EQ(recordedIds(), QStringList({procrustesId}));
    const QVariantMap procrustes = paramsOf(procrustesId);
    EXPECT_EQ(procrustes["InputPolyData"].toMap()["objId"], idB);
    EXPECT_EQ(procrustes["Target"].toMap()["objId"], idA);
    expectValue(procrustes["StartFromCentroid"], true, "start from centroid");
    expectValue(procrustes["TransformationMode"], 6, "mode");
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);
}

TEST_F(RecordedChains, InitialAlignmentRefusesWhenProcrustesRefuses)
{
    // With a's selection removed, reading the document must fail and show one message with this
    // text.
    doc.setPdgeModelSelection(idA, nullptr);
    ModalAutoCloser closer;
    std::unique_ptr<TVelaFilter> filter = createFilter("TInitialAlignmentCompositeFilter");
    EXPECT_FALSE(filter->updateParamsFromEnv(&doc));
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].text, "Some visible models have no selection.");
}

// The fixed Poisson settings shared by both reconstructions. expectValue also requires the float
// rows to stay float. Only the samples per node varies.
void expectPoissonSettings(const QVariantMap& poisson, float smoothness)
{
    expectValue(poisson["Tree Depth"], 10, "depth");
    expectValue(poisson["Solver Divide"], 6, "solver divide");
    expectValue(poisson["Iso Divide"], 6, "iso divide");
    expectValue(poisson["Point Weight"], 1.5f, "point weight");
    expectValue(poisson["Scale"], 1.25f, "scale");
    expectValue(poisson["Sample Per Node"], smoothness, "samples per node");
    expectValue(poisson["Set Manifold"], true, "manifold");
}

TEST_F(RecordedChains, PackingQuantizesThenReconstructsOnTheInputModel)
{
    std::unique_ptr<TVelaFilter> filter = createFilter("TPackingReconstuction");
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    // Voxel 2 must reach all three quantize factors.
    filter->getParam("VoxelSize")->setParamValDouble(2.0);
    filter->getParam("Smoothness")->setParamValFloat(5.0f);
    // Under replacing, the result must keep b's id, name and marker polydata object.
    filter->setOutputPolicy(TVF_REPLACING);
    filter->execute(&doc);
    EXPECT_EQ(recordedIds(), QStringList({quantizeId, poissonId}));
    for (const char* key : {"QFactorX", "QFactorY", "QFactorZ"})
        expectValue(paramsOf(quantizeId)[key], 2.0, key);
    expectPoissonSettings(paramsOf(poissonId), 5.0f);
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);
    const TVDPolyDataGroupElement out = filter->getOutputResult(0)->getParamValPdge();
    EXPECT_EQ(out.objId, idB);
    EXPECT_EQ(out.name, "b");
    EXPECT_EQ(out.markerPolyData, markers.Get());
    EXPECT_EQ(tags(out.modelPolyData), QStringList({quantizeId, poissonId}));
}

TEST_F(RecordedChains, FloorReconstructionAppendsTheFloorAfterTheModel)
{
    std::unique_ptr<TVelaFilter> filter = run("TReconstructPointsToMeshWithFloorFilter");
    // The floor is built first, appended after the model, and the combined cloud is quantized and
    // then reconstructed.
    EXPECT_EQ(recordedIds(), QStringList({floorId, appendId, quantizeId, poissonId}));
    const QVariantMap floor = paramsOf(floorId);
    EXPECT_EQ(floor["InputPolyData"].toMap()["objId"], idB);
    const std::pair<const char*, double> expected[] = {
        {"FloorNormalX", 0.0}, {"FloorNormalY", 1.0}, {"FloorNormalZ", 0.0},
        {"FloorOriginX", 0.0}, {"FloorOriginY", 0.0}, {"FloorOriginZ", 0.0}};
    for (const auto& [key, value] : expected)
        expectValue(floor[key], value, key);
    expectValue(floor["Resolution"], 100, "resolution");
    const QVariantList list = paramsOf(appendId)["PolyDataList"].toList();
    ASSERT_EQ(list.size(), 2);
    // The model enters the append untagged and the floor enters tagged by the floor step, so the
    // model comes first.
    EXPECT_EQ(list[0].toMap()["tags"].toStringList(), QStringList());
    EXPECT_EQ(list[1].toMap()["tags"].toStringList(), QStringList({floorId}));
    // The default voxel size, 1, reaches the quantize step.
    expectValue(paramsOf(quantizeId)["QFactorY"], 1.0, "voxel");
    EXPECT_EQ(paramsOf(quantizeId)["InputPolyData"].toMap()["tags"].toStringList(),
              QStringList({appendId}));
    // 2 is the default smoothness here, as nothing is set.
    expectPoissonSettings(paramsOf(poissonId), 2.0f);
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);
}

TEST_F(RecordedChains, FloorPointsAreProjectedToXZAndThinnedOnAThreeUnitGrid)
{
    std::unique_ptr<TVelaFilter> filter = run("TVelaCreateFloorPointsSimplyFilter");
    EXPECT_EQ(recordedIds(), QStringList({projectionId, quantizeId}));
    // The projection is expected to receive plane value 2.
    expectValue(paramsOf(projectionId)["ProjectPlane"], 2, "plane");
    const QVariantMap quantize = paramsOf(quantizeId);
    const std::pair<const char*, QVariant> expected[] = {{"ToleranceIsAbsolute", false},
                                                         {"Tolerance", 0.0},
                                                         {"AbsoluteTolerance", 1.0},
                                                         {"ConvertLinesToPoints", false},
                                                         {"ConvertPolysToLines", false},
                                                         {"ConvertStripsToPolys", false},
                                                         {"PointMerging", true},
                                                         {"QFactorX", 3.0},
                                                         {"QFactorY", 3.0},
                                                         {"QFactorZ", 3.0}};
    for (const auto& [key, value] : expected)
        expectValue(quantize[key], value, key);
    // The quantize step thins the projected points, not the original cloud.
    EXPECT_EQ(quantize["InputPolyData"].toMap()["tags"].toStringList(),
              QStringList({projectionId}));
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);
}

struct PolicyRow
{
    const char* classId;
    TVFOutputPolicy policy;
};

class EveryChain : public RecordedChains, public ::testing::WithParamInterface<PolicyRow>
{
};

// One model result, and every step (nested ones included) under the run's policy.
TEST_P(EveryChain, GivesOneModelAndRunsEveryStepUnderThePolicyOfTheRun)
{
    // Normals, "ctw_indices" and "model_ctw" make the find-object step correct.
    const PolicyRow row = GetParam();
    std::unique_ptr<TVelaFilter> filter = run(row.classId, row.policy);
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);
    EXPECT_EQ(filter->getOutputResult(0)->getParamType(), TVP_PDGE);
    EXPECT_GT(filter->getOutputResult(0)->getParamValPdge().modelPolyData->GetNumberOfPoints(), 0);
    ASSERT_FALSE(recorded().isEmpty());
    for (const QVariant& step : recorded())
        EXPECT_EQ(step.toMap()["policy"].toInt(), int(row.policy))
            << step.toMap()["id"].toString().toStdString();
    // run does not apply results, so the document keeps its two models. No run may leave a model
    // locked.
    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_FALSE(doc.getPdgeLockFlag(idA));
    EXPECT_FALSE(doc.getPdgeLockFlag(idB));
}

// The nine composites. They are used both for the policy rows and for the settings dialog test.
const char* const compositeIds[] = {"TAutoRefinementCompositeFilter",
                                    "TVelaTransformByBottomPlaneFilter",
                                    "TInitialAlignmentCompositeFilter",
                                    "TAlignmentCompositeFilter",
                                    "TPackingReconstuction",
                                    "TVelaCreateFloorPointsSimplyFilter",
                                    "TReconstructPointsToMeshWithFloorFilter",
                                    "TVelaFindObjectAndCorrectNormalOrientationFilter",
                                    "TVelaMergeAndTransformByBottomPlaneFilter"};

// Each composite paired with each policy, giving 18 rows.
std::vector<PolicyRow> policyRows()
{
    std::vector<PolicyRow> rows;
    for (const char* id : compositeIds)
        for (TVFOutputPolicy policy : {TVF_ADDING, TVF_REPLACING})
            rows.push_back({id, policy});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Composites, EveryChain, ::testing::ValuesIn(policyRows()),
                         [](const ::testing::TestParamInfo<PolicyRow>& info)
                         {
                             return std::string(info.param.classId) +
                                    (info.param.policy == TVF_ADDING ? "_Adding" : "_Replacing");
                         });

class SettingsDialog : public RecordedChains, public ::testing::WithParamInterface<const char*>
{
};

// Every editor accepts its default: the dialog opens with Ok enabled.
TEST_P(SettingsDialog, OpensWithOkEnabled)
{
    // Every composite must open with valid defaults after reading the fixture's document.
    std::unique_ptr<TVelaFilter> filter = createFilter(GetParam());
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    bool okEnabled = false;
    ModalAutoCloser closer(ModalAutoCloser::Reject);
    closer.setBeforeClose(
        [&okEnabled](QDialog* dialog)
        {
            auto* box = dialog->findChild<QDialogButtonBox*>();
            okEnabled = box && box->button(QDialogButtonBox::Ok)->isEnabled();
        });
    // The dialog is rejected, so false is expected. Exactly one dialog must be shown, with Ok
    // enabled.
    EXPECT_FALSE(filter->showParamSettingDialog(&doc, nullptr));
    ASSERT_EQ(closer.count(), 1);
    EXPECT_TRUE(okEnabled);
}

INSTANTIATE_TEST_SUITE_P(Composites, SettingsDialog, ::testing::ValuesIn(compositeIds),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

struct FailureRow
{
    const char* classId;
    const char* failing;
};

class FailingStep : public RecordedChains, public ::testing::WithParamInterface<FailureRow>
{
};

TEST_P(FailingStep, LeavesNoResultAndChangesNothing)
{
    const FailureRow row = GetParam();
    // Names the step the recording toolkit is told to fail.
    qApp->setProperty("failingStep", row.failing);
    WarningLog log;
    VTKUtil::runFilter(row.classId, &doc, false, nullptr, true);
    // The failing step ran, and no step ran after it.
    EXPECT_TRUE(recordedIds().contains(row.failing));
    EXPECT_EQ(recordedIds().last(), row.failing);
    // A failed run leaves the document as SetUp built it: two models, the same polydata and marker
    // objects, and b unlocked.
    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeModelPolyData(idA), cloudA.Get());
    EXPECT_EQ(doc.getPdgeModelPolyData(idB), cloudB.Get());
    EXPECT_EQ(doc.getPdgeMarkerPolyData(idB), markers.Get());
    EXPECT_FALSE(doc.getPdgeLockFlag(idB));
    // One form: the composite's qualified function, then the step. A nested composite
    // names the step, the outer one names the nested composite.
    const QString all = log.messages().join("\n");
    // Some message must name the failing step with this exact wording.
    EXPECT_TRUE(log.contains(
        QString("::executeFilter(): step %1 failed: it left no result").arg(row.failing)))
        << all.toStdString();
    // Some message must come from the outer composite itself, prefixed with its class id.
    EXPECT_TRUE(
        std::any_of(log.messages().begin(), log.messages().end(),
                    [&row](const QString& m)
                    { return m.startsWith(QString(row.classId) + "::executeFilter(): step "); }))
        << all.toStdString();
}

// One row for each step that can fail in each composite. The correction step appears twice: nested
// under the refinement, and run directly by find-object. The name generator joins class id and
// step, which keeps each pair unique.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, FailingStep,
    ::testing::Values(FailureRow{"TAutoRefinementCompositeFilter", outlierId},
                      FailureRow{"TAutoRefinementCompositeFilter", quantizeId},
                      FailureRow{"TAutoRefinementCompositeFilter", normalsId},
                      FailureRow{"TAutoRefinementCompositeFilter", triangulateId},
                      FailureRow{"TAutoRefinementCompositeFilter", correctId},
                      FailureRow{"TAutoRefinementCompositeFilter", faceFlipId},
                      FailureRow{"TVelaFindObjectAndCorrectNormalOrientationFilter", correctId},
                      FailureRow{"TAutoRefinementCompositeFilter", markerMergeId},
                      FailureRow{"TVelaTransformByBottomPlaneFilter", finderId},
                      FailureRow{"TInitialAlignmentCompositeFilter", procrustesId},
                      FailureRow{"TAlignmentCompositeFilter", icpId},
                      FailureRow{"TPackingReconstuction", quantizeId},
                      FailureRow{"TPackingReconstuction", poissonId},
                      FailureRow{"TVelaCreateFloorPointsSimplyFilter", projectionId},
                      FailureRow{"TVelaCreateFloorPointsSimplyFilter", quantizeId},
                      FailureRow{"TReconstructPointsToMeshWithFloorFilter", floorId},
                      FailureRow{"TReconstructPointsToMeshWithFloorFilter", appendId},
                      FailureRow{"TReconstructPointsToMeshWithFloorFilter", poissonId},
                      FailureRow{"TVelaMergeAndTransformByBottomPlaneFilter", appendId},
                      FailureRow{"TVelaMergeAndTransformByBottomPlaneFilter", markerMergeId},
                      FailureRow{"TVelaMergeAndTransformByBottomPlaneFilter", finderId}),
    [](const ::testing::TestParamInfo<FailureRow>& info)
    { return std::string(info.param.classId) + "_" + info.param.failing; });
} // namespace

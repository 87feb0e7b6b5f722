// The composites with the real toolkits of bin/plugins, through VTKUtil::runFilter on
// real documents. A test whose steps no loaded toolkit offers is skipped, naming them.
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "RecordingStepTable.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "VTKUtil.h"
#include "WorkflowTestSupport.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkMinimalStandardRandomSequence.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace WorkflowTest;

// Collects the class ids that no loaded toolkit offers through missingClassIds. If any are
// missing, GTEST_SKIP returns from the enclosing test body and lists them, so the macro must be
// used directly in a test body. The do/while(0) wrapper makes the macro behave as one statement,
// even after an unbraced if.
#define REQUIRE_STEPS(...)                                                                         \
    do                                                                                             \
    {                                                                                              \
        const QStringList missing = missingClassIds({__VA_ARGS__});                                \
        if (!missing.isEmpty())                                                                    \
            GTEST_SKIP() << "not offered by any loaded toolkit: "                                  \
                         << missing.join(", ").toStdString();                                      \
    } while (0)

// The marker plane finder is the step that every bottom-plane run below needs before it can do
// anything.
const char* const finderId = "TVelaMarkerFindPlaneFilter";

// Each test gets its own document, and a snapshot manager bound to it. The manager is a single
// instance reached through getInst(), so TearDown must delete it before the next test's SetUp
// creates another.
class RealRuns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed seed for std::rand keeps any step that draws from it repeatable from run to run.
        std::srand(11);
        // Created before any run, so that the floor-points and alignment tests can call
        // getInst()->undo() afterwards and get back the model they started with.
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    // The composites in these tests are run on the active model. This adds the element, makes it
    // active and returns the id the document assigned to it.
    int addActive(const TVDPolyDataGroupElement& e)
    {
        const int id = doc.addPdge(e);
        doc.setActivePdge(id);
        return id;
    }

    TVelaDocument doc;
};

// The recording toolkit's stand-ins declare what the real filters declare.
TEST_F(RealRuns, RecordingStepsMatchTheRealFilters)
{
    // Class ids without a real filter are gathered here instead of skipping at once. That way
    // every step that is offered is still compared before the test skips.
    QStringList missing;
    for (const RecordingSteps::Step& step : RecordingSteps::table())
    {
        // createFilter gives null when no loaded toolkit offers the class id.
        std::unique_ptr<TVelaFilter> real = createFilter(step.classId);
        if (!real)
        {
            missing.append(step.classId);
            continue;
        }
        // Labels every failure in this pass with the class id being compared.
        SCOPED_TRACE(step.classId);
        QList<TVelaParameter*>* params = real->getParamSet();
        ASSERT_GE(params->size(), step.params.size());
        for (int i = 0; i < step.params.size(); ++i)
        {
            // Name and type are compared at the same index, because the composites address rows by
            // position as well as by name.
            EXPECT_EQ(params->at(i)->getName(), step.params[i].name) << i;
            EXPECT_EQ(params->at(i)->getParamType(), step.params[i].type) << i;
        }
    }
    // The skip comes after the loop, so mismatches in the steps that are offered have already been
    // reported.
    if (!missing.isEmpty())
        GTEST_SKIP() << "not offered by any loaded toolkit: " << missing.join(", ").toStdString();
}

// The bottom-plane filter declares the plane finder's settings exactly as the shape
// toolkit's plane filters do: key, texts, type, default, editor and its bounds.
TEST_F(RealRuns, BottomPlaneDeclaresThePlaneFindersRows)
{
    // Both plane finders must be loaded, because both are compared against the bottom-plane
    // filter.
    REQUIRE_STEPS("TVelaFindPlaneFilter", finderId);
    // The composite itself is not in REQUIRE_STEPS, so failing to create it makes the test fail
    // rather than skip.
    std::unique_ptr<TVelaFilter> bottom = createFilter("TVelaTransformByBottomPlaneFilter");
    ASSERT_TRUE(bottom);
    const QList<TVelaParameter*>* own = bottom->getParamSet();
    ASSERT_EQ(own->size(), 5);
    for (const char* classId : {"TVelaFindPlaneFilter", finderId})
    {
        SCOPED_TRACE(classId);
        std::unique_ptr<TVelaFilter> finder = createFilter(classId);
        const QList<TVelaParameter*>* rows = finder->getParamSet();
        ASSERT_EQ(rows->size(), 5);
        // Row 0 is left out of the comparison. Rows 1 to 4 must match one for one.
        for (int i = 1; i < 5; ++i)
        {
            const TVelaParameter* a = own->at(i);
            const TVelaParameter* b = rows->at(i);
            EXPECT_EQ(a->getName(), b->getName()) << i;
            EXPECT_EQ(a->getDispName(), b->getDispName()) << i;
            EXPECT_EQ(a->getDesc(), b->getDesc()) << i;
            EXPECT_EQ(a->getParamType(), b->getParamType()) << i;
            EXPECT_EQ(a->getParamVal(), b->getParamVal()) << i;
            // QVariant equality compares numbers across types, so an int default would equal a
            // double one. The user types are checked separately.
            EXPECT_EQ(a->getParamVal().userType(), b->getParamVal().userType()) << i;
            EXPECT_EQ(a->getRepType(), b->getRepType()) << i;
            EXPECT_EQ(a->getRepVal().userType(), b->getRepVal().userType()) << i;
            // Editor bounds are compared only for line edits. Other editors have nothing more to
            // compare here.
            if (a->getRepType() != TVP_REP_LINE_EDIT)
                continue;
            // Int rows carry int bounds. Every other line-edit row is read through its double
            // bounds.
            if (a->getParamType() == TVP_INT)
            {
                EXPECT_EQ(a->getRepValIntLineEdit().min, b->getRepValIntLineEdit().min) << i;
                EXPECT_EQ(a->getRepValIntLineEdit().max, b->getRepValIntLineEdit().max) << i;
            }
            else
            {
                EXPECT_EQ(a->getRepValDoubleLineEdit().min, b->getRepValDoubleLineEdit().min) << i;
                EXPECT_EQ(a->getRepValDoubleLineEdit().max, b->getRepValDoubleLineEdit().max) << i;
            }
        }
    }
}

// Places count markers at height y on a circle of radius 10, stepping 2.3 radians each time, with
// z nudged by 0.1*i. For example, i=0 gives (10, y, 0) and i=1 gives about (-6.66, y, 7.56). The
// points are coplanar but not collinear.
vtkSmartPointer<vtkPolyData> markersOnPlaneY(double y, int count)
{
    std::vector<std::array<double, 3>> xyz;
    for (int i = 0; i < count; ++i)
        xyz.push_back({10.0 * std::cos(i * 2.3), y, 10.0 * std::sin(i * 2.3) + 0.1 * i});
    return points(xyz);
}

// The model's centre lies 6 units above (side 1) or 6 below (side -1) the marker plane y=5. Either
// way the result must sit above y=0 with its lowest point at 3. So the marker plane is mapped to
// y=0, and the model is turned up when it lay below.
TEST_F(RealRuns, MarkerPlaneAboveAndBelow)
{
    REQUIRE_STEPS(finderId);
    for (double side : {1.0, -1.0})
    {
        SCOPED_TRACE(side);
        vtkSmartPointer<vtkPolyData> pd = spherePoints(0, 5.0 + side * 6.0, 0, 3);
        vtkSmartPointer<vtkPolyData> markers = markersOnPlaneY(5.0, 8);
        const int id = addActive(model("stand", pd, markers));
        VTKUtil::runFilter("TVelaTransformByBottomPlaneFilter", &doc, false, nullptr, true);
        vtkPolyData* moved = doc.getPdgeModelPolyData(id);
        // A new polydata object in the document shows that the run's result was applied.
        ASSERT_NE(moved, pd.Get());
        EXPECT_GT(minCoordinate(moved, 1), 0.0);
        EXPECT_NEAR(minCoordinate(moved, 1), 3.0, 1e-3);
        vtkPolyData* movedMarkers = doc.getPdgeMarkerPolyData(id);
        // The minimum and maximum y of the markers both being 0 means every marker lies on y=0.
        EXPECT_NEAR(minCoordinate(movedMarkers, 1), 0.0, 1e-6);
        EXPECT_NEAR(maxCoordinate(movedMarkers, 1), 0.0, 1e-6);
        // Deleted so that the second pass starts again with a single model in the document.
        doc.deletePdge(id);
    }
}

// The markers lie in the plane z=0. Each moved point's y must equal its original z, compared index
// by index, so the point order must survive the run.
TEST_F(RealRuns, MarkerPlaneZZeroTurnsZIntoY)
{
    REQUIRE_STEPS(finderId);
    std::vector<std::array<double, 3>> xyz;
    for (int i = 0; i < 8; ++i)
        xyz.push_back({10.0 * std::cos(i * 2.3), 10.0 * std::sin(i * 2.3) + 0.1 * i, 0.0});
    vtkSmartPointer<vtkPolyData> markers = points(xyz);
    vtkSmartPointer<vtkPolyData> pd = spherePoints(0, 0, 7, 2);
    const int id = addActive(model("stand", pd, markers));
    VTKUtil::runFilter("TVelaTransformByBottomPlaneFilter", &doc, false, nullptr, true);
    vtkPolyData* moved = doc.getPdgeModelPolyData(id);
    ASSERT_EQ(moved->GetNumberOfPoints(), pd->GetNumberOfPoints());
    for (vtkIdType i = 0; i < moved->GetNumberOfPoints(); ++i)
        ASSERT_NEAR(moved->GetPoint(i)[1], pd->GetPoint(i)[2], 1e-6) << i;
}

// Neither four coplanar markers nor eight markers on the line y=5, z=0 may be accepted. The
// document must keep the very same model and marker objects.
TEST_F(RealRuns, FourOrCollinearMarkersAreRefusedWithoutNaN)
{
    REQUIRE_STEPS(finderId);
    std::vector<std::array<double, 3>> line;
    for (int i = 0; i < 8; ++i)
        line.push_back({double(i), 5.0, 0.0});
    // The loop variable holds a smart pointer by value, which keeps each marker set alive through
    // its pass.
    for (vtkSmartPointer<vtkPolyData> markers : {markersOnPlaneY(5.0, 4), points(line)})
    {
        vtkSmartPointer<vtkPolyData> pd = spherePoints(0, 10, 0, 3);
        const int id = addActive(model("stand", pd, markers));
        VTKUtil::runFilter("TVelaTransformByBottomPlaneFilter", &doc, false, nullptr, true);
        EXPECT_EQ(doc.getPdgeModelPolyData(id), pd.Get());
        EXPECT_EQ(doc.getPdgeMarkerPolyData(id), markers.Get());
        // The input points must still be finite, so the refused run did not write into them.
        EXPECT_TRUE(allPointsFinite(pd));
        doc.deletePdge(id);
    }
}

// Each pass uses its own local document, so each starts with exactly one model. The fixture's
// snapshot manager stays bound to doc. The original must be untouched even when replacing is
// passed.
TEST_F(RealRuns, MergeAddsAMergedModelOnItsPlaneAlsoUnderReplacing)
{
    REQUIRE_STEPS("TAppendPolyDataFilter", "TVelaMarkerWeightedPointMergeFilter", finderId);
    for (bool replacing : {false, true})
    {
        SCOPED_TRACE(replacing);
        TVelaDocument d;
        vtkSmartPointer<vtkPolyData> pd = spherePoints(0, 12, 0, 3);
        vtkSmartPointer<vtkPolyData> markers = markersOnPlaneY(5.0, 8);
        const int id = d.addPdge(model("stand", pd, markers));
        d.setActivePdge(id);
        VTKUtil::runFilter("TVelaMergeAndTransformByBottomPlaneFilter", &d, false, nullptr,
                           replacing);
        ASSERT_EQ(d.getNumOfPdges(), 2);
        EXPECT_EQ(d.getPdgeModelPolyData(id), pd.Get());
        // The merged model is expected as the document's second element, at index 1.
        const int merged = d.getPdgeObjId(1);
        EXPECT_EQ(d.getPdgeName(merged), "merged");
        // A lowest y of 4 for a model centred at y=12 shows that the marker plane y=5 was moved to
        // y=0.
        EXPECT_NEAR(minCoordinate(d.getPdgeModelPolyData(merged), 1), 4.0, 1e-3);
    }
}

TEST_F(RealRuns, FloorPointsLieOnYZeroAndAreThinned)
{
    REQUIRE_STEPS("TProjectPointsToPlaneFilter", "TVelaQuantizePolyDataPointsFilter");
    // The first two points project to (0,0,0) and (0.5,0,0.5) and are expected to be thinned into
    // one. The third stays apart, which leaves 2 points.
    vtkSmartPointer<vtkPolyData> pd = points({{0, -10, 0}, {0.5, 10, 0.5}, {10, 0, 10}});
    const int id = addActive(model("floor", pd));
    vtkProperty* property = doc.getPdgeModelProperty(id);
    VTKUtil::runFilter("TVelaCreateFloorPointsSimplyFilter", &doc, false, nullptr, true);
    vtkPolyData* out = doc.getPdgeModelPolyData(id);
    ASSERT_NE(out, pd.Get());
    EXPECT_EQ(out->GetNumberOfPoints(), 2);
    EXPECT_DOUBLE_EQ(minCoordinate(out, 1), 0.0);
    EXPECT_DOUBLE_EQ(maxCoordinate(out, 1), 0.0);
    EXPECT_EQ(doc.getPdgeName(id), "floor");
    // The replaced model keeps its name and the same property object. Only the polydata changes.
    EXPECT_EQ(doc.getPdgeModelProperty(id), property);
    // Undo must bring back the original polydata object itself, not a copy of it.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getPdgeModelPolyData(id), pd.Get());
}

// A scanned ball with scattered outliers and a small far cluster.
vtkSmartPointer<vtkPolyData> syntheticScan()
{
    // The ball's points, plus 30 scattered points in the cube of side 120 and a 5 by 4 grid of 20
    // points spaced 0.3 near x=300.
    vtkSmartPointer<vtkPolyData> ball = spherePoints(0, 0, 0, 20, 40);
    vtkNew<vtkMinimalStandardRandomSequence> random;
    // A fixed seed makes the outliers the same on every run.
    random->SetSeed(5);
    std::vector<std::array<double, 3>> xyz;
    for (vtkIdType i = 0; i < ball->GetNumberOfPoints(); ++i)
    {
        const double* p = ball->GetPoint(i);
        xyz.push_back({p[0], p[1], p[2]});
    }
    for (int i = 0; i < 30; ++i)
    {
        double p[3];
        for (double& c : p)
        {
            // GetRangeValue reads the current value and Next advances the sequence, so each
            // coordinate takes a new value.
            c = random->GetRangeValue(-60.0, 60.0);
            random->Next();
        }
        xyz.push_back({p[0], p[1], p[2]});
    }
    for (int i = 0; i < 20; ++i)
        xyz.push_back({300.0 + 0.3 * (i % 5), 0.3 * (i / 5), 0.0});
    return points(xyz);
}

// The refinement must build a mesh of more than 100 triangles with no point beyond x=25. Both the
// far cluster at x=300 and the scattered outliers must be gone, and the model's selection cleared.
TEST_F(RealRuns, RefinementMakesAMeshOfTheBall)
{
    REQUIRE_STEPS("TPclPointOutlierRemovalFilter", "TVelaQuantizePolyDataPointsFilter",
                  "TPointSetNormalEstimation", "TFastTriangulationMRB09Filter",
                  "TVelaFlipFaceNormalConsistentWithPointNormalFilter",
                  "TVelaMarkerWeightedPointMergeFilter",
                  "TVelaCorrectPointNormalOrientationFilter");
    vtkSmartPointer<vtkPolyData> scan = syntheticScan();
    const int id = addActive(model("scan", scan));
    VTKUtil::runFilter("TAutoRefinementCompositeFilter", &doc, false, nullptr, true);
    vtkPolyData* out = doc.getPdgeModelPolyData(id);
    ASSERT_NE(out, scan.Get());
    EXPECT_GT(out->GetNumberOfPolys(), 100);
    EXPECT_LT(maxCoordinate(out, 0), 25.0);
    EXPECT_FALSE(doc.getPdgeModelSelection(id));
}

// A scanned ball standing on the floor y = 0: the scanner sees nothing below the floor,
// so the floor plane cuts the surface reconstructed from it.
vtkSmartPointer<vtkPolyData> ballOnTheFloor()
{
    vtkSmartPointer<vtkPolyData> ball = spherePoints(0, 6, 0, 10, 30);
    // The ball's "Normals" array is read as floats. Each kept point takes the normal at its own
    // index.
    auto* normals = vtkFloatArray::SafeDownCast(ball->GetPointData()->GetArray("Normals"));
    std::vector<std::array<double, 3>> xyz;
    std::vector<std::array<float, 3>> n;
    for (vtkIdType i = 0; i < ball->GetNumberOfPoints(); ++i)
    {
        double p[3];
        ball->GetPoint(i, p);
        // Points below y=0 are dropped, as if the floor hid them, and their normals are dropped
        // with them.
        if (p[1] < 0.0)
            continue;
        xyz.push_back({p[0], p[1], p[2]});
        float v[3];
        normals->GetTypedTuple(i, v);
        n.push_back({v[0], v[1], v[2]});
    }
    return points(xyz, n);
}

// With float "Normals" a surface; without normals no result.
void expectReconstruction(const char* classId, bool reachesTheFloor)
{
    // A local document, so the model ids and counts here do not depend on the fixture's document.
    TVelaDocument d;
    vtkSmartPointer<vtkPolyData> ball =
        reachesTheFloor ? ballOnTheFloor() : spherePoints(0, 12, 0, 10, 30);
    // Markers at y=0 give the run a floor plane at the height where ballOnTheFloor cuts the ball.
    vtkSmartPointer<vtkPolyData> markers = markersOnPlaneY(0.0, 8);
    const int id = d.addPdge(model("ball", ball, markers));
    d.setActivePdge(id);
    // The append step sees the markers of the model the run itself has locked.
    ModalAutoCloser closer;
    // The run is expected to finish without opening any modal dialog.
    VTKUtil::runFilter(classId, &d, false, nullptr, true);
    EXPECT_EQ(closer.count(), 0);
    vtkPolyData* out = d.getPdgeModelPolyData(id);
    ASSERT_NE(out, ball.Get());
    EXPECT_GT(out->GetNumberOfPolys(), 0);
    EXPECT_EQ(d.getPdgeName(id), "ball");
    // The cut ball's surface must reach down to about y=0, give or take 1. The floating ball
    // centred at y=12 must stay above y=1.
    if (reachesTheFloor)
        EXPECT_NEAR(minCoordinate(out, 1), 0.0, 1.0);
    else
        EXPECT_GT(minCoordinate(out, 1), 1.0);

    // Four points with no "Normals" array. The run must leave this model's polydata object in
    // place.
    vtkSmartPointer<vtkPolyData> bare = points({{0, 1, 0}, {1, 1, 0}, {0, 1, 1}, {1, 2, 1}});
    const int bareId = d.addPdge(model("bare", bare));
    d.setActivePdge(bareId);
    VTKUtil::runFilter(classId, &d, false, nullptr, true);
    EXPECT_EQ(d.getPdgeModelPolyData(bareId), bare.Get());
}

TEST_F(RealRuns, PackingReconstructsPointsWithNormals)
{
    REQUIRE_STEPS("TVelaQuantizePolyDataPointsFilter", "TPclPoissionReconstructionFilter");
    expectReconstruction("TPackingReconstuction", false);
}

TEST_F(RealRuns, FloorReconstructionReachesTheFloor)
{
    REQUIRE_STEPS("TVelaQuantizePolyDataPointsFilter", "TPclPoissionReconstructionFilter",
                  "TCreateFloorPointsAndNormalFilter", "TAppendPolyDataFilter");
    expectReconstruction("TReconstructPointsToMeshWithFloorFilter", true);
}

TEST_F(RealRuns, AlignmentMovesTheActiveModelOntoTheOther)
{
    REQUIRE_STEPS("TPclICPAlignmentFilter");
    // The source is the target moved by a small shift and a 3-degree turn. The transform filter
    // keeps point order, so point i of each still corresponds.
    vtkSmartPointer<vtkPolyData> target = spherePoints(0, 0, 0, 10, 30);
    vtkNew<vtkTransform> motion;
    motion->Translate(0.5, -0.3, 0.2);
    motion->RotateWXYZ(3, 0.3, 1, 0.2);
    vtkNew<vtkTransformPolyDataFilter> move;
    move->SetInputData(target);
    move->SetTransform(motion);
    move->Update();
    vtkSmartPointer<vtkPolyData> source = move->GetOutput();
    // The target is added but not made active. The active source is the one that is moved.
    doc.addPdge(model("target", target));
    const int sourceId = addActive(model("source", source));
    vtkProperty* property = doc.getPdgeModelProperty(sourceId);
    VTKUtil::runFilter("TAlignmentCompositeFilter", &doc, false, nullptr, true);
    vtkPolyData* out = doc.getPdgeModelPolyData(sourceId);
    ASSERT_NE(out, source.Get());
    // The fine pass works on a 1-unit voxel grid: the residual stays well below it.
    auto worstDistance = [&target](vtkPolyData* pd)
    {
        double worst = 0.0;
        for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
            worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(
                                        pd->GetPoint(i), target->GetPoint(i))));
        return worst;
    };
    // The starting misfit must exceed 0.5, so the check below it shows real movement.
    EXPECT_GT(worstDistance(source), 0.5);
    EXPECT_LT(worstDistance(out), 0.25);
    EXPECT_EQ(doc.getPdgeModelProperty(sourceId), property);
    // Undo must restore the source's original polydata object.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getPdgeModelPolyData(sourceId), source.Get());
}

// Returns a selection created with New, so the caller owns one reference. The test below takes it
// with TakeReference so that no extra count is left behind. The list and node are held by the
// selection after their vtkNew owners go out of scope.
vtkSelection* pointSelection(const std::vector<vtkIdType>& ids)
{
    vtkNew<vtkIdTypeArray> list;
    for (vtkIdType id : ids)
        list->InsertNextValue(id);
    vtkNew<vtkSelectionNode> node;
    node->SetFieldType(vtkSelectionNode::POINT);
    node->SetContentType(vtkSelectionNode::INDICES);
    node->SetSelectionList(list);
    vtkSelection* selection = vtkSelection::New();
    selection->AddNode(node);
    return selection;
}

TEST_F(RealRuns, InitialAlignmentFromExactTriples)
{
    REQUIRE_STEPS("TProcrustesAlignmentFilter", "TPclICPAlignmentFilter");
    vtkSmartPointer<vtkPolyData> target = spherePoints(0, 0, 0, 10, 10);
    vtkNew<vtkTransform> motion;
    motion->Translate(3, -2, 1);
    motion->RotateWXYZ(20, 0.3, 1, 0.2);
    vtkNew<vtkTransformPolyDataFilter> move;
    move->SetInputData(target);
    move->SetTransform(motion);
    move->Update();
    vtkSmartPointer<vtkPolyData> source = move->GetOutput();
    TVDPolyDataGroupElement t = model("target", target);
    vtkSmartPointer<vtkSelection> s1;
    // The same four indices are selected on both models. Since the source is the moved target with
    // its point order kept, these are exact point pairs.
    s1.TakeReference(pointSelection({3, 40, 77, 120}));
    vtkSmartPointer<vtkSelection> s2;
    s2.TakeReference(pointSelection({3, 40, 77, 120}));
    t.modelSelection = s1;
    TVDPolyDataGroupElement s = model("source", source);
    s.modelSelection = s2;
    doc.addPdge(t);
    const int sourceId = addActive(s);

    bool okEnabled = false;
    // The dialog is accepted, and the Ok button's state is read before it closes.
    ModalAutoCloser closer(ModalAutoCloser::Accept);
    closer.setBeforeClose(
        [&okEnabled](QDialog* dialog)
        {
            if (auto* box = dialog->findChild<QDialogButtonBox*>())
                okEnabled = box->button(QDialogButtonBox::Ok)->isEnabled();
        });
    // Unlike the other runs, the third argument is true here, and a dialog is expected.
    VTKUtil::runFilter("TInitialAlignmentCompositeFilter", &doc, true, nullptr, true);
    EXPECT_TRUE(okEnabled);
    vtkPolyData* out = doc.getPdgeModelPolyData(sourceId);
    ASSERT_NE(out, source.Get());
    // Every 17th point is checked. Exact pairs must bring the source onto the target within 1e-6.
    for (vtkIdType i = 0; i < out->GetNumberOfPoints(); i += 17)
        EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(out->GetPoint(i), target->GetPoint(i))),
                  1e-6);
}
} // namespace

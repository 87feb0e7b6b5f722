// The four registration filters through VTKUtil::runFilter on real documents: known
// motions recovered with their markers, refusals that leave the document as it was,
// merging and the multi-view chain with its one undo step.
#include "CloudToolkitTestSupport.h"
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "SettingsForm.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "WarningLog.h"

#include <QDialog>

#include <vtkMath.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
using CloudTest::maxPointDistance;

// Each test works on its own document; the snapshot manager is bound to it in SetUp and deleted in
// TearDown, so undo calls act only on this fixture's document.
class RegistrationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The filters are looked up by class id, so a missing plugin is reported here instead of
        // as null objects later.
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TPclMultiRegistration"))
            << "the cloud toolkit was not loaded from bin/plugins";
        // The kernel's random correspondence sampling.
        std::srand(5);
        // Created after seeding rand, so the snapshot manager exists before any filter runs and
        // can record the undo steps the tests check.
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
        surface = CloudTest::scanSurface(40, 40, 200.0);
        // Nine coordinates, read as three marker points spread over the surface.
        markers = CloudTest::points({20, 30, 5, 150, 40, 8, 90, 170, 2});
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    // kept holds a reference to every polydata added, so each one outlives its use in the document
    // for the whole test.
    int add(const QString& name, vtkPolyData* pd, vtkPolyData* markerPd = nullptr)
    {
        kept.push_back(pd);
        TVDPolyDataGroupElement e = CloudTest::model(name, pd);
        if (markerPd)
        {
            kept.push_back(markerPd);
            e.markerPolyData = markerPd;
        }
        return doc.addPdge(e);
    }
    // The surface (and its markers) moved by a small known motion.
    int addMoved(const QString& name)
    {
        // The same motion is applied to the surface and its markers, so after alignment both
        // should lie back on the unmoved surface and markers.
        auto motion = CloudTest::rigidMotion(2.0, 0.3, 1.0, 0.2, 3.0, -2.0, 1.5);
        return add(name, CloudTest::transformed(surface, motion),
                   CloudTest::transformed(markers, motion));
    }
    // Runs with the dialog, whose editors `edit` fills in first.
    void runWithDialog(const char* classId, bool replacing, std::function<void(QDialog*)> edit)
    {
        // The closer must live while runFilter runs: the dialog is modal, and the closer runs edit
        // on it and then closes it so the filter goes on.
        ModalAutoCloser closer;
        closer.setBeforeClose(edit);
        // The third argument true shows the dialog; replacing chooses between changing the active
        // model in place and adding a new one.
        VTKUtil::runFilter(classId, &doc, true, nullptr, replacing);
    }

    TVelaDocument doc;
    vtkSmartPointer<vtkPolyData> surface;
    vtkSmartPointer<vtkPolyData> markers;
    std::vector<vtkSmartPointer<vtkPolyData>> kept;
};

TEST_F(RegistrationTest, PointToPointReplacingMovesTheActiveModelAndItsMarkersInPlace)
{
    const int moving = addMoved("moving");
    add("target", surface, markers);
    doc.setActivePdge(moving);
    vtkProperty* property = doc.getPdgeModelProperty(moving);
    // Precondition: the motion must really move the model, or the later distance check would prove
    // nothing.
    ASSERT_GT(maxPointDistance(doc.getPdgeModelPolyData(moving), surface), 3.0);

    VTKUtil::runFilter("TPclICPAlignmentFilter", &doc, false, nullptr, true);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    // Replacing keeps the model's identity: same property object and same name, with only its
    // geometry and markers replaced.
    EXPECT_EQ(doc.getPdgeModelProperty(moving), property);
    EXPECT_EQ(doc.getPdgeName(moving), "moving");
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(moving), surface), 0.5);
    EXPECT_LT(maxPointDistance(doc.getPdgeMarkerPolyData(moving), markers), 0.5);
    EXPECT_FALSE(doc.getPdge(moving)->modelSelection);
    // One undo restores the moved geometry recorded before the filter ran.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_GT(maxPointDistance(doc.getPdgeModelPolyData(moving), surface), 3.0);
}

TEST_F(RegistrationTest, PointToPointAddingSharesTheInputsProperty)
{
    add("target", surface);
    const int moving = addMoved("moving");
    doc.setActivePdge(moving);
    vtkPolyData* input = doc.getPdgeModelPolyData(moving);

    VTKUtil::runFilter("TPclICPAlignmentFilter", &doc, false, nullptr, false);

    ASSERT_EQ(doc.getNumOfPdges(), 3);
    // With replacing false, the result is appended as the third model and named after the active
    // one.
    const int added = doc.getPdgeObjId(2);
    EXPECT_EQ(doc.getPdgeName(added), "moving");
    EXPECT_EQ(doc.getPdgeModelProperty(added), doc.getPdgeModelProperty(moving));
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(added), surface), 0.5);
    // The input model keeps its own polydata pointer, so adding never alters the source.
    EXPECT_EQ(doc.getPdgeModelPolyData(moving), input);
}

TEST_F(RegistrationTest, PointToPlaneOnTwoPlanesRefusesWithoutAResult)
{
    // Two parallel grids 0.5 apart; the point-to-plane filter returns no result here, and the test
    // checks that the model and count stay as they were.
    add("floor", CloudTest::planarGrid(20, 0.0));
    const int moving = add("lifted", CloudTest::planarGrid(20, 0.5));
    doc.setActivePdge(moving);
    vtkPolyData* input = doc.getPdgeModelPolyData(moving);
    WarningLog warnings;

    VTKUtil::runFilter("TPclIterativeClosestPointWithNormals", &doc, false, nullptr, true);

    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeModelPolyData(moving), input);
    EXPECT_TRUE(warnings.contains("no result"));
}

// The surface-normal rejector's threshold is a cosine: 4.0 rejects every pair.
TEST_F(RegistrationTest, PointToPlaneSurfaceNormalRefusesAtFourAndMovesAtNineTenths)
{
    const int moving = addMoved("moving");
    add("target", surface);
    doc.setActivePdge(moving);
    vtkPolyData* input = doc.getPdgeModelPolyData(moving);
    {
        WarningLog warnings;
        // Only the rejection method is changed here; the threshold keeps its dialog value, and the
        // run must leave the same polydata pointer and warn about the cosine.
        runWithDialog("TPclIterativeClosestPointWithNormals", true,
                      [](QDialog* d)
                      { SettingsForm::setComboBoxIndex(d, "CorrespondenceRejectionMethod", 2); });
        EXPECT_EQ(doc.getPdgeModelPolyData(moving), input);
        EXPECT_TRUE(warnings.contains("is a cosine"));
    }
    runWithDialog("TPclIterativeClosestPointWithNormals", true,
                  [](QDialog* d)
                  {
                      SettingsForm::setComboBoxIndex(d, "CorrespondenceRejectionMethod", 2);
                      // With a threshold of 0.9, pairs pass the rejector and the replacing run
                      // installs new polydata close to the surface.
                      SettingsForm::setLineEdit(d, "CorrespondenceRejectionThreshold", "0.9");
                  });
    ASSERT_NE(doc.getPdgeModelPolyData(moving), input);
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(moving), surface), 0.5);
}

TEST_F(RegistrationTest, IcpFiltersNeedExactlyTwoVisibleModels)
{
    // Each filter's updateParamsFromEnv refuses when more than two models are visible; the check
    // covers the two mesh filters as well as the two ICP ones.
    for (const char* classId : {"TPclICPAlignmentFilter", "TPclIterativeClosestPointWithNormals",
                                "TMeshFindHoleFilter", "TRenderNonPointsFaceFilter"})
    {
        SCOPED_TRACE(classId);
        // A fresh local document per iteration with three visible models, so the refusal of one
        // filter cannot depend on what another left behind.
        TVelaDocument three;
        for (int i = 0; i < 3; ++i)
            three.setActivePdge(three.addPdge(CloudTest::model("m", surface)));
        std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
            TVelaToolkitMananger::getInst()->createObject(classId, nullptr)));
        ModalAutoCloser closer;
        EXPECT_FALSE(filter->updateParamsFromEnv(&three));
        // The refusal is shown as exactly one modal message, recorded by the closer with its text.
        ASSERT_EQ(closer.count(), 1);
        EXPECT_EQ(closer.records()[0].text, "Too few or too many visible models.");
    }
}

TEST_F(RegistrationTest, IcpAndMergeGivesTheMovedPointsFirstThenTheTargets)
{
    // Within the merge's default correspondence distance of 2.
    const int first =
        add("first",
            CloudTest::transformed(surface, CloudTest::rigidMotion(0.5, 0, 0, 1, 0.6, -0.4, 0.3)));
    const int second = add("second", surface);
    doc.setActivePdge(second);

    // The active model is the target; the other visible model is moved onto it and the result is
    // added under the moved model's name.
    VTKUtil::runFilter("TpclICPandMerge", &doc, false, nullptr, false);

    ASSERT_EQ(doc.getNumOfPdges(), 3);
    const int merged = doc.getPdgeObjId(2);
    EXPECT_EQ(doc.getPdgeName(merged), "first");
    vtkPolyData* pd = doc.getPdgeModelPolyData(merged);
    const vtkIdType n = surface->GetNumberOfPoints();
    ASSERT_EQ(pd->GetNumberOfPoints(), 2 * n);
    // Every 97th point is sampled: the first n points are the moved model back near the surface,
    // and the next n are the target's points with x and z unchanged.
    for (vtkIdType i = 0; i < n; i += 97)
    {
        double p[3], q[3];
        pd->GetPoint(i, p);
        surface->GetPoint(i, q);
        ASSERT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(p, q)), 0.5) << i;
        pd->GetPoint(n + i, p);
        EXPECT_DOUBLE_EQ(p[0], q[0]);
        EXPECT_DOUBLE_EQ(p[2], q[2]);
    }
    // The source model keeps its own n points; the merge is a new model.
    EXPECT_EQ(doc.getPdgeModelPolyData(first)->GetNumberOfPoints(), n);
}

TEST_F(RegistrationTest, IcpAndMergeNeedsTwoVisibleUnlockedModels)
{
    // A single visible model is too few for the merge, so updateParamsFromEnv refuses with the
    // same message as the ICP filters.
    doc.setActivePdge(add("alone", surface));
    std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
        TVelaToolkitMananger::getInst()->createObject("TpclICPandMerge", nullptr)));
    ModalAutoCloser closer;
    EXPECT_FALSE(filter->updateParamsFromEnv(&doc));
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].text, "Too few or too many visible models.");
}

class MultiRegistrationTest : public RegistrationTest
{
protected:
    // Three views of the surface, each moved a little differently.
    void addThreeViews()
    {
        ids.append(add("A", surface));
        ids.append(add("B", CloudTest::transformed(
                                surface, CloudTest::rigidMotion(1.5, 0, 0, 1, 0.8, -0.5, 0.3))));
        ids.append(add("C", CloudTest::transformed(
                                surface, CloudTest::rigidMotion(-1.0, 1, 0, 0, -0.4, 0.6, -0.5))));
        // C, the last view, is made active before the chain runs.
        doc.setActivePdge(ids[2]);
    }
    // Two added merges: B onto A, then C onto that.
    void expectTwoMergesInDocumentOrder()
    {
        // Three inputs plus two added merges; the merges have 2n and 3n points.
        ASSERT_EQ(doc.getNumOfPdges(), 5);
        const vtkIdType n = surface->GetNumberOfPoints();
        vtkPolyData* firstMerge = doc.getPdgeModelPolyData(doc.getPdgeObjId(3));
        vtkPolyData* secondMerge = doc.getPdgeModelPolyData(doc.getPdgeObjId(4));
        EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(3)), "B");
        EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(4)), "C");
        ASSERT_EQ(firstMerge->GetNumberOfPoints(), 2 * n);
        ASSERT_EQ(secondMerge->GetNumberOfPoints(), 3 * n);
        // The last merge holds C moved onto the surface, then B's merge onto A.
        double p[3], q[3];
        // Index 3n-1 is the last point of the second merge and comes from A, copied unchanged, so
        // x matches the surface exactly.
        secondMerge->GetPoint(3 * n - 1, p);
        surface->GetPoint(n - 1, q);
        EXPECT_DOUBLE_EQ(p[0], q[0]);
        // Index n/2 lies in the first n points, which are C moved back onto the surface, so it is
        // close to the surface point with the same index.
        secondMerge->GetPoint(n / 2, p);
        surface->GetPoint(n / 2, q);
        EXPECT_LT(std::sqrt(vtkMath::Distance2BetweenPoints(p, q)), 0.5);
    }
    QList<int> ids;
};

TEST_F(MultiRegistrationTest, WithoutTheDialogMergesInDocumentOrderAndUndoesInOneStep)
{
    addThreeViews();
    VTKUtil::runFilter("TPclMultiRegistration", &doc, false, nullptr, false);
    expectTwoMergesInDocumentOrder();
    // A single undo removes both merges, leaving the three views.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getNumOfPdges(), 3);
}

TEST_F(MultiRegistrationTest, WithTheDialogsDefaultChoices)
{
    addThreeViews();
    // An edit that changes nothing keeps the default choices, which give the same result as the
    // run without the dialog.
    runWithDialog("TPclMultiRegistration", false, [](QDialog*) {});
    expectTwoMergesInDocumentOrder();
}

TEST_F(MultiRegistrationTest, BuildsOneChoiceRowPerVisibleModel)
{
    addThreeViews();
    std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
        TVelaToolkitMananger::getInst()->createObject("TPclMultiRegistration", nullptr)));
    // The parameter set is empty until updateParamsFromEnv builds it from the document: one row
    // per visible model plus four settings.
    EXPECT_TRUE(filter->getParamSet()->isEmpty());
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    ASSERT_EQ(filter->getParamSet()->size(), 3 + 4);
    for (int i = 0; i < 3; ++i)
    {
        TVelaParameter* row = filter->getParamSet()->at(i);
        EXPECT_EQ(row->getName(), QString("PolyData%1").arg(i));
        EXPECT_EQ(row->getParamValInt(), i);
        // Each row lists all three visible models in document order and preselects the model at
        // its own index.
        const QList<TVPComboBoxItem<int>> items = row->getRepValIntComboBoxItemList();
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[i].text, QString(QChar('A' + i)));
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(items[j].selected, i == j);
    }
    EXPECT_EQ(filter->getParamSet()->at(3)->getName(), "LeafSize");
    // The four settings follow the rows, from LeafSize at index 3 to MaximumSamples at index 6.
    EXPECT_EQ(filter->getParamSet()->at(6)->getName(), "MaximumSamples");
}

TEST_F(MultiRegistrationTest, RefusesRepeatedOrStaleChoices)
{
    addThreeViews();
    {
        WarningLog warnings;
        runWithDialog("TPclMultiRegistration", false,
                      [](QDialog* d) { SettingsForm::setComboBoxIndex(d, "PolyData2", 0); });
        EXPECT_EQ(doc.getNumOfPdges(), 3);
        EXPECT_TRUE(warnings.contains("chosen twice"));
    }
    // A fourth model after the rows were built.
    std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
        TVelaToolkitMananger::getInst()->createObject("TPclMultiRegistration", nullptr)));
    // The rows are built for three visible models; adding D afterwards makes four, and execute
    // refuses instead of using the old rows.
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    add("D", surface);
    WarningLog warnings;
    filter->execute(&doc);
    EXPECT_EQ(doc.getNumOfPdges(), 4);
    EXPECT_TRUE(warnings.contains("no longer match"));
}

// As many visible models as rows, but not the same ones: each choice would name
// another model than the one shown in the dialog.
TEST_F(MultiRegistrationTest, RefusesRowsBuiltForOtherVisibleModels)
{
    addThreeViews();
    std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
        TVelaToolkitMananger::getInst()->createObject("TPclMultiRegistration", nullptr)));
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    // Hiding B and adding D keeps three visible models, the same count as rows, but not the same
    // models, so execute must still refuse.
    doc.setPdgeVisibility(ids[1], false);
    add("D", surface);
    WarningLog warnings;
    filter->execute(&doc);
    EXPECT_EQ(doc.getNumOfPdges(), 4);
    EXPECT_TRUE(warnings.contains("no longer match"));
}

// A step the ICP refuses ends the chain; the merge made before it stays and one undo
// removes it.
TEST_F(MultiRegistrationTest, AStepWithoutAResultEndsTheChain)
{
    addThreeViews();
    const double nan = std::nan("");
    // C is replaced by two points, each with a NaN coordinate, so the step that merges C has no
    // finite points to align.
    doc.setPdgeModelPolyData(ids[2], CloudTest::points({nan, 0, 0, 0, nan, 0}));
    WarningLog warnings;
    VTKUtil::runFilter("TPclMultiRegistration", &doc, false, nullptr, false);
    // B onto A still succeeds, so one merge, named B, is added before the chain stops.
    ASSERT_EQ(doc.getNumOfPdges(), 4);
    EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(3)), "B");
    EXPECT_TRUE(warnings.contains("the chain ends here"));
    // The merge made before the failure is removed by one undo.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getNumOfPdges(), 3);
}

TEST_F(RegistrationTest, PointToPointWithoutFinitePointsMovesNothing)
{
    add("target", surface);
    const double nan = std::nan("");
    // Read as two points, (nan, 1, 2) and (3, nan, 4); each has a NaN coordinate, so no finite
    // point is left.
    auto broken = CloudTest::points({nan, 1, 2, 3, nan, 4});
    const int moving = add("broken", broken);
    doc.setActivePdge(moving);
    WarningLog warnings;
    VTKUtil::runFilter("TPclICPAlignmentFilter", &doc, false, nullptr, true);
    // The model keeps the very same polydata object; nothing is replaced.
    EXPECT_EQ(doc.getPdgeModelPolyData(moving), broken.Get());
    EXPECT_TRUE(warnings.contains("no result"));
}

TEST_F(MultiRegistrationTest, OneVisibleModelChangesNothing)
{
    // With one visible model there is nothing to register, and no model is added.
    doc.setActivePdge(add("A", surface));
    VTKUtil::runFilter("TPclMultiRegistration", &doc, false, nullptr, false);
    EXPECT_EQ(doc.getNumOfPdges(), 1);
}
} // namespace

// The pairwise and complete ICP filters run through VTKUtil::runFilter: known rigid
// motions undone, refusals, the engine's printed lines and undo.
#include "FixtureBuilder.h"
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "ShapeToolkitTestSupport.h"
#include "StdStreamCapture.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

namespace
{
using ShapeTest::maxNormalDifference;
using ShapeTest::maxPointDistance;

class IcpFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TOrloPairwiseICP"))
            << "the shape toolkit was not loaded from bin/plugins";
        std::srand(7);
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
        target = ShapeTest::bumpyShape(30);
        targetMarkers = ShapeTest::pointSet({0.3, -0.6, 0.9});
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    // A model holding the target geometry (and its markers) moved by motion.
    int addMoved(const QString& name, vtkTransform* motion)
    {
        kept.push_back(ShapeTest::transformed(target, motion));
        kept.push_back(ShapeTest::transformed(targetMarkers, motion));
        TVDPolyDataGroupElement e = ShapeTest::model(name, kept[kept.size() - 2]);
        e.markerPolyData = kept.back();
        return doc.addPdge(e);
    }

    static std::string runCapturingStdout(const char* classId, TVelaDocument* doc, bool replacing)
    {
        StdStreamCapture out(1);
        StdStreamCapture err(2);
        VTKUtil::runFilter(classId, doc, false, nullptr, replacing);
        err.finish();
        return out.finish();
    }

    TVelaDocument doc;
    vtkSmartPointer<vtkPolyData> target;
    vtkSmartPointer<vtkPolyData> targetMarkers;
    std::vector<vtkSmartPointer<vtkPolyData>> kept;
};

TEST_F(IcpFilterTest, PairwiseUndoesAKnownMotionOfPointsNormalsAndMarkers)
{
    const int targetId = addMoved("target", ShapeTest::rigidMotion(0, 1, 0, 0, 0, 0, 0));
    const int movingId =
        addMoved("moving", ShapeTest::rigidMotion(4.0, 1, 2, 3, 0.05, -0.03, 0.02));
    doc.setActivePdge(movingId);
    vtkPolyData* movingPd = doc.getPdgeModelPolyData(movingId);
    ASSERT_GT(maxPointDistance(movingPd, target), 0.05);

    const std::string out = runCapturingStdout("TOrloPairwiseICP", &doc, false);

    ASSERT_EQ(doc.getNumOfPdges(), 3);
    const int resultId = doc.getPdgeObjId(2);
    EXPECT_NE(resultId, movingId);
    EXPECT_NE(resultId, targetId);
    EXPECT_EQ(doc.getPdgeName(resultId), "moving");
    vtkPolyData* result = doc.getPdgeModelPolyData(resultId);
    ASSERT_EQ(result->GetNumberOfPoints(), target->GetNumberOfPoints());
    EXPECT_LT(maxPointDistance(result, target), 1e-4);
    EXPECT_LT(maxNormalDifference(result, target), 1e-4);
    vtkDataArray* normals = result->GetPointData()->GetNormals();
    ASSERT_TRUE(normals);
    EXPECT_STREQ(normals->GetName(), "Normals");
    EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
    EXPECT_LT(maxPointDistance(doc.getPdgeMarkerPolyData(resultId), targetMarkers), 1e-4);
    // The inputs do not move.
    EXPECT_EQ(doc.getPdgeModelPolyData(movingId), movingPd);
    EXPECT_GT(maxPointDistance(movingPd, target), 0.05);

    const std::string vertices = std::to_string(target->GetNumberOfPoints());
    EXPECT_NE(out.find("Creating kAxTree (" + vertices + " points)... done.\n"), std::string::npos)
        << out.substr(0, 400);
    EXPECT_TRUE(std::regex_search(
        out, std::regex(
                 R"(Finding ~\d+ points there\.\.\. \(\d+\), and back\.\.\. \(\d+\): done\.\n)")));

    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getNumOfPdges(), 2);
}

TEST_F(IcpFilterTest, PairwiseReplacingMovesTheActiveModelInPlace)
{
    addMoved("target", ShapeTest::rigidMotion(0, 1, 0, 0, 0, 0, 0));
    const int movingId = addMoved("moving", ShapeTest::rigidMotion(-5.0, 0, 1, 0, 0, 0.1, 0));
    doc.setActivePdge(movingId);
    vtkProperty* property = doc.getPdgeModelProperty(movingId);

    runCapturingStdout("TOrloPairwiseICP", &doc, true);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeModelProperty(movingId), property);
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(movingId), target), 1e-4);
}

// Polygons of fewer than three points are no triangles; polygons of more are fans.
TEST_F(IcpFilterTest, PairwiseReadsOnlyRealPolygons)
{
    addMoved("target", ShapeTest::rigidMotion(0, 1, 0, 0, 0, 0, 0));
    const int movingId = addMoved("moving", ShapeTest::rigidMotion(3.0, 0, 0, 1, 0.04, 0, 0));
    vtkNew<vtkPolyData> withOddCells;
    withOddCells->DeepCopy(doc.getPdgeModelPolyData(movingId));
    const vtkIdType pair[2] = {0, 1};
    const vtkIdType single[1] = {2};
    withOddCells->GetPolys()->InsertNextCell(2, pair);
    withOddCells->GetPolys()->InsertNextCell(1, single);
    doc.setPdgeModelPolyData(movingId, withOddCells);
    doc.setActivePdge(movingId);

    runCapturingStdout("TOrloPairwiseICP", &doc, false);

    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(doc.getPdgeObjId(2)), target), 1e-4);
}

// Without triangles the engine has no normals and finds no pairs: an unmoved copy
// would look aligned, so there is no result, and both the engine and the filter say why.
TEST_F(IcpFilterTest, PairwiseOnPointCloudsFindsNoPairsAndAppendsNoResult)
{
    auto cloudA = ShapeTest::pointSet({0.0, 1.0, 2.0, 3.0});
    auto cloudB = ShapeTest::pointSet({0.5, 1.5, 2.5, 3.5});
    doc.addPdge(ShapeTest::model("a", cloudA));
    doc.setActivePdge(doc.addPdge(ShapeTest::model("b", cloudB)));

    ShapeTest::WarningLog warnings;
    StdStreamCapture err(2);
    StdStreamCapture out(1);
    VTKUtil::runFilter("TOrloPairwiseICP", &doc, false, nullptr, false);
    out.finish();
    const std::string errors = err.finish();

    EXPECT_NE(errors.find("Couldn't find a single point pair!\n"), std::string::npos);
    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_TRUE(warnings.contains(
        "TOrloPairwiseICP::executeFilter(): no point pair between 'b' and 'a', no result."));
}

TEST_F(IcpFilterTest, PairwiseOnAModelWithoutPointsAppendsNoResult)
{
    addMoved("target", ShapeTest::rigidMotion(0, 1, 0, 0, 0, 0, 0));
    vtkNew<vtkPolyData> empty;
    const int emptyId = doc.addPdge(ShapeTest::model("empty", empty));
    doc.setActivePdge(emptyId);

    ShapeTest::WarningLog warnings;
    runCapturingStdout("TOrloPairwiseICP", &doc, true);

    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeModelPolyData(emptyId), empty.Get());
    EXPECT_TRUE(warnings.contains(
        "TOrloPairwiseICP::executeFilter(): the result has no points, no result."));
}

struct PairwiseRefusal
{
    const char* what;
    int visibleModels;  // of three
    bool activeVisible; // the active model is the first one
    bool noActive;
    const char* message;
};

class PairwiseRefusals : public IcpFilterTest, public testing::WithParamInterface<PairwiseRefusal>
{
};

TEST_P(PairwiseRefusals, ShowTheCheckMessage)
{
    const PairwiseRefusal& c = GetParam();
    int ids[3];
    for (int i = 0; i < 3; ++i)
        ids[i] = addMoved(QString("m%1").arg(i), ShapeTest::rigidMotion(0, 1, 0, 0, i, 0, 0));
    // The active model is m0; the visible ones are counted from the last.
    doc.setPdgeVisibility(ids[0], c.activeVisible);
    for (int i = 1; i < 3; ++i)
        doc.setPdgeVisibility(ids[i], 3 - i <= c.visibleModels - (c.activeVisible ? 1 : 0));
    doc.setActivePdge(c.noActive ? 0 : ids[0]);

    ModalAutoCloser closer;
    VTKUtil::runFilter("TOrloPairwiseICP", &doc, false, nullptr, false);
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].title, "TOrloPairwiseICP");
    EXPECT_EQ(closer.records()[0].text, c.message);
    EXPECT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, PairwiseRefusals,
    testing::Values(
        PairwiseRefusal{"NoActiveModel", 2, true, true, "No unlocked active model."},
        PairwiseRefusal{"HiddenActiveOfTwoOthers", 2, false, false,
                        "The active model is not visible."},
        PairwiseRefusal{"OnlyOneVisible", 1, true, false, "Too few or too many visible models."},
        PairwiseRefusal{"ThreeVisible", 3, true, false, "Too few or too many visible models."}),
    [](const testing::TestParamInfo<PairwiseRefusal>& info) { return info.param.what; });

class CompleteIcpTest : public IcpFilterTest
{
protected:
    void SetUp() override
    {
        IcpFilterTest::SetUp();
        a = addMoved("A", ShapeTest::rigidMotion(0, 1, 0, 0, 0, 0, 0));
        b = addMoved("B", ShapeTest::rigidMotion(4.0, 1, 1, 0, 0.05, 0, -0.03));
        c = addMoved("C", ShapeTest::rigidMotion(-3.0, 0, 1, 1, -0.04, 0.03, 0));
        doc.setActivePdge(b);
        for (int id : {a, b, c})
            before.push_back(doc.getPdgeModelPolyData(id));
    }

    // Runs TCompleteICP with settings that align (100 iterations, bound 100 x the
    // smaller diagonal) and the given models unticked.
    void runComplete(bool replacing, const QStringList& unticked = {})
    {
        ModalAutoCloser closer;
        closer.setBeforeClose(
            [unticked](QDialog* dialog)
            {
                ShapeTest::setLineEdit(dialog, "IterationLoop", "100");
                ShapeTest::setLineEdit(dialog, "edge threshold value", "100");
                for (const QString& name : unticked)
                    ShapeTest::setCheckBox(dialog, name, false);
            });
        StdStreamCapture out(1);
        StdStreamCapture err(2);
        VTKUtil::runFilter("TCompleteICP", &doc, true, nullptr, replacing);
        ASSERT_EQ(closer.count(), 1);
        EXPECT_EQ(closer.records()[0].title, "TOrlo Setting Dialog");
    }

    void expectStateBefore()
    {
        ASSERT_EQ(doc.getNumOfPdges(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(doc.getPdgeModelPolyData(doc.getPdgeObjId(i)), before[i]);
    }

    int a = 0, b = 0, c = 0;
    std::vector<vtkPolyData*> before;
};

TEST_F(CompleteIcpTest, BuildsOneTickPerVisibleModelThenTheSettings)
{
    doc.setPdgeVisibility(c, false);
    QObject* object = TVelaToolkitMananger::getInst()->createObject("TCompleteICP", nullptr);
    std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(object));
    ASSERT_TRUE(filter);
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    const QList<TVelaParameter*>& params = *filter->getParamSet();
    QStringList names;
    for (const TVelaParameter* p : params)
        names << p->getName();
    EXPECT_EQ(names,
              QStringList({"PolyData0", "PolyData1", "IterationLoop", "SamplingDensity",
                           "normspace_sample", "thr_kind", "culling_percentage", "thr_value"}));
    EXPECT_EQ(params[1]->getDispName(), "B");
    EXPECT_EQ(params[1]->getDesc(), "B");
    EXPECT_TRUE(params[1]->getParamValBool());
    EXPECT_EQ(params[2]->getParamValInt(), 1);
    EXPECT_EQ(params[7]->getParamValDouble(), 1e-6);
    // Its worker is a pairwise ICP among its children.
    EXPECT_EQ(filter->findChildren<TVelaFilter*>().size(), 1);
    EXPECT_STREQ(filter->findChild<TVelaFilter*>()->metaObject()->className(), "TOrloPairwiseICP");
}

TEST_F(CompleteIcpTest, AlignsTheChainAndAddsEveryResult)
{
    runComplete(false);

    ASSERT_EQ(doc.getNumOfPdges(), 5);
    EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(3)), "B");
    EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(4)), "C");
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(doc.getPdgeObjId(3)), target), 1e-4);
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(doc.getPdgeObjId(4)), target), 1e-4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc.getPdgeModelPolyData(doc.getPdgeObjId(i)), before[i]);

    // The results entered the document during the run; one undo still goes back
    // to the state before it.
    TDocumentSnapshotMananger::getInst()->undo();
    expectStateBefore();
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
}

TEST_F(CompleteIcpTest, ReplacingMovesTheModelsInPlace)
{
    runComplete(true);

    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_EQ(doc.getPdgeModelPolyData(a), before[0]);
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(b), target), 1e-4);
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(c), target), 1e-4);
    EXPECT_LT(maxPointDistance(doc.getPdgeMarkerPolyData(c), targetMarkers), 1e-4);

    TDocumentSnapshotMananger::getInst()->undo();
    expectStateBefore();
}

TEST_F(CompleteIcpTest, AStepWithoutPairsAddsNoResultAndKeepsTheReference)
{
    // A point cloud last in the chain: its step finds no pair and adds nothing.
    const int cloud = doc.addPdge(ShapeTest::model("cloud", ShapeTest::pointSet({0.0, 1.0, 2.0})));
    doc.setPdgeVisibility(cloud, true);
    ShapeTest::WarningLog warnings;
    runComplete(false);

    ASSERT_EQ(doc.getNumOfPdges(), 6);
    EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(4)), "B");
    EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(5)), "C");
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(doc.getPdgeObjId(5)), target), 1e-4);
    EXPECT_TRUE(warnings.contains(
        "TOrloPairwiseICP::executeFilter(): no point pair between 'cloud' and 'C', no result."));
}

TEST_F(CompleteIcpTest, UntickedModelsAreLeftOut)
{
    // B stays unticked: C is aligned onto A.
    runComplete(false, {"B"});
    ASSERT_EQ(doc.getNumOfPdges(), 4);
    EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(3)), "C");
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(doc.getPdgeObjId(3)), target), 1e-4);
}

TEST_F(CompleteIcpTest, OneOrNoTickedModelChangesNothing)
{
    for (const QStringList& unticked : {QStringList{"A", "B"}, QStringList{"A", "B", "C"}})
    {
        SCOPED_TRACE(unticked.join(",").toStdString());
        runComplete(false, unticked);
        expectStateBefore();
    }
}

TEST_F(CompleteIcpTest, RefusesWithoutAVisibleActiveModel)
{
    doc.setPdgeVisibility(b, false);
    ModalAutoCloser closer;
    VTKUtil::runFilter("TCompleteICP", &doc, false, nullptr, false);
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].title, "TOrlo");
    EXPECT_EQ(closer.records()[0].text, "The active model is not visible.");
    expectStateBefore();
}
} // namespace

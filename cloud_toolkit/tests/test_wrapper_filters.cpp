// The five filters on the active model, run through VTKUtil::runFilter on real
// documents and compared with the same PCL classes called directly on the same points.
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

#include <vtkAppendPolyData.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Each test gets its own document with a snapshot manager attached in SetUp and removed in
// TearDown, so an undo inside a test acts only on that test's runs.
class WrapperFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body.
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TPcdReader"))
            << "the cloud toolkit was not loaded from bin/plugins";
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    int addActive(const QString& name, vtkPolyData* pd)
    {
        // kept holds a reference for the fixture's lifetime, so the data set outlives the run and
        // tests can compare the document's pointer with it.
        kept.push_back(pd);
        const int id = doc.addPdge(CloudTest::model(name, pd));
        doc.setActivePdge(id);
        return id;
    }
    // The model the run added last.
    vtkPolyData* lastModel()
    {
        // Relies on a run appending its model at the end: the highest index maps to an object id,
        // which maps to the data set.
        return doc.getPdgeModelPolyData(doc.getPdgeObjId(doc.getNumOfPdges() - 1));
    }

    TVelaDocument doc;
    std::vector<vtkSmartPointer<vtkPolyData>> kept;
};

TEST_F(WrapperFilterTest, OutlierRemovalKeepsExactlyThePointsPclKeeps)
{
    auto cloud = CloudTest::noisySurface(3000, 0.01, 30, 3);
    addActive("scan", cloud);
    // The expected points come from PCL on the same cloud before the run; the dialog is off, so
    // the comparison holds only if the filter's defaults are these settings.
    const auto expected = PclDirect::statisticalOutlierRemoval(cloud, 20, 1.0);
    // The far points are among those removed.
    ASSERT_LE(expected.size(), 3000u - 30u);

    // The third argument shows the settings dialog, and the last one selects Replacing: false adds
    // the result as a new model.
    VTKUtil::runFilter("TPclPointOutlierRemovalFilter", &doc, false, nullptr, false);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(CloudTest::pointsOf(lastModel()), expected);
    // The new model at index 1 takes its source's name.
    EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(1)), "scan");
    // A single undo removes the added model, so the run is one snapshot step.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getNumOfPdges(), 1);
}

TEST_F(WrapperFilterTest, TriangulationGivesPclsConnectivity)
{
    auto cloud = CloudTest::noisySurface(2500, 0.002, 0, 5);
    addActive("scan", cloud);
    PclDirect::GreedySettings settings;
    settings.searchRadius = 0.5;
    // Only the search radius differs from the PCL defaults; the assertion below makes sure there
    // are enough triangles for the comparison to mean something.
    const auto expected = PclDirect::greedyTriangulation(cloud, settings);
    ASSERT_GT(expected.size(), 2000u);

    VTKUtil::runFilter("TFastTriangulationMRB09Filter", &doc, false, nullptr, false);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* mesh = lastModel();
    EXPECT_EQ(CloudTest::polygonsOf(mesh), expected);
    // The mesh carries point normals under the name "Normals".
    vtkDataArray* normals = mesh->GetPointData()->GetNormals();
    ASSERT_TRUE(normals);
    EXPECT_STREQ(normals->GetName(), "Normals");
}

// The dialog writes back only the editors that were touched: an angle slider's
// integer steps would otherwise turn 2π/3 into another angle.
TEST_F(WrapperFilterTest, TriangulationThroughTheDialogKeepsUntouchedAngles)
{
    auto cloud = CloudTest::noisySurface(2500, 0.002, 0, 5);
    addActive("scan", cloud);
    // The expected mesh uses PCL's default settings, and the dialog is closed without edits, so
    // the filter must run with the same defaults after the dialog.
    const auto expected = PclDirect::greedyTriangulation(cloud, PclDirect::GreedySettings());

    ModalAutoCloser closer;
    VTKUtil::runFilter("TFastTriangulationMRB09Filter", &doc, true, nullptr, false);

    // Exactly one modal dialog was opened and closed.
    ASSERT_EQ(closer.count(), 1);
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(CloudTest::polygonsOf(lastModel()), expected);
}

TEST_F(WrapperFilterTest, PoissonGivesPclsPointAndPolygonCounts)
{
    auto cloud = CloudTest::noisySurface(2000, 0.005, 0, 9);
    addActive("scan", cloud);
    const PclDirect::MeshCounts expected = PclDirect::poisson(cloud, 6);
    ASSERT_GT(expected.polygons, 500);

    ModalAutoCloser closer;
    // The hook edits the dialog before it is closed, setting the tree depth to 6 to match the
    // direct call.
    closer.setBeforeClose([](QDialog* dialog)
                          { SettingsForm::setLineEdit(dialog, "Tree Depth", "6"); });
    VTKUtil::runFilter("TPclPoissionReconstructionFilter", &doc, true, nullptr, false);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    // Only the point and polygon counts are compared, not the geometry.
    EXPECT_EQ(lastModel()->GetNumberOfPoints(), expected.points);
    EXPECT_EQ(lastModel()->GetNumberOfPolys(), expected.polygons);
}

TEST_F(WrapperFilterTest, NormalEstimationOnASphereIsConsistentAndReplacesOldNormals)
{
    auto sphere = CloudTest::spherePoints(800, 2.0, true);
    // Old normals that point every which way.
    vtkDataArray* old = sphere->GetPointData()->GetNormals();
    // Every even index gets a normal along z: index 0 gets -1, 2 gets +1, 4 gets -1 and 6 gets +1;
    // odd indices keep their own normals.
    for (vtkIdType i = 0; i < old->GetNumberOfTuples(); i += 2)
        old->SetTuple3(i, 0.0, 0.0, i % 4 ? 1.0 : -1.0);
    const int id = addActive("sphere", sphere);

    // Runs with Replacing and no dialog.
    VTKUtil::runFilter("TPointSetNormalEstimation", &doc, false, nullptr, true);

    ASSERT_EQ(doc.getNumOfPdges(), 1);
    vtkPolyData* result = doc.getPdgeModelPolyData(id);
    // The object id stays the same, but it now maps to a new data set.
    ASSERT_NE(result, sphere.Get());
    vtkDataArray* normals = result->GetPointData()->GetNormals();
    ASSERT_TRUE(normals);
    EXPECT_STREQ(normals->GetName(), "Normals");
    EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
    // A single point-data array means the old normals were not kept next to the new ones.
    EXPECT_EQ(result->GetPointData()->GetNumberOfArrays(), 1);
    int outward = 0, inward = 0;
    for (vtkIdType i = 0; i < result->GetNumberOfPoints(); ++i)
    {
        const double* p = result->GetPoint(i);
        const double* n = normals->GetTuple3(i);
        // Dividing by 2, the sphere's radius, gives the cosine for unit normals, assuming the
        // points lie on the sphere.
        const double cosine = (p[0] * n[0] + p[1] * n[1] + p[2] * n[2]) / 2.0;
        if (cosine > 0.9)
            ++outward;
        else if (cosine < -0.9)
            ++inward;
    }
    // The orientation must be consistent, but either sign passes: all outward or all inward.
    EXPECT_TRUE(outward == result->GetNumberOfPoints() || inward == result->GetNumberOfPoints())
        << outward << " out, " << inward << " in";
}

// Points 5 apart and the default radius of 2: no point has a neighbour, none gets a
// normal, and the run fails; under Replacing the model keeps its own normals.
TEST_F(WrapperFilterTest, NormalEstimationWithoutAnyNeighbourFails)
{
    vtkNew<vtkTransform> spread;
    spread->Scale(5, 5, 5);
    auto grid = CloudTest::transformed(CloudTest::planarGrid(8, 0.0), spread);
    const int id = addActive("grid", grid);
    // Both modes run on the same grid; the first failed run leaves it untouched, so the second
    // starts from the same data.
    for (bool replacing : {false, true})
    {
        SCOPED_TRACE(replacing ? "Replacing" : "Adding");
        ModalAutoCloser closer;
        closer.setBeforeClose(
            [](QDialog* dialog)
            { SettingsForm::setComboBoxIndex(dialog, "Set the Mode to Estimate the Plane", 1); });
        // Declared inside the loop, so each run's warnings are checked on their own.
        WarningLog warnings;
        VTKUtil::runFilter("TPointSetNormalEstimation", &doc, true, nullptr, replacing);

        ASSERT_EQ(closer.count(), 1);
        EXPECT_EQ(doc.getNumOfPdges(), 1);
        // The document still holds the grid object itself.
        EXPECT_EQ(doc.getPdgeModelPolyData(id), grid.Get());
        // The grid's own first normal, with a z of 1.0, is unchanged.
        EXPECT_EQ(grid->GetPointData()->GetNormals()->GetTuple3(0)[2], 1.0);
        EXPECT_TRUE(warnings.contains("TPointSetNormalEstimation::executeFilter(): no point got "
                                      "a normal (too few or degenerate neighbours)."))
            << warnings.messages().join("\n").toStdString();
    }
}

// With k = 3, three copies of one point are each other's neighbours and span no plane:
// the result keeps them with NaN normals, and the log says how many there are.
TEST_F(WrapperFilterTest, NormalEstimationCountsThePointsWithoutNormal)
{
    vtkNew<vtkAppendPolyData> append;
    append->AddInputData(CloudTest::spherePoints(400, 2.0, false));
    // 27 numbers make 9 points, three copies each of (10,0,0), (0,10,0) and (0,0,10), so with the
    // 400 sphere points the total is 409.
    append->AddInputData(CloudTest::points({10, 0, 0,  10, 0, 0, 10, 0, 0, 0,  10, 0, 0, 10,
                                            0,  0, 10, 0,  0, 0, 10, 0, 0, 10, 0,  0, 10}));
    append->Update();
    addActive("scan", append->GetOutput());
    ModalAutoCloser closer;
    closer.setBeforeClose(
        [](QDialog* dialog)
        { SettingsForm::setLineEdit(dialog, "Insert Neighbor Points Number", "3"); });
    WarningLog warnings;
    VTKUtil::runFilter("TPointSetNormalEstimation", &doc, true, nullptr, false);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_TRUE(warnings.contains("TPointSetNormalEstimation::executeFilter(): 9 of 409 points "
                                  "got no normal (too few or degenerate neighbours); their "
                                  "normals are NaN."))
        << warnings.messages().join("\n").toStdString();
    vtkDataArray* normals = lastModel()->GetPointData()->GetNormals();
    ASSERT_EQ(normals->GetNumberOfTuples(), 409);
    int finite = 0;
    // Only the first component is tested; 400 finite means all 9 copies got NaN and every sphere
    // point got a normal.
    for (vtkIdType i = 0; i < normals->GetNumberOfTuples(); ++i)
        finite += std::isfinite(normals->GetComponent(i, 0)) ? 1 : 0;
    EXPECT_EQ(finite, 400);
}

TEST_F(WrapperFilterTest, FloorPointsAreTheResultAlone)
{
    auto cloud = CloudTest::noisySurface(1500, 0.002, 0, 4);
    addActive("scan", cloud);
    ModalAutoCloser closer;
    closer.setBeforeClose(
        [](QDialog* dialog)
        {
            // With the floor at y = -0.5, every result point must lie on that plane within 1e-6,
            // which shows none of the source points were carried over.
            SettingsForm::setLineEdit(dialog, "FloorOriginY", "-0.5");
            SettingsForm::setLineEdit(dialog, "Resolution", "20");
        });
    VTKUtil::runFilter("TCreateFloorPointsAndNormalFilter", &doc, true, nullptr, false);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* floor = lastModel();
    ASSERT_GT(floor->GetNumberOfPoints(), 0);
    for (vtkIdType i = 0; i < floor->GetNumberOfPoints(); ++i)
        ASSERT_NEAR(floor->GetPoint(i)[1], -0.5, 1e-6);
}

// A run whose kernel gives no points leaves the model in place, even under
// Replacing, and says why in the log.
TEST_F(WrapperFilterTest, AnEmptyKernelResultReplacesNothing)
{
    auto cloud = CloudTest::noisySurface(1500, 0.002, 0, 4);
    const int id = addActive("scan", cloud);
    ModalAutoCloser closer;
    // A floor plane far below the model cuts nothing.
    closer.setBeforeClose([](QDialog* dialog)
                          { SettingsForm::setLineEdit(dialog, "FloorOriginY", "-20"); });
    WarningLog warnings;
    // Runs with the dialog and Replacing; the empty result must leave the model count, the object
    // and its data set unchanged.
    VTKUtil::runFilter("TCreateFloorPointsAndNormalFilter", &doc, true, nullptr, true);

    ASSERT_EQ(doc.getNumOfPdges(), 1);
    EXPECT_EQ(doc.getPdgeModelPolyData(id), cloud.Get());
    EXPECT_TRUE(warnings.contains("no result")) << warnings.messages().join("\n").toStdString();
}
} // namespace

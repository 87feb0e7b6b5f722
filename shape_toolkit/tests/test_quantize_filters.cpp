// The two quantisation filters run through VTKUtil::runFilter on real documents.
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
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Runs the two point quantisation filters by class id, mostly through VTKUtil::runFilter, on a new
// document for each test, with a snapshot manager created in SetUp and deleted in TearDown.
// ModalAutoCloser handles dialogs and message boxes: it counts and records each one and can fill a
// dialog's line edits before closing it. Warnings and stderr are captured to check the text of
// refusals and failures. The tests cover the added or replacing element and its arrays, undo,
// grain sizes and tolerances, non-finite points, refusals and algorithm errors. One test sets
// parameters by name and calls execute and applyOutputResultsToEnv itself.
class QuantizeFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test early with a message when the plugin class is not registered.
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TQuantizePolyDataPointsFilter"))
            << "the shape toolkit was not loaded from bin/plugins";
        // Binds the snapshot manager to this document; undo and canUndo below go through it.
        // TearDown deletes it, so the next test creates its own.
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    // A scan of 2 x 20 points where every pair (x, 0, 0), (x + 0.02, 0, 0) shares one
    // voxel of 0.25, with "Normals", "RGB" and vertex cells, as readers give them.
    vtkSmartPointer<vtkPolyData> pairedScan()
    {
        vtkNew<vtkPoints> points;
        vtkNew<vtkCellArray> verts;
        vtkNew<vtkFloatArray> normals;
        normals->SetName("Normals");
        normals->SetNumberOfComponents(3);
        vtkNew<vtkUnsignedCharArray> rgb;
        rgb->SetName("RGB");
        rgb->SetNumberOfComponents(3);
        for (int i = 0; i < 20; ++i)
            for (double dx : {0.0, 0.02})
            {
                // Pair i lies at x = 0.5 i and 0.5 i + 0.02. For example, pair 3 lies at 1.5 and
                // 1.52.
                const vtkIdType id = points->InsertNextPoint(0.5 * i + dx, 0.0, 0.0);
                verts->InsertNextCell(1, &id);
                normals->InsertNextTuple3(0, 0, 1);
                // The red component is the pair index, so a merged point can be traced back to its
                // pair.
                rgb->InsertNextTuple3(i, 0, 0);
            }
        auto pd = vtkSmartPointer<vtkPolyData>::New();
        pd->SetPoints(points);
        pd->SetVerts(verts);
        pd->GetPointData()->SetNormals(normals);
        pd->GetPointData()->SetScalars(rgb);
        return pd;
    }

    // The model poly data may be null; the algorithm-error test passes nullptr.
    int addActive(vtkPolyData* pd, const QString& name = "scan")
    {
        const int id = doc.addPdge(ShapeTest::model(name, pd));
        doc.setActivePdge(id);
        return id;
    }

    // Supplies the marker poly data and the selection used below.
    FixtureBuilder builder;
    TVelaDocument doc;
};

TEST_F(QuantizeFilterTest, VelaQuantizerAddsTheMergedModelWithItsArrays)
{
    vtkSmartPointer<vtkPolyData> scan = pairedScan();
    const int id = addActive(scan);
    vtkPolyData* markers = builder.polyData(2);
    doc.setPdgeMarkerPolyData(id, markers);

    // With the fourth argument false, the result is added as a new element. With the third
    // argument false, no dialog is expected.
    VTKUtil::runFilter("TVelaQuantizePolyDataPointsFilter", &doc, false, nullptr, false);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    const int resultId = doc.getPdgeObjId(1);
    EXPECT_NE(resultId, id);
    EXPECT_EQ(doc.getPdgeName(resultId), "scan");
    // The result shares the input's marker object but gets a property of its own.
    EXPECT_EQ(doc.getPdgeMarkerPolyData(resultId), markers);
    EXPECT_FALSE(doc.getPdgeModelSelection(resultId));
    EXPECT_NE(doc.getPdgeModelProperty(resultId), doc.getPdgeModelProperty(id));
    vtkPolyData* result = doc.getPdgeModelPolyData(resultId);
    ASSERT_EQ(result->GetNumberOfPoints(), 20);
    // The base class keeps every vertex cell, renumbered onto the merged points.
    EXPECT_EQ(result->GetNumberOfVerts(), 40);
    double p[3];
    // Point 3 is pair 3 merged at the mean of 1.5 and 1.52, which is 1.51.
    result->GetPoint(3, p);
    EXPECT_NEAR(p[0], 1.51, 1e-6);
    vtkDataArray* normals = result->GetPointData()->GetNormals();
    ASSERT_TRUE(normals);
    EXPECT_STREQ(normals->GetName(), "Normals");
    EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
    EXPECT_EQ(normals->GetNumberOfComponents(), 3);
    ASSERT_TRUE(result->GetPointData()->GetArray("RGB"));
    // Its red value 3 shows that the point came from pair 3.
    EXPECT_EQ(result->GetPointData()->GetArray("RGB")->GetComponent(3, 0), 3.0);
    // The input stays as it was.
    EXPECT_EQ(doc.getPdgeModelPolyData(id), scan.Get());
    EXPECT_EQ(scan->GetNumberOfPoints(), 40);

    // Undo removes the added element and leaves the input in place.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getNumOfPdges(), 1);
    EXPECT_EQ(doc.getPdgeModelPolyData(id), scan.Get());
}

TEST_F(QuantizeFilterTest, ReplacingKeepsTheIdAndDropsTheSelection)
{
    const int id = addActive(pairedScan());
    doc.setPdgeModelSelection(id, builder.selection());
    vtkProperty* property = doc.getPdgeModelProperty(id);

    // With the last argument true, the result replaces the active model.
    VTKUtil::runFilter("TVelaQuantizePolyDataPointsFilter", &doc, false, nullptr, true);

    ASSERT_EQ(doc.getNumOfPdges(), 1);
    EXPECT_EQ(doc.getPdgeObjId(0), id);
    EXPECT_FALSE(doc.getPdgeModelSelection(id));
    // The replaced element keeps its id and property object but loses its selection.
    EXPECT_EQ(doc.getPdgeModelProperty(id), property);
    EXPECT_EQ(doc.getPdgeModelPolyData(id)->GetNumberOfPoints(), 20);
}

TEST_F(QuantizeFilterTest, GrainSizesComeFromTheDialog)
{
    addActive(pairedScan());
    ModalAutoCloser closer;
    closer.setBeforeClose(
        [](QDialog* dialog)
        {
            // One voxel of 4 along x holds 8 pairs of points.
            ShapeTest::setLineEdit(dialog, "QFactorX", "4");
        });
    VTKUtil::runFilter("TVelaQuantizePolyDataPointsFilter", &doc, true, nullptr, false);
    // Exactly one dialog opened, and it carried the settings title.
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].title, "Vela PolyData Points Quantization Filter Setting Dialog");
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    // Voxels x in [-2, 2), [2, 6), [6, 10): 4, 8 and 8 pairs.
    EXPECT_EQ(doc.getPdgeModelPolyData(doc.getPdgeObjId(1))->GetNumberOfPoints(), 3);
}

TEST_F(QuantizeFilterTest, VtkQuantizerSnapsToTheGrid)
{
    addActive(pairedScan());
    VTKUtil::runFilter("TQuantizePolyDataPointsFilter", &doc, false, nullptr, false);
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = doc.getPdgeModelPolyData(doc.getPdgeObjId(1));
    ASSERT_EQ(result->GetNumberOfPoints(), 20);
    double p[3];
    result->GetPoint(3, p);
    // This filter snaps the pair to the grid position 1.5 instead of taking its mean.
    EXPECT_DOUBLE_EQ(p[0], 1.5);
    EXPECT_TRUE(result->GetPointData()->GetNormals());
}

// One point with a non-finite coordinate among points that merge in voxels of 0.25.
struct NonFiniteCase
{
    const char* name;
    double odd[3];
    const char* tolerance;
    std::vector<double> mergedXs;
};

void PrintTo(const NonFiniteCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuantizeNonFinite : public QuantizeFilterTest,
                          public testing::WithParamInterface<NonFiniteCase>
{
};

// The relative tolerance of an input with a non-finite point would be NaN, and VTK's
// locator then merges nothing: it must follow the finite points instead.
TEST_P(QuantizeNonFinite, OtherPointsStillMerge)
{
    vtkSmartPointer<vtkPolyData> scan = ShapeTest::pointSet({0.1, 0.0, 0.12, 0.6, 1.1});
    // Point 1 takes the case's non-finite coordinates, leaving four finite points.
    scan->GetPoints()->SetPoint(1, GetParam().odd);
    addActive(scan);
    ModalAutoCloser closer;
    const QString tolerance = GetParam().tolerance;
    // The tolerance is typed into the dialog's Tolerance field as text.
    closer.setBeforeClose([tolerance](QDialog* dialog)
                          { ShapeTest::setLineEdit(dialog, "Tolerance", tolerance); });
    VTKUtil::runFilter("TQuantizePolyDataPointsFilter", &doc, true, nullptr, false);
    ASSERT_EQ(closer.count(), 1);
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = doc.getPdgeModelPolyData(doc.getPdgeObjId(1));
    std::vector<double> mergedXs;
    int nonFinite = 0;
    for (vtkIdType i = 0; i < result->GetNumberOfPoints(); ++i)
    {
        double p[3];
        result->GetPoint(i, p);
        // Non-finite points are counted apart: exactly one must survive, and it must not join a
        // merge.
        if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
            mergedXs.push_back(p[0]);
        else
            ++nonFinite;
    }
    // The vectors are compared in order, so the merged points' order counts too.
    EXPECT_EQ(mergedXs, GetParam().mergedXs);
    EXPECT_EQ(nonFinite, 1);
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
// The finite points span 1.0: a tolerance of 0.55 also merges 0.5 into 0.
INSTANTIATE_TEST_SUITE_P(
    TQuantizePolyDataPointsFilter, QuantizeNonFinite,
    testing::Values(NonFiniteCase{"NaN", {nan, 0, 0}, "0", {0.0, 0.5, 1.0}},
                    NonFiniteCase{"NaNTolerance", {0, 0, nan}, "0.55", {0.0, 1.0}},
                    NonFiniteCase{"MinusInf", {0, -inf, 0}, "0", {0.0, 0.5, 1.0}},
                    NonFiniteCase{"MinusInfTolerance", {-inf, 0, 0}, "0.55", {0.0, 1.0}},
                    NonFiniteCase{"PlusInf", {inf, 0, 0}, "0", {0.0, 0.5, 1.0}},
                    NonFiniteCase{"PlusInfTolerance", {0, inf, 0}, "0.55", {0.0, 1.0}}),
    [](const testing::TestParamInfo<NonFiniteCase>& info) { return info.param.name; });

struct RefusalCase
{
    const char* classId;
    const char* title;
};

class QuantizeRefusal : public QuantizeFilterTest, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(QuantizeRefusal, NoUnlockedActiveModel)
{
    const int id = addActive(pairedScan());
    // On the first pass there is no active model. On the second, the active model is locked.
    for (bool lockInstead : {false, true})
    {
        SCOPED_TRACE(lockInstead);
        if (lockInstead)
            doc.setPdgeLockFlag(id, true);
        else
            doc.setActivePdge(0);
        ModalAutoCloser closer;
        VTKUtil::runFilter(GetParam().classId, &doc, false, nullptr, false);
        ASSERT_EQ(closer.count(), 1);
        EXPECT_EQ(closer.records()[0].title, GetParam().title);
        EXPECT_EQ(closer.records()[0].text, "No unlocked active model.");
        EXPECT_EQ(closer.records()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(doc.getNumOfPdges(), 1);
        // A refused run takes no snapshot.
        EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
        // Restores the active model for the next pass. The lock set on the second pass stays, but
        // the loop ends there.
        doc.setActivePdge(id);
    }
}

// A hidden active model is still quantised.
TEST_P(QuantizeRefusal, HiddenActiveModelRuns)
{
    const int id = addActive(pairedScan());
    // Only visibility changes; the model is still active and unlocked.
    doc.setPdgeVisibility(id, false);
    ModalAutoCloser closer;
    VTKUtil::runFilter(GetParam().classId, &doc, false, nullptr, false);
    EXPECT_EQ(closer.count(), 0);
    EXPECT_EQ(doc.getNumOfPdges(), 2);
}

// A point set without cells cleans away to nothing: no result, the model stays.
TEST_P(QuantizeRefusal, AnEmptyOutputIsNoResult)
{
    vtkSmartPointer<vtkPolyData> scan = pairedScan();
    // Without vertex cells, cleaning drops every point.
    scan->SetVerts(nullptr);
    const int id = addActive(scan);
    // Neither adding nor replacing may change the document.
    for (bool replacing : {false, true})
    {
        SCOPED_TRACE(replacing);
        ShapeTest::WarningLog warnings;
        VTKUtil::runFilter(GetParam().classId, &doc, false, nullptr, replacing);
        EXPECT_EQ(doc.getNumOfPdges(), 1);
        EXPECT_EQ(doc.getPdgeModelPolyData(id), scan.Get());
        EXPECT_TRUE(warnings.contains(QString(GetParam().classId) +
                                      "::executeFilter(): the result has no points, no result."))
            << warnings.messages().join("\n").toStdString();
    }
}

// The workflow composites set the cleaning settings by name and run the filter
// themselves: each setting must reach the algorithm. The pairs' voxel positions lie
// 0.5 apart along x.
TEST_P(QuantizeRefusal, CleaningSettingsSetByNameReachTheAlgorithm)
{
    struct Setting
    {
        const char* name;
        QVariant value;
    };
    struct Case
    {
        std::vector<Setting> settings;
        vtkIdType points;
    };
    // Worked: the bounding box runs from x = 0 to 9.52, so its length is 9.52. A relative
    // tolerance of 0.6 / 9.52 is then the same 0.6 as the absolute case. With merging off, all 40
    // points stay.
    const Case cases[] = {
        {{}, 20},
        {{{"PointMerging", false}}, 40},
        // Within 0.6 of a kept point, every second position merges into it.
        {{{"ToleranceIsAbsolute", true}, {"AbsoluteTolerance", 0.6}}, 10},
        // A fraction of the bounding box length (about 9.5) gives the same.
        {{{"Tolerance", 0.6 / 9.52}}, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points);
        // Each case uses its own document, so every case expects exactly two elements.
        TVelaDocument scanDoc;
        vtkSmartPointer<vtkPolyData> scan = pairedScan();
        scanDoc.setActivePdge(scanDoc.addPdge(ShapeTest::model("scan", scan)));
        std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
            TVelaToolkitMananger::getInst()->createObject(GetParam().classId, nullptr)));
        ASSERT_TRUE(filter);
        // The parameters are first filled from the document; the named settings below then
        // overwrite them.
        ASSERT_TRUE(filter->updateParamsFromEnv(&scanDoc));
        for (const Setting& s : c.settings)
        {
            TVelaParameter* p = filter->getParam(s.name);
            ASSERT_TRUE(p) << s.name;
            p->setParamVal(s.value);
        }
        filter->execute(&scanDoc);
        // This applies the results the way runFilter would, without any dialog.
        filter->applyOutputResultsToEnv(&scanDoc);
        ASSERT_EQ(scanDoc.getNumOfPdges(), 2);
        EXPECT_EQ(scanDoc.getPdgeModelPolyData(scanDoc.getPdgeObjId(1))->GetNumberOfPoints(),
                  c.points);
    }
}

// A model without geometry makes the algorithm report a VTK error: no result.
TEST_F(QuantizeFilterTest, AnAlgorithmErrorIsNoResult)
{
    // The element has no model poly data.
    const int id = addActive(nullptr);
    ShapeTest::WarningLog warnings;
    // Captures file descriptor 2 to catch VTK's error text.
    StdStreamCapture err(2);
    VTKUtil::runFilter("TVelaQuantizePolyDataPointsFilter", &doc, false, nullptr, true);
    // VTK's own text still reaches its output window.
    EXPECT_NE(err.finish().find("vtkVelaQuantizePolyDataPoints"), std::string::npos);
    EXPECT_EQ(doc.getNumOfPdges(), 1);
    // The model is left null and no element is added.
    EXPECT_FALSE(doc.getPdgeModelPolyData(id));
    EXPECT_TRUE(warnings.contains("TVelaQuantizePolyDataPointsFilter::executeFilter(): "
                                  "vtkVelaQuantizePolyDataPoints failed, no result."))
        << warnings.messages().join("\n").toStdString();
}

// The instances are named by class id, and each instance checks its own dialog title.
INSTANTIATE_TEST_SUITE_P(Filters, QuantizeRefusal,
                         testing::Values(RefusalCase{"TVelaQuantizePolyDataPointsFilter",
                                                     "Vela PolyData Points Quantization Filter"},
                                         RefusalCase{"TQuantizePolyDataPointsFilter",
                                                     "PolyData Points Quantization Filter"}),
                         [](const testing::TestParamInfo<RefusalCase>& info)
                         { return info.param.classId; });
} // namespace

// The four alignment filters run through VTKUtil::runFilter: exact and near motions
// recovered (markers too), which model moves, runs that give no result, refusals with
// their boxes, and Replacing with undo.
#include "QtGTestPrinters.h"
#include "ShapeFilterRunFixture.h"
#include "TVelaParameter.h"

#include <QComboBox>
#include <QDialog>

#include <vtkCellArray.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPoints.h>
#include <vtkProperty.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkTransform.h>

#include <array>
#include <functional>
#include <vector>

namespace
{
using ShapeTest::maxPointDistance;

// Seven points whose 21 pairwise distances differ from each other by at least 3 (0.3
// at scale 0.1): more than either RANSAC filter's default threshold, so each target
// pair matches one pair only.
vtkSmartPointer<vtkPolyData> sevenPoints(double scale)
{
    // Integer coordinates before scaling: sevenPoints(1.0) spans up to 119 units, the marker scale
    // markerTolerance is set for, and sevenPoints(0.1) about 12.
    const std::array<std::array<double, 3>, 7> points = {{{14, 86, 3},
                                                          {58, 24, 2},
                                                          {21, 5, 2},
                                                          {63, 0, 27},
                                                          {49, 5, 16},
                                                          {119, 1, 11},
                                                          {66, 116, 18}}};
    vtkNew<vtkPoints> pts;
    vtkNew<vtkCellArray> verts;
    for (const auto& p : points)
    {
        const vtkIdType id = pts->InsertNextPoint(scale * p[0], scale * p[1], scale * p[2]);
        verts->InsertNextCell(1, &id);
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetVerts(verts);
    return pd;
}

// The points of pd, with one vertex cell each or with no cells at all.
vtkSmartPointer<vtkPolyData> pointsOf(vtkPolyData* pd, bool withVertices)
{
    // Shares pd's vtkPoints object rather than copying it; without vertices the result has points
    // but no cells.
    auto cloud = vtkSmartPointer<vtkPolyData>::New();
    cloud->SetPoints(pd->GetPoints());
    if (withVertices)
    {
        vtkNew<vtkCellArray> verts;
        for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
            verts->InsertNextCell(1, &i);
        cloud->SetVerts(verts);
    }
    return cloud;
}

// One point with one vertex cell on it.
vtkSmartPointer<vtkPolyData> pointAt(double x, double y, double z)
{
    vtkNew<vtkPoints> pts;
    pts->InsertNextPoint(x, y, z);
    vtkNew<vtkCellArray> verts;
    const vtkIdType id = 0;
    verts->InsertNextCell(1, &id);
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetVerts(verts);
    return pd;
}

// x_i = spacing * i * (i + 1), so the gaps grow: count 5 with spacing 1 gives 0, 2, 6, 12, 20
// (gaps 2, 4, 6, 8), and with spacing 0.1 gives 0 to 2.0.
vtkSmartPointer<vtkPolyData> pointRow(int count, double spacing)
{
    std::vector<double> xs;
    for (int i = 0; i < count; ++i)
        xs.push_back(spacing * i * (i + 1));
    return ShapeTest::pointSet(xs);
}

vtkSmartPointer<vtkSelection> selection(const std::vector<vtkIdType>& ids,
                                        int field = vtkSelectionNode::POINT,
                                        int content = vtkSelectionNode::INDICES,
                                        bool inverse = false)
{
    vtkNew<vtkIdTypeArray> list;
    for (vtkIdType id : ids)
        list->InsertNextValue(id);
    vtkNew<vtkSelectionNode> node;
    node->SetFieldType(field);
    node->SetContentType(content);
    node->SetSelectionList(list);
    // The INVERSE flag makes the node stand for every element except the listed ids.
    if (inverse)
        node->GetProperties()->Set(vtkSelectionNode::INVERSE(), 1);
    auto sel = vtkSmartPointer<vtkSelection>::New();
    sel->AddNode(node);
    return sel;
}

vtkSmartPointer<vtkTransform> motion()
{
    return ShapeTest::rigidMotion(25.0, 1, 2, 3, 0.3, -0.2, 0.1);
}

vtkSmartPointer<vtkTransform> markerMotion()
{
    return ShapeTest::rigidMotion(30.0, 1, 2, 2, 10.0, -20.0, 5.0);
}

// Selected on both models of the mesh pair; all lie below bumpyShape(20)'s point count of about
// 20^2.
const std::vector<vtkIdType> pickedIds = {3, 40, 77, 150};

// A flat scan on z = 0 and its copy turned and shifted in that plane.
vtkSmartPointer<vtkPolyData> flatScan()
{
    // Resolution 6 by 6 gives 7 x 7 = 49 points on a unit square at z = 0, so the ids 3, 17, 30
    // and 45 picked on it all exist.
    vtkNew<vtkPlaneSource> plane;
    plane->SetResolution(6, 6);
    plane->Update();
    return plane->GetOutput();
}

vtkSmartPointer<vtkTransform> inPlaneMotion()
{
    return ShapeTest::rigidMotion(5.0, 0, 0, 1, 0.03, 0.02, 0);
}

// The models' points are floats: a motion undone exactly still leaves their rounding,
// relative to the size of the model (about 1) or of the markers (about 100).
constexpr double modelTolerance = 1e-5;
constexpr double markerTolerance = 1e-4;

class AlignmentFilterTest : public ShapeFilterRunTest
{
protected:
    void SetUp() override
    {
        ShapeFilterRunTest::SetUp();
        // Rebuilt for each test: the shape at resolution 20 and the seven markers at full scale.
        target = ShapeTest::bumpyShape(20);
        markers = sevenPoints(1.0);
    }

    // The active model "moving": the target geometry and markers moved by `motion`, with
    // the picked points selected; the other visible model "target" the same unmoved.
    void addMeshPair(vtkTransform* modelMotion, vtkTransform* markersMotion)
    {
        // The target goes in first and stays inactive; moving, added second as active, is the
        // active model, and an adding run's result lands after both.
        targetId = addModel("target", target);
        doc.setPdgeMarkerPolyData(targetId, markers);
        // keep stores each selection in selections, which holds it for the test; back() is the one
        // just made.
        keep(selection(pickedIds));
        doc.setPdgeModelSelection(targetId, selections.back());
        movingId = addModel("moving", ShapeTest::transformed(target, modelMotion), true);
        // Markers move by their own transform, so a test can move markers and model differently.
        doc.setPdgeMarkerPolyData(movingId, keep(ShapeTest::transformed(markers, markersMotion)));
        keep(selection(pickedIds));
        doc.setPdgeModelSelection(movingId, selections.back());
    }

    // The flat scan as "target" and, active, turned in its plane as "moving", with
    // four points picked on each; returns the flat scan.
    vtkSmartPointer<vtkPolyData> addFlatPair()
    {
        vtkSmartPointer<vtkPolyData> flat = flatScan();
        targetId = addModel("target", flat);
        movingId = addModel("moving", ShapeTest::transformed(flat, inPlaneMotion()), true);
        for (int id : {movingId, targetId})
        {
            keep(selection({3, 17, 30, 45}));
            doc.setPdgeModelSelection(id, selections.back());
        }
        return flat;
    }

    // Holds a reference in kept and hands back the raw pointer the document setters take.
    vtkPolyData* keep(vtkSmartPointer<vtkPolyData> pd)
    {
        kept.push_back(pd);
        return pd;
    }
    void keep(vtkSmartPointer<vtkSelection> sel) { selections.push_back(sel); }

    // The last model in the list, which after an adding run is the new result.
    int resultId() const { return doc.getPdgeObjId(doc.getNumOfPdges() - 1); }

    vtkSmartPointer<vtkPolyData> target;
    vtkSmartPointer<vtkPolyData> markers;
    std::vector<vtkSmartPointer<vtkSelection>> selections;
    int targetId = 0;
    int movingId = 0;
};

TEST_F(AlignmentFilterTest, ProcrustesRecoversAnExactMotionOfModelAndMarkers)
{
    addMeshPair(motion(), motion());
    vtkPolyData* movingPd = doc.getPdgeModelPolyData(movingId);

    const Run r = run("TProcrustesAlignmentFilter");

    // The two inputs plus one added result; the checks below show the moving model's geometry
    // object untouched and still far from the target, so the run added a model rather than editing
    // one.
    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_TRUE(r.boxes.isEmpty());
    EXPECT_EQ(doc.getPdgeName(resultId()), "moving");
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(resultId()), target), modelTolerance);
    EXPECT_LT(maxPointDistance(doc.getPdgeMarkerPolyData(resultId()), markers), markerTolerance);
    // A rigid motion leaves the selection and the look of the model valid.
    EXPECT_EQ(doc.getPdgeModelSelection(resultId()), doc.getPdgeModelSelection(movingId));
    EXPECT_EQ(doc.getPdgeModelProperty(resultId()), doc.getPdgeModelProperty(movingId));
    EXPECT_EQ(doc.getPdgeModelPolyData(movingId), movingPd);
    EXPECT_GT(maxPointDistance(movingPd, target), 0.1);
    // The pairs go to the debug log, the landmark transform's state to the error stream.
    EXPECT_TRUE(r.logged("TProcrustesAlignmentFilter::executeFilter(): source feature pd"));
    // 24 = 6 * 4, where 4 is the number of picked points on each model.
    EXPECT_EQ(r.debugLines.filter("VTKUtil::printPointSetPoints").size(), 6 * 4);
    EXPECT_NE(r.err.find("vtkLandmarkTransform"), std::string::npos);
}

// Similarity mode, set by index as the initial-alignment composite does, also
// recovers a scaling.
TEST_F(AlignmentFilterTest, ProcrustesReadsItsModeByIndex)
{
    vtkSmartPointer<vtkTransform> scaled = motion();
    // A uniform 1.5 scale on top of the rigid motion, which only a fit that allows scaling can
    // take out.
    scaled->Scale(1.5, 1.5, 1.5);
    addMeshPair(scaled, scaled);
    std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
        TVelaToolkitMananger::getInst()->createObject("TProcrustesAlignmentFilter", nullptr)));
    // Parameters must be read from the document before index 3 is overwritten.
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    (*filter->getParamSet())[3]->setParamValInt(7);
    // Captured and discarded so the landmark transform's print stays out of the test output.
    StdStreamCapture err(2);
    filter->execute(&doc);
    err.finish();
    ASSERT_EQ(filter->getNumOfOutputResults(), 1);
    // Read from the filter's output parameter while the filter still exists.
    EXPECT_LT(maxPointDistance(filter->getOutputResult(0)->getParamValPdge().modelPolyData, target),
              modelTolerance);
}

// Warnings logged while it lives.
class WarningLog
{
public:
    // The static list is cleared on construction, so each log starts empty; only QtWarningMsg
    // lines are kept, and nothing is passed on to the previous handler.
    WarningLog() : previous(qInstallMessageHandler(&record)) { lines().clear(); }
    ~WarningLog() { qInstallMessageHandler(previous); }
    bool contains(const QString& text) const { return !lines().filter(text).isEmpty(); }

private:
    static QStringList& lines()
    {
        static QStringList logged;
        return logged;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            lines().append(text);
    }
    QtMessageHandler previous;
};

// Landmarks in a plane leave an affine fit without a unique solution; on z = 0 VTK
// hands back a matrix of NaN without reporting anything, and every moved point would
// be NaN.
TEST_F(AlignmentFilterTest, ProcrustesGivesNoResultForAnAffineFitOnAFlatScan)
{
    vtkSmartPointer<vtkPolyData> flat = addFlatPair();
    std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
        TVelaToolkitMananger::getInst()->createObject("TProcrustesAlignmentFilter", nullptr)));
    ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
    // Affine, set by index as composites do.
    (*filter->getParamSet())[3]->setParamValInt(12);
    // Installed right before execute, so only this run's warnings are recorded.
    WarningLog log;
    StdStreamCapture err(2);
    filter->execute(&doc);
    err.finish();
    // No output result at all, rather than one holding NaN points.
    EXPECT_EQ(filter->getNumOfOutputResults(), 0);
    EXPECT_TRUE(log.contains("TProcrustesAlignmentFilter::executeFilter(): the transform is not "
                             "finite, no result."));
}

// VTK's ICP in affine mode, chosen in its dialog, fits its landmarks on the flat scan
// the same way: under Replacing the scan stays as it was.
TEST_F(AlignmentFilterTest, VtkIcpGivesNoResultForAnAffineFitOnAFlatScan)
{
    vtkSmartPointer<vtkPolyData> flat = flatScan();
    movingId = addModel("moving", ShapeTest::transformed(flat, inPlaneMotion()));
    targetId = addModel("target", flat, true);
    // Pointer snapshot of each model's geometry; equal afterwards means no geometry was replaced.
    const std::vector<vtkPolyData*> before = modelData();

    // A Replacing run with the dialog shown; the lambda picks the mode before the closer accepts
    // the dialog.
    const Run r = run("TVtkICPAlignmentFilter", true,
                      [](QDialog* dialog)
                      {
                          auto* combo = qobject_cast<QComboBox*>(
                              ShapeTest::formEditor(dialog, "Transformation Mode"));
                          ASSERT_TRUE(combo);
                          combo->setCurrentIndex(combo->findText("Affine Mode"));
                      });

    EXPECT_TRUE(r.warned("TVtkICPAlignmentFilter::executeFilter(): the transform is not finite, "
                         "no result."))
        << r.warnings.join("\n").toStdString();
    // Still two models, and under Replacing neither model's geometry was swapped.
    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(modelData(), before);
}

// The same scans in rigid mode still align: only a fit that is not finite is refused.
TEST_F(AlignmentFilterTest, ProcrustesRigidOnAFlatScanStillAligns)
{
    vtkSmartPointer<vtkPolyData> flat = addFlatPair();

    run("TProcrustesAlignmentFilter");

    ASSERT_EQ(doc.getNumOfPdges(), 3);
    // The result lies within float rounding of the unmoved flat scan.
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(resultId()), flat), modelTolerance);
}

TEST_F(AlignmentFilterTest, VtkIcpMovesTheModelThatIsNotActive)
{
    // The target is active; "moving" is the other visible model.
    movingId = addModel(
        "moving", ShapeTest::transformed(target, ShapeTest::rigidMotion(3.0, 0, 1, 1, 0.02, 0, 0)));
    targetId = addModel("target", target, true);
    // Starting gap, which the result must shrink at least tenfold.
    const double before = maxPointDistance(doc.getPdgeModelPolyData(movingId), target);

    const Run r = run("TVtkICPAlignmentFilter");

    // One result added after the two inputs.
    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_TRUE(r.boxes.isEmpty());
    EXPECT_EQ(doc.getPdgeName(resultId()), "moving");
    EXPECT_EQ(doc.getPdgeModelProperty(resultId()), doc.getPdgeModelProperty(movingId));
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(resultId()), target), before / 10);
    // The active target's geometry object stays in place.
    EXPECT_EQ(doc.getPdgeModelPolyData(targetId), target.Get());
}

// VTK's ICP searches the target's cells: vertex cells are enough.
TEST_F(AlignmentFilterTest, VtkIcpAlignsOntoAVertexCloud)
{
    movingId = addModel(
        "moving", ShapeTest::transformed(target, ShapeTest::rigidMotion(3.0, 1, 0, 1, 0, 0.02, 0)));
    // The active cloud shares the target's points and has one vertex cell per point.
    addModel("cloud", pointsOf(target, true), true);
    const double before = maxPointDistance(doc.getPdgeModelPolyData(movingId), target);

    run("TVtkICPAlignmentFilter");

    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(resultId()), target), before / 10);
}

TEST_F(AlignmentFilterTest, RansacRecoversTheMotionOfASmallCloudAndItsMarkers)
{
    vtkSmartPointer<vtkPolyData> cloud = sevenPoints(0.1);
    targetId = addModel("target", cloud);
    // The moving model is the cloud moved by motion(); only it gets markers, moved the same way.
    movingId = addModel("moving", ShapeTest::transformed(cloud, motion()), true);
    doc.setPdgeMarkerPolyData(movingId, keep(ShapeTest::transformed(markers, motion())));

    const Run r = run("TVelaRansacAlignmentFilter");

    // On failure the warnings are printed to show why no result appeared.
    ASSERT_EQ(doc.getNumOfPdges(), 3) << r.warnings.join("\n").toStdString();
    EXPECT_EQ(doc.getPdgeName(resultId()), "moving");
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(resultId()), cloud), modelTolerance);
    EXPECT_LT(maxPointDistance(doc.getPdgeMarkerPolyData(resultId()), markers), markerTolerance);
    // The filter's own stderr print; 7 means every point of the cloud counted as an inlier.
    EXPECT_NE(r.err.find("vtkVelaRansacAlignmentFilter::findTransforms(): best_num_inlier = 7"),
              std::string::npos);
}

TEST_F(AlignmentFilterTest, MarkerRansacMovesTheModelByItsMarkers)
{
    // Model and markers move by the same motion, so a fit found from the markers also brings the
    // model back onto the target.
    addMeshPair(markerMotion(), markerMotion());

    const Run r = run("TVelaMarkerRansacAlignmentFilter");

    ASSERT_EQ(doc.getNumOfPdges(), 3) << r.warnings.join("\n").toStdString();
    EXPECT_EQ(doc.getPdgeName(resultId()), "moving");
    EXPECT_LT(maxPointDistance(doc.getPdgeMarkerPolyData(resultId()), markers), markerTolerance);
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(resultId()), target), modelTolerance);
    // The selection object carries over to the result.
    EXPECT_EQ(doc.getPdgeModelSelection(resultId()), doc.getPdgeModelSelection(movingId));
}

// The active model, the other visible model, each with geometry, markers and a
// selection; null fields keep the mesh pair's.
struct NoResultCase
{
    const char* what;
    const char* classId;
    std::function<vtkSmartPointer<vtkPolyData>()> activeModel;
    std::function<vtkSmartPointer<vtkPolyData>()> otherModel;
    std::vector<vtkIdType> activeSelection;
    std::function<vtkSmartPointer<vtkPolyData>()> activeMarkers;
    const char* warning;
    // When set, a debug line the run must also log.
    const char* debugLine = nullptr;
};

class AlignmentNoResults : public AlignmentFilterTest,
                           public testing::WithParamInterface<NoResultCase>
{
};

TEST_P(AlignmentNoResults, WarnAndLeaveTheDocumentAsItWas)
{
    const NoResultCase& c = GetParam();
    // Starts from the mesh pair; each set field then overrides its part.
    addMeshPair(motion(), motion());
    if (c.activeModel)
        doc.setPdgeModelPolyData(movingId, keep(c.activeModel()));
    if (c.otherModel)
        doc.setPdgeModelPolyData(targetId, keep(c.otherModel()));
    if (!c.activeSelection.empty())
    {
        keep(selection(c.activeSelection));
        doc.setPdgeModelSelection(movingId, selections.back());
    }
    if (c.activeMarkers)
        doc.setPdgeMarkerPolyData(movingId, keep(c.activeMarkers()));
    // The same document is run twice, adding then replacing; each run must leave it unchanged, so
    // the second sees the same setup.
    for (bool replacing : {false, true})
    {
        SCOPED_TRACE(replacing ? "Replacing" : "Adding");
        const std::vector<vtkPolyData*> before = modelData();
        const Run r = run(c.classId, replacing);
        EXPECT_TRUE(r.boxes.isEmpty());
        EXPECT_TRUE(r.warned(c.warning)) << r.warnings.join("\n").toStdString();
        if (c.debugLine)
            EXPECT_TRUE(r.logged(c.debugLine));
        // Same geometry pointers and names: no model was added, replaced or renamed.
        EXPECT_EQ(modelData(), before);
        EXPECT_EQ(doc.getPdgeName(movingId), "moving");
        EXPECT_EQ(doc.getPdgeName(targetId), "target");
    }
}

// A polydata without points or cells.
vtkSmartPointer<vtkPolyData> emptyModel()
{
    return vtkSmartPointer<vtkPolyData>::New();
}

// Each case is named by its what field. pointRow(5, 1.0) against pointRow(5, 3.7) sets consecutive
// gaps 2, 4, 6, 8 against 7.4, 14.8, 22.2, 29.6; pointRow(2001, 0.01) puts 2001 points on the x
// axis up to 0.01 * 2000 * 2001 = 40020.
INSTANTIATE_TEST_SUITE_P(
    Runs, AlignmentNoResults,
    testing::Values(
        NoResultCase{"ProcrustesUnequalSelections",
                     "TProcrustesAlignmentFilter",
                     nullptr,
                     nullptr,
                     {3, 40, 77},
                     nullptr,
                     "TProcrustesAlignmentFilter::executeFilter(): 3 selected source points cannot "
                     "be paired with 4 selected target points, no result."},
        // The active model is VTK ICP's target.
        NoResultCase{"VtkIcpSourceWithoutPoints",
                     "TVtkICPAlignmentFilter",
                     nullptr,
                     emptyModel,
                     {},
                     nullptr,
                     "TVtkICPAlignmentFilter::executeFilter(): the moving model has no points, "
                     "no result."},
        NoResultCase{"VtkIcpTargetWithoutCells",
                     "TVtkICPAlignmentFilter",
                     [] { return pointsOf(ShapeTest::bumpyShape(20), false); },
                     nullptr,
                     {},
                     nullptr,
                     "TVtkICPAlignmentFilter::executeFilter(): the target model has no cells, "
                     "no result."},
        // With one pair the landmark transform moved the model to the origin.
        NoResultCase{"VtkIcpOnePointEach",
                     "TVtkICPAlignmentFilter",
                     [] { return pointAt(0.11, 0.19, 0.31); },
                     [] { return pointAt(0.1, 0.2, 0.3); },
                     {},
                     nullptr,
                     "TVtkICPAlignmentFilter::executeFilter(): 1 moving and 1 target points; the "
                     "landmark transform needs 3 on each side, no result."},
        NoResultCase{"VtkIcpOnePointSource",
                     "TVtkICPAlignmentFilter",
                     nullptr,
                     [] { return pointAt(0.1, 0.2, 0.3); },
                     {},
                     nullptr,
                     "the landmark transform needs 3 on each side, no result."},
        NoResultCase{"VtkIcpTwoPointSource",
                     "TVtkICPAlignmentFilter",
                     nullptr,
                     [] { return pointRow(2, 1.0); },
                     {},
                     nullptr,
                     "the landmark transform needs 3 on each side, no result."},
        NoResultCase{"VtkIcpTwoPointTarget",
                     "TVtkICPAlignmentFilter",
                     [] { return pointRow(2, 1.0); },
                     nullptr,
                     {},
                     nullptr,
                     "target points; the landmark transform needs 3 on each side, no result."},
        NoResultCase{"RansacWithoutTransform",
                     "TVelaRansacAlignmentFilter",
                     [] { return pointRow(5, 1.0); },
                     [] { return pointRow(5, 3.7); },
                     {},
                     nullptr,
                     "TVelaRansacAlignmentFilter::executeFilter(): no transform was found, no "
                     "result.",
                     "TVelaRansacAlignmentFilter::executeFilter(): NO PROPER TRANSFORM: # of "
                     "transforms = 0"},
        NoResultCase{"RansacPastTwoThousandPoints",
                     "TVelaRansacAlignmentFilter",
                     [] { return pointRow(2001, 0.01); },
                     [] { return sevenPoints(0.1); },
                     {},
                     nullptr,
                     "TVelaRansacAlignmentFilter::executeFilter(): vtkVelaRansacAlignmentFilter "
                     "failed, no result."},
        NoResultCase{"RansacOnTwoPoints",
                     "TVelaRansacAlignmentFilter",
                     [] { return pointRow(2, 1.0); },
                     [] { return sevenPoints(0.1); },
                     {},
                     nullptr,
                     "TVelaRansacAlignmentFilter::executeFilter(): vtkVelaRansacAlignmentFilter "
                     "failed, no result."},
        // Marker pairs at most 2 apart match none of the other model's, which lie 18 apart
        // or more.
        NoResultCase{"MarkerRansacWithoutTransform",
                     "TVelaMarkerRansacAlignmentFilter",
                     nullptr,
                     nullptr,
                     {},
                     [] { return pointRow(5, 0.1); },
                     "TVelaMarkerRansacAlignmentFilter::executeFilter(): no transform was found, "
                     "no result.",
                     "TVelaMarkerRansacAlignmentFilter::executeFilter(): NO PROPER TRANSFORM: # of "
                     "transforms = 0"}),
    [](const testing::TestParamInfo<NoResultCase>& info) { return info.param.what; });

// Box text shared by the six Procrustes cases whose moving selection does not give three usable
// point indices.
const char* const tooFewPoints = "The mesh should have at least 3 selected points for alignment";

// Changes the mesh pair (active "moving", other "target") before the run.
using Tweak = std::function<void(TVelaDocument&, int movingId, int targetId)>;

struct RefusalCase
{
    const char* what;
    const char* classId;
    Tweak tweak;
    const char* message;
    QMessageBox::Icon icon;
};

class AlignmentRefusals : public AlignmentFilterTest,
                          public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(AlignmentRefusals, ShowTheirBoxAndRunNothing)
{
    const RefusalCase& c = GetParam();
    addMeshPair(motion(), motion());
    // The tweak changes the document after the mesh pair exists and before model count and
    // geometry are recorded.
    c.tweak(doc, movingId, targetId);
    const int models = doc.getNumOfPdges();
    const std::vector<vtkPolyData*> before = modelData();

    const Run r = run(c.classId);

    // Exactly one box, titled with the filter's name.
    ASSERT_EQ(r.boxes.size(), 1);
    EXPECT_EQ(r.boxes[0].title, filterName(c.classId));
    EXPECT_EQ(r.boxes[0].text, c.message);
    EXPECT_EQ(r.boxes[0].icon, c.icon);
    EXPECT_EQ(doc.getNumOfPdges(), models);
    EXPECT_EQ(modelData(), before);
    // A refused run leaves no undo step behind.
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
}

// The selection of the moving model replaced by sel.
Tweak selecting(std::function<vtkSmartPointer<vtkSelection>()> sel)
{
    return [sel](TVelaDocument& doc, int movingId, int)
    {
        // Static inside the one lambda, so every Tweak made by selecting shares it, and the
        // selections outlive each test's document.
        static std::vector<vtkSmartPointer<vtkSelection>> kept;
        kept.push_back(sel());
        doc.setPdgeModelSelection(movingId, kept.back());
    };
}

void addThirdModel(TVelaDocument& doc)
{
    // Built once and reused by every call; it serves as both geometry and markers, so the third
    // model passes marker checks.
    static vtkSmartPointer<vtkPolyData> third = sevenPoints(1.0);
    TVDPolyDataGroupElement e = ShapeTest::model("third", third);
    e.markerPolyData = third;
    doc.addPdge(e);
}

// Named by what. Selections by cell, by value, inverted, past the points or empty all end in
// tooFewPoints, like two ids; the id 100000 lies beyond the roughly 400 points of bumpyShape(20).
INSTANTIATE_TEST_SUITE_P(
    Checks, AlignmentRefusals,
    testing::Values(RefusalCase{"ProcrustesTwoSelectedPoints", "TProcrustesAlignmentFilter",
                                selecting(
                                    [] {
                                        return selection({3, 40});
                                    }),
                                tooFewPoints, QMessageBox::Information},
                    RefusalCase{"ProcrustesCellSelection", "TProcrustesAlignmentFilter",
                                selecting(
                                    [] {
                                        return selection({3, 40, 77}, vtkSelectionNode::CELL);
                                    }),
                                tooFewPoints, QMessageBox::Information},
                    RefusalCase{"ProcrustesSelectionByValue", "TProcrustesAlignmentFilter",
                                selecting(
                                    [] {
                                        return selection({3, 40, 77}, vtkSelectionNode::POINT,
                                                         vtkSelectionNode::VALUES);
                                    }),
                                tooFewPoints, QMessageBox::Information},
                    RefusalCase{"ProcrustesInverseSelection", "TProcrustesAlignmentFilter",
                                selecting(
                                    [] {
                                        return selection({3, 40, 77}, vtkSelectionNode::POINT,
                                                         vtkSelectionNode::INDICES, true);
                                    }),
                                tooFewPoints, QMessageBox::Information},
                    RefusalCase{"ProcrustesIdPastThePoints", "TProcrustesAlignmentFilter",
                                selecting(
                                    [] {
                                        return selection({3, 40, 100000});
                                    }),
                                tooFewPoints, QMessageBox::Information},
                    RefusalCase{"ProcrustesEmptySelection", "TProcrustesAlignmentFilter",
                                selecting([] { return vtkSmartPointer<vtkSelection>::New(); }),
                                tooFewPoints, QMessageBox::Information},
                    RefusalCase{"ProcrustesTargetWithoutSelection", "TProcrustesAlignmentFilter",
                                [](TVelaDocument& doc, int, int targetId)
                                { doc.setPdgeModelSelection(targetId, nullptr); },
                                "Some visible models have no selection.", QMessageBox::Warning},
                    RefusalCase{"MarkerRansacTargetWithoutMarkers",
                                "TVelaMarkerRansacAlignmentFilter",
                                [](TVelaDocument& doc, int, int targetId)
                                { doc.setPdgeMarkerPolyData(targetId, nullptr); },
                                "Some visible models have no markers.", QMessageBox::Warning},
                    RefusalCase{"VtkIcpThreeVisible", "TVtkICPAlignmentFilter",
                                [](TVelaDocument& doc, int, int) { addThirdModel(doc); },
                                "Too few or too many visible models.", QMessageBox::Warning},
                    RefusalCase{"RansacOneVisible", "TVelaRansacAlignmentFilter",
                                [](TVelaDocument& doc, int, int targetId)
                                { doc.setPdgeVisibility(targetId, false); },
                                "Too few or too many visible models.", QMessageBox::Warning},
                    RefusalCase{"MarkerRansacHiddenActive", "TVelaMarkerRansacAlignmentFilter",
                                [](TVelaDocument& doc, int movingId, int)
                                {
                                    addThirdModel(doc);
                                    doc.setPdgeVisibility(movingId, false);
                                },
                                "The active model is not visible.", QMessageBox::Warning}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.what; });

struct ReplacingCase
{
    const char* classId;
    bool onClouds;    // RANSAC on model points needs small point sets
    bool movesTarget; // VTK ICP moves the model that is not active
};

class AlignmentReplacing : public AlignmentFilterTest,
                           public testing::WithParamInterface<ReplacingCase>
{
};

TEST_P(AlignmentReplacing, MovesInPlaceKeepingIdNameSelectionAndOneUndoRestores)
{
    const ReplacingCase& c = GetParam();
    vtkSmartPointer<vtkTransform> small = ShapeTest::rigidMotion(3.0, 0, 0, 1, 0.02, 0, 0);
    addMeshPair(small, small);
    if (c.onClouds)
    {
        // RANSAC cases swap both geometries for the seven-point cloud, the moving one moved by
        // motion().
        doc.setPdgeModelPolyData(targetId, keep(sevenPoints(0.1)));
        doc.setPdgeModelPolyData(movingId,
                                 keep(ShapeTest::transformed(sevenPoints(0.1), motion())));
    }
    // VTK ICP moves the model that is not active, so for it moved and fixed swap roles.
    const int moved = c.movesTarget ? targetId : movingId;
    const int fixed = c.movesTarget ? movingId : targetId;
    vtkPolyData* movedPd = doc.getPdgeModelPolyData(moved);
    vtkPolyData* fixedPd = doc.getPdgeModelPolyData(fixed);
    vtkSelection* movedSelection = doc.getPdgeModelSelection(moved);
    vtkProperty* movedProperty = doc.getPdgeModelProperty(moved);
    const QString name = doc.getPdgeName(moved);

    const Run r = run(c.classId, true);

    ASSERT_EQ(doc.getNumOfPdges(), 2) << r.warnings.join("\n").toStdString();
    EXPECT_EQ(doc.getPdgeName(moved), name);
    // Replacing puts a new geometry object on the same model id, closer to the fixed model than
    // the old one was.
    EXPECT_NE(doc.getPdgeModelPolyData(moved), movedPd);
    EXPECT_LT(maxPointDistance(doc.getPdgeModelPolyData(moved), fixedPd),
              maxPointDistance(movedPd, fixedPd));
    EXPECT_EQ(doc.getPdgeModelSelection(moved), movedSelection);
    EXPECT_EQ(doc.getPdgeModelProperty(moved), movedProperty);
    EXPECT_EQ(doc.getPdgeModelPolyData(fixed), fixedPd);

    // One undo restores the original geometry object and empties the history, so the run took
    // exactly one snapshot.
    TDocumentSnapshotMananger::getInst()->undo();
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeModelPolyData(moved), movedPd);
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
}

// Cases are named by their class id.
INSTANTIATE_TEST_SUITE_P(Filters, AlignmentReplacing,
                         testing::Values(ReplacingCase{"TProcrustesAlignmentFilter", false, false},
                                         ReplacingCase{"TVtkICPAlignmentFilter", false, true},
                                         ReplacingCase{"TVelaRansacAlignmentFilter", true, false},
                                         ReplacingCase{"TVelaMarkerRansacAlignmentFilter", false,
                                                       false}),
                         [](const testing::TestParamInfo<ReplacingCase>& info)
                         { return info.param.classId; });
} // namespace

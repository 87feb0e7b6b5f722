// The bottom-plane transform on planes handed over by the recording finder, and the
// find-object filter on real meshes (beside the recording toolkit, whose
// normal-correction steps record when they run).
#include "FixtureBuilder.h"
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "VTKUtil.h"
#include "WorkflowTestSupport.h"

#include <QApplication>
#include <QVariantList>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace WorkflowTest;

// Class ids from the recording log in run order; an unset property gives an empty list.
QStringList recordedIds()
{
    QStringList ids;
    for (const QVariant& step : qApp->property("recordedSteps").toList())
        ids.append(step.toMap().value("id").toString());
    return ids;
}

// Clears the log and the failing-step switch before each test. "finderPlane" is not reset here, so
// each test that needs the finder sets it itself.
class Recording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qApp->setProperty("recordedSteps", QVariantList());
        qApp->setProperty("failingStep", QVariant());
        // Bound to this fixture's document and deleted in TearDown, which runs before the members
        // are destroyed.
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    int addActive(const TVDPolyDataGroupElement& e)
    {
        const int id = doc.addPdge(e);
        doc.setActivePdge(id);
        return id;
    }

    // Declared before doc, so it is destroyed after doc and what it holds outlives the document.
    FixtureBuilder fixtures;
    TVelaDocument doc;
};

using BottomPlane = Recording;

struct PlaneRow
{
    const char* what;
    std::array<double, 6> plane; // origin, normal
    std::vector<std::array<double, 3>> model;
    // Expected height of each model point above the floor afterwards.
    std::vector<double> heights;
};

class BottomPlaneTable : public BottomPlane, public ::testing::WithParamInterface<PlaneRow>
{
};

TEST_P(BottomPlaneTable, StandsTheModelOnThePlane)
{
    const PlaneRow& row = GetParam();
    // The recording finder reports this plane when the transform runs it.
    qApp->setProperty("finderPlane", QVariantList(row.plane.begin(), row.plane.end()));
    vtkSmartPointer<vtkPolyData> pd = points(row.model);
    // Three markers on y = 5; the plane itself comes from the property, not from these points.
    vtkSmartPointer<vtkPolyData> markers = points({{0, 5, 0}, {1, 5, 0}, {0, 5, 1}});
    TVDPolyDataGroupElement e = model("stand", pd, markers);
    const int id = addActive(e);
    // Kept to check that the transform leaves the element's property object in place.
    vtkProperty* property = doc.getPdgeModelProperty(id);

    VTKUtil::runFilter("TVelaTransformByBottomPlaneFilter", &doc, false, nullptr, true);

    ASSERT_EQ(doc.getNumOfPdges(), 1);
    vtkPolyData* moved = doc.getPdgeModelPolyData(id);
    // The model is replaced by new data, not changed in place, which is why undo can give back the
    // original pointer.
    ASSERT_NE(moved, pd.Get());
    ASSERT_EQ(moved->GetNumberOfPoints(), pd->GetNumberOfPoints());
    for (vtkIdType i = 0; i < moved->GetNumberOfPoints(); ++i)
        EXPECT_NEAR(moved->GetPoint(i)[1], row.heights[i], 1e-9) << i;
    // Rigid: distances between points stay.
    EXPECT_NEAR(std::sqrt(vtkMath::Distance2BetweenPoints(moved->GetPoint(0), moved->GetPoint(1))),
                std::sqrt(vtkMath::Distance2BetweenPoints(pd->GetPoint(0), pd->GetPoint(1))), 1e-9);
    EXPECT_NE(doc.getPdgeMarkerPolyData(id), markers.Get());
    EXPECT_EQ(doc.getPdgeName(id), "stand");
    EXPECT_EQ(doc.getPdgeModelProperty(id), property);
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getPdgeModelPolyData(id), pd.Get());
    EXPECT_EQ(doc.getPdgeMarkerPolyData(id), markers.Get());
}

// Heights are y after the move. With the plane y = 5 and normal +y, "above" moves y 6 and 9 to 1
// and 4, and "below" moves y 4 and 1 to 1 and 4 as well. "centreOnThePlane", whose two points
// average 5, ends at 2 and -2. "longNormal" expects the same as "above" with a normal of length 3,
// and "zUp" expects the old z as the height.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, BottomPlaneTable,
    ::testing::Values(PlaneRow{"above", {0, 5, 0, 0, 1, 0}, {{0, 6, 0}, {2, 9, 1}}, {1, 4}},
                      PlaneRow{"below", {0, 5, 0, 0, 1, 0}, {{0, 4, 0}, {2, 1, 1}}, {1, 4}},
                      PlaneRow{
                          "centreOnThePlane", {0, 5, 0, 0, 1, 0}, {{0, 7, 0}, {0, 3, 0}}, {2, -2}},
                      PlaneRow{"zUp", {0, 0, 0, 0, 0, 1}, {{1, 2, 3}, {4, 5, 6}}, {3, 6}},
                      PlaneRow{"longNormal", {0, 5, 0, 0, 3, 0}, {{0, 6, 0}, {2, 9, 1}}, {1, 4}}),
    [](const ::testing::TestParamInfo<PlaneRow>& info) { return std::string(info.param.what); });

TEST_F(BottomPlane, UnusablePlanesGiveNoResultAndNoNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    vtkSmartPointer<vtkPolyData> pd = points({{0, 6, 0}, {2, 9, 1}});
    vtkSmartPointer<vtkPolyData> markers = points({{0, 5, 0}, {1, 5, 0}, {0, 5, 1}});
    const int id = addActive(model("stand", pd, markers));
    // A zero normal, a NaN in the normal, a NaN in the origin, and no plane at all: each must
    // leave the model pointer unchanged and log a warning naming the filter.
    for (const QVariantList& plane :
         {QVariantList{0, 5, 0, 0, 0, 0}, QVariantList{0, 5, 0, nan, 1, 0},
          QVariantList{nan, 5, 0, 0, 1, 0}, QVariantList()})
    {
        qApp->setProperty("finderPlane", plane);
        WarningLog log;
        VTKUtil::runFilter("TVelaTransformByBottomPlaneFilter", &doc, false, nullptr, true);
        EXPECT_EQ(doc.getPdgeModelPolyData(id), pd.Get());
        EXPECT_TRUE(log.contains("TVelaTransformByBottomPlaneFilter"));
    }
    // The original data must not have been written with NaN by any of the failed runs.
    EXPECT_TRUE(allPointsFinite(pd));
}

// One modal message and an empty log mean the filter refused before running any recorded step.
TEST_F(BottomPlane, AnEmptyMarkerSetIsRefused)
{
    vtkSmartPointer<vtkPolyData> pd = points({{0, 6, 0}});
    vtkNew<vtkPolyData> noMarkers;
    addActive(model("stand", pd, noMarkers));
    ModalAutoCloser closer;
    VTKUtil::runFilter("TVelaTransformByBottomPlaneFilter", &doc, false, nullptr, true);
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].text, "The active model has no marker.");
    EXPECT_TRUE(recordedIds().isEmpty());
}

// Under replacing, the original stays and the merge is added as a second element, placed at
// heights 1 and 4 like the "above" row.
TEST_F(BottomPlane, TheMergeIsAddedOnThePlaneAlsoUnderReplacing)
{
    qApp->setProperty("finderPlane", QVariantList{0, 5, 0, 0, 1, 0});
    vtkSmartPointer<vtkPolyData> pd = points({{0, 6, 0}, {2, 9, 1}});
    vtkSmartPointer<vtkPolyData> markers = points({{0, 5, 0}, {1, 5, 0}, {0, 5, 1}});
    const int id = addActive(model("stand", pd, markers));
    VTKUtil::runFilter("TVelaMergeAndTransformByBottomPlaneFilter", &doc, false, nullptr, true);
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeModelPolyData(id), pd.Get());
    // Index 1 is the element added second, the merge.
    const int merged = doc.getPdgeObjId(1);
    EXPECT_EQ(doc.getPdgeName(merged), "merged");
    EXPECT_NEAR(minCoordinate(doc.getPdgeModelPolyData(merged), 1), 1.0, 1e-9);
    EXPECT_NEAR(maxCoordinate(doc.getPdgeModelPolyData(merged), 1), 4.0, 1e-9);
}

// A fan of `triangles` triangles around (x, 0, 0), radius 1: one connected region.
void addFan(vtkPoints* pts, vtkCellArray* polys, double x, int triangles)
{
    // There are triangles + 1 rim points at angles 2 pi i / (triangles + 1), so the fan leaves one
    // gap; 30 triangles give 31 rim points, 32 points in all.
    const vtkIdType centre = pts->InsertNextPoint(x, 0, 0);
    // Rim points are numbered from here on, so triangle i joins the centre, first + i and first +
    // i + 1.
    const vtkIdType first = pts->GetNumberOfPoints();
    for (int i = 0; i <= triangles; ++i)
    {
        const double a = 2.0 * vtkMath::Pi() * i / (triangles + 1);
        pts->InsertNextPoint(x + std::cos(a), std::sin(a), 0.0);
    }
    for (int i = 0; i < triangles; ++i)
    {
        const vtkIdType tri[3] = {centre, first + i, first + i + 1};
        polys->InsertNextCell(3, tri);
    }
}

// Each pair is a fan centre x and its triangle count, added in order into one point set and one
// cell array.
vtkSmartPointer<vtkPolyData> fans(const std::vector<std::pair<double, int>>& parts)
{
    vtkNew<vtkPoints> pts;
    vtkNew<vtkCellArray> polys;
    for (const auto& [x, triangles] : parts)
        addFan(pts, polys, x, triangles);
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetPolys(polys);
    return pd;
}

using FindObject = Recording;

TEST_F(FindObject, KeepsTheLargestPartAloneWhenTheOtherIsFar)
{
    vtkNew<vtkAppendPolyData> both;
    vtkSmartPointer<vtkPolyData> large = sphereMesh(0, 0, 0, 5, 16);
    vtkSmartPointer<vtkPolyData> small = sphereMesh(100, 0, 0, 3, 8);
    // The small part is appended first, so the largest part is not first in the input.
    both->AddInputData(small);
    both->AddInputData(large);
    both->Update();
    TVDPolyDataGroupElement e = model("two", both->GetOutput());
    // A selection is set to check that the filter drops it.
    e.modelSelection = fixtures.selection();
    const int id = addActive(e);
    VTKUtil::runFilter("TVelaFindObjectAndCorrectNormalOrientationFilter", &doc, false, nullptr,
                       true);
    vtkPolyData* out = doc.getPdgeModelPolyData(id);
    EXPECT_EQ(out->GetNumberOfPoints(), large->GetNumberOfPoints());
    EXPECT_LT(maxCoordinate(out, 0), 5.0 + 1e-6);
    EXPECT_FALSE(doc.getPdgeModelSelection(id));
    EXPECT_TRUE(recordedIds().isEmpty()); // no scanner poses: nothing to correct
}

TEST_F(FindObject, KeepsBothPartsWhenTheyLieClose)
{
    vtkNew<vtkAppendPolyData> both;
    vtkSmartPointer<vtkPolyData> large = sphereMesh(0, 0, 0, 5, 16);
    // The centres are 6 apart, so the two spheres' extents overlap along x (large -5..5, small
    // 3..9), but they stay separate cell regions.
    vtkSmartPointer<vtkPolyData> small = sphereMesh(6, 0, 0, 3, 8);
    both->AddInputData(small);
    both->AddInputData(large);
    both->Update();
    const int id = addActive(model("two", both->GetOutput()));
    VTKUtil::runFilter("TVelaFindObjectAndCorrectNormalOrientationFilter", &doc, false, nullptr,
                       true);
    vtkPolyData* out = doc.getPdgeModelPolyData(id);
    ASSERT_EQ(out->GetNumberOfPoints(), large->GetNumberOfPoints() + small->GetNumberOfPoints());
    // The largest part comes first.
    EXPECT_LT(out->GetPoint(0)[0], 5.0 + 1e-6);
    EXPECT_GT(maxCoordinate(out, 0), 8.0);
}

// Sizes 10, 30, 30 in this order: the third is the largest, the second the second.
TEST_F(FindObject, AmongEqualSizesTheLaterPartWins)
{
    // The fan at -1000 has 12 points and the others 32 each; 64 expected points means both
    // 30-triangle fans stay, and a minimum x above -2 means the small fan was dropped.
    vtkSmartPointer<vtkPolyData> pd = fans({{-1000.0, 10}, {0.0, 30}, {0.5, 30}});
    const int id = addActive(model("fans", pd));
    VTKUtil::runFilter("TVelaFindObjectAndCorrectNormalOrientationFilter", &doc, false, nullptr,
                       true);
    vtkPolyData* out = doc.getPdgeModelPolyData(id);
    ASSERT_EQ(out->GetNumberOfPoints(), 2 * 32);
    EXPECT_DOUBLE_EQ(out->GetPoint(0)[0], 0.5);
    EXPECT_GT(minCoordinate(out, 0), -2.0);
}

TEST_F(FindObject, OnePartWithScannerPosesIsCorrectedOnce)
{
    // Every point maps to pose 0 through "ctw_indices"; "model_ctw" holds one identity matrix as
    // 16 components.
    vtkSmartPointer<vtkPolyData> pd = sphereMesh(0, 0, 0, 5);
    vtkNew<vtkIdTypeArray> poseIndices;
    poseIndices->SetName("ctw_indices");
    poseIndices->SetNumberOfValues(pd->GetNumberOfPoints());
    poseIndices->Fill(0);
    pd->GetPointData()->AddArray(poseIndices);
    vtkDoubleArray* poses = fixtures.adopt(vtkDoubleArray::New());
    poses->SetNumberOfComponents(16);
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    poses->InsertNextTuple(identity);
    TVDPolyDataGroupElement e = model("one", pd);
    e.dataArrays.insert("model_ctw", poses);
    const int id = addActive(e);
    VTKUtil::runFilter("TVelaFindObjectAndCorrectNormalOrientationFilter", &doc, false, nullptr,
                       true);
    // Exactly one correction step is recorded for the single part.
    EXPECT_EQ(recordedIds(), QStringList({"TVelaCorrectPointNormalOrientationFilter"}));
    EXPECT_EQ(doc.getPdgeModelPolyData(id)->GetNumberOfPoints(), pd->GetNumberOfPoints());
}

TEST_F(FindObject, AnEmptyMeshGivesNoResult)
{
    vtkNew<vtkPolyData> empty;
    const int id = addActive(model("empty", empty));
    WarningLog log;
    VTKUtil::runFilter("TVelaFindObjectAndCorrectNormalOrientationFilter", &doc, false, nullptr,
                       true);
    // With no result the element keeps its original data pointer.
    EXPECT_EQ(doc.getPdgeModelPolyData(id), empty.Get());
    EXPECT_TRUE(log.contains("TVelaFindObjectAndCorrectNormalOrientationFilter"));
}

// Every vertex of a cloud is a region of its own: the cloud is refused, under both
// policies, with or without vertex cells, instead of shrinking to one point.
TEST_F(FindObject, RefusesAPointCloud)
{
    vtkSmartPointer<vtkPolyData> mesh = sphereMesh(0, 0, 0, 5, 16);
    for (bool withVertices : {true, false})
    {
        vtkNew<vtkPolyData> cloud;
        // Shares the mesh's points but has no polygons.
        cloud->SetPoints(mesh->GetPoints());
        if (withVertices)
        {
            vtkNew<vtkCellArray> verts;
            // One vertex cell per point.
            for (vtkIdType i = 0; i < cloud->GetNumberOfPoints(); ++i)
                verts->InsertNextCell(1, &i);
            cloud->SetVerts(verts);
        }
        const int id = addActive(model("cloud", cloud));
        for (bool replacing : {false, true})
        {
            SCOPED_TRACE(testing::Message() << (withVertices ? "vertices, " : "no cells, ")
                                            << (replacing ? "Replacing" : "Adding"));
            // Neither policy may add or remove an element.
            const int count = doc.getNumOfPdges();
            WarningLog log;
            VTKUtil::runFilter("TVelaFindObjectAndCorrectNormalOrientationFilter", &doc, false,
                               nullptr, replacing);
            EXPECT_EQ(doc.getNumOfPdges(), count);
            EXPECT_EQ(doc.getPdgeModelPolyData(id), cloud.Get());
            EXPECT_EQ(cloud->GetNumberOfPoints(), mesh->GetNumberOfPoints());
            EXPECT_TRUE(log.contains("TVelaFindObjectAndCorrectNormalOrientationFilter::"
                                     "executeFilter(): the model has no polygons: finding the "
                                     "object needs a mesh, no result"));
        }
    }
}
} // namespace

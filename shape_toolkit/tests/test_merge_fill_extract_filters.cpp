// Merging the visible models and their markers, hole filling, point-cloud extraction
// and the sample filter's dialog, through VTKUtil::runFilter on real documents.
#include "KernelFilterFixture.h"
#include "QtGTestPrinters.h"

#include <QComboBox>

#include <vtkFeatureEdges.h>
#include <vtkSphereSource.h>

namespace
{
using namespace KernelFilterTest;

class MergeFillExtract : public Fixture
{
protected:
    // n points on the line y = row.
    static vtkSmartPointer<vtkPolyData> row(int n, double y)
    {
        std::vector<Vec3> points;
        for (int i = 0; i < n; ++i)
            points.push_back({double(i), y, 0});
        return cloud(points);
    }
};

struct MarkerCase
{
    const char* name;
    int activeMarkers; // -1: none, else the number of marker points
    int otherMarkers;
    bool activeHidden;
    bool box;
    int mergedMarkers; // -1: the merged model has no marker poly data
};

void PrintTo(const MarkerCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppendMarkers : public MergeFillExtract, public testing::WithParamInterface<MarkerCase>
{
};

// Models a (active) and b are visible; c is hidden and d locked, both with markers.
TEST_P(AppendMarkers, MergesTheListedModelsInOrderWithTheirMarkers)
{
    const MarkerCase& c = GetParam();
    const int a = add(row(2, 0), "a");
    const int b = add(row(3, 1), "b", false);
    const int hidden = add(row(4, 2), "c", false);
    const int locked = add(row(5, 3), "d", false);
    doc.setPdgeVisibility(hidden, false);
    doc.setPdgeLockFlag(locked, true);
    setMarkers(hidden, row(7, 9));
    setMarkers(locked, row(7, 9));
    if (c.activeMarkers >= 0)
        setMarkers(a, row(c.activeMarkers, 5));
    if (c.otherMarkers >= 0)
        setMarkers(b, row(c.otherMarkers, 6));
    if (c.activeHidden)
        doc.setPdgeVisibility(a, false);
    const auto before = fingerprint(doc);

    // Replacing is asked for: the merge is added all the same.
    const RunRecord record = run("TAppendPolyDataFilter", true);

    if (c.box)
    {
        ASSERT_EQ(record.boxes.size(), 1);
        EXPECT_EQ(record.boxes[0].title, "AppendPolyDataFilter");
        EXPECT_EQ(record.boxes[0].text, "The active model has no marker.");
        EXPECT_EQ(record.boxes[0].icon, QMessageBox::Warning);
    }
    else
    {
        EXPECT_TRUE(record.boxes.isEmpty());
    }
    ASSERT_EQ(doc.getNumOfPdges(), 5);
    std::vector<ModelPrint> inputs = fingerprint(doc);
    inputs.resize(4);
    EXPECT_EQ(inputs, before);
    const int merged = doc.getPdgeObjId(4);
    EXPECT_EQ(doc.getPdgeName(merged), "merged");
    vtkPolyData* pd = doc.getPdgeModelPolyData(merged);
    const std::vector<double> ys =
        c.activeHidden ? std::vector<double>{1, 1, 1} : std::vector<double>{0, 0, 1, 1, 1};
    ASSERT_EQ(pd->GetNumberOfPoints(), static_cast<vtkIdType>(ys.size()));
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
        EXPECT_EQ(pointOf(pd, i)[1], ys[i]) << i;
    vtkPolyData* markers = doc.getPdgeMarkerPolyData(merged);
    if (c.mergedMarkers < 0)
    {
        EXPECT_FALSE(markers);
    }
    else
    {
        ASSERT_TRUE(markers);
        EXPECT_EQ(markers->GetNumberOfPoints(), c.mergedMarkers);
        // Marker rows in list order: the active model's (y = 5) before the other's.
        if (c.activeMarkers > 0 && c.otherMarkers > 0)
        {
            EXPECT_EQ(pointOf(markers, 0)[1], 5.0);
            EXPECT_EQ(pointOf(markers, c.mergedMarkers - 1)[1], 6.0);
        }
    }
    EXPECT_TRUE(doc.getPdgeModelProperty(merged));
    for (int id : {a, b, hidden, locked})
        EXPECT_NE(doc.getPdgeModelProperty(merged), doc.getPdgeModelProperty(id));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendMarkers,
    testing::Values(MarkerCase{"active markers only", 2, -1, false, false, 2},
                    MarkerCase{"both have markers", 2, 3, false, false, 5},
                    MarkerCase{"active without markers", -1, 3, false, true, -1},
                    MarkerCase{"active with empty markers", 0, 3, false, true, -1},
                    MarkerCase{"hidden active with markers, listed without", 2, -1, true, false,
                               -1},
                    MarkerCase{"no markers at all", -1, -1, false, true, -1}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return std::to_string(info.index); });

TEST_F(MergeFillExtract, AppendWithOneModelAndUndo)
{
    add(row(4, 0));
    run("TAppendPolyDataFilter");
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(modelAt(1)->GetNumberOfPoints(), 4);
    EXPECT_EQ(modelAt(1)->GetNumberOfVerts(), 4);
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getNumOfPdges(), 1);
}

// A unit sphere without its cap above z = 0.9: one hole of radius about 0.44.
vtkSmartPointer<vtkPolyData> cappedSphere()
{
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(24);
    sphere->SetPhiResolution(24);
    sphere->SetRadius(1.0);
    sphere->Update();
    vtkPolyData* full = sphere->GetOutput();
    vtkNew<vtkCellArray> polys;
    vtkNew<vtkIdList> ids;
    for (vtkIdType c = 0; c < full->GetNumberOfCells(); ++c)
    {
        full->GetCellPoints(c, ids);
        double z = 0;
        for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
            z += pointOf(full, ids->GetId(k))[2] / ids->GetNumberOfIds();
        if (z < 0.9)
            polys->InsertNextCell(ids);
    }
    auto open = vtkSmartPointer<vtkPolyData>::New();
    open->SetPoints(full->GetPoints());
    open->SetPolys(polys);
    return open;
}

vtkIdType boundaryEdges(vtkPolyData* pd)
{
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(pd);
    edges->BoundaryEdgesOn();
    edges->FeatureEdgesOff();
    edges->NonManifoldEdgesOff();
    edges->ManifoldEdgesOff();
    edges->Update();
    return edges->GetOutput()->GetNumberOfLines();
}

TEST_F(MergeFillExtract, HolesUpToTheSizeAreFilled)
{
    vtkSmartPointer<vtkPolyData> open = cappedSphere();
    ASSERT_GT(boundaryEdges(open), 10);
    add(open);
    struct
    {
        const char* size;
        bool filled;
    } cases[] = {{"0.2", false}, {"1.0", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        const QString size = c.size;
        run("TVtkHoleFillingFilter", false,
            [size](QDialog* dialog) { ShapeTest::setLineEdit(dialog, "Set Hole Size", size); });
        ASSERT_EQ(doc.getNumOfPdges(), 2);
        vtkPolyData* result = modelAt(1);
        if (c.filled)
            EXPECT_EQ(boundaryEdges(result), 0);
        else
            EXPECT_EQ(boundaryEdges(result), boundaryEdges(open));
        // The unused pole point is gone with the cleaning.
        EXPECT_LT(result->GetNumberOfPoints(), open->GetNumberOfPoints());
        ASSERT_TRUE(result->GetPointData()->GetNormals());
        doc.deletePdge(doc.getPdgeObjId(1));
    }
}

// Two triangles with their own copies of the shared edge's points, and a fan of three
// triangles on one edge. With no hole to fill (size 0, or each triangle's own loop
// would count as one) the duplicates are merged and the fan is gone.
TEST_F(MergeFillExtract, HoleFillingMergesDuplicatesAndDropsNonManifoldFaces)
{
    vtkSmartPointer<vtkPolyData> mesh = cloud({{0, 0, 0},
                                               {1, 0, 0},
                                               {0, 1, 0},
                                               {1, 0, 0},
                                               {0, 1, 0},
                                               {1, 1, 0},
                                               {5, 0, 0},
                                               {6, 0, 0},
                                               {5, 1, 0},
                                               {5, -1, 0},
                                               {5, 0, 1}});
    mesh->SetVerts(nullptr);
    vtkNew<vtkCellArray> polys;
    const vtkIdType cells[5][3] = {{0, 1, 2}, {3, 5, 4}, {6, 7, 8}, {6, 7, 9}, {7, 6, 10}};
    for (const auto& t : cells)
        polys->InsertNextCell(3, t);
    mesh->SetPolys(polys);
    add(mesh);
    run("TVtkHoleFillingFilter", false,
        [](QDialog* dialog) { ShapeTest::setLineEdit(dialog, "Set Hole Size", "0"); });
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(modelAt(1)->GetNumberOfPoints(), 4);
    EXPECT_EQ(modelAt(1)->GetNumberOfPolys(), 2);
}

TEST_F(MergeFillExtract, ExtractingAMeshGivesOneVertexPerPoint)
{
    vtkSmartPointer<vtkPolyData> mesh = ShapeTest::bumpyShape(10);
    add(mesh);
    run("TExtractPointCloudFilter");
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = modelAt(1);
    EXPECT_EQ(result->GetNumberOfPoints(), mesh->GetNumberOfPoints());
    EXPECT_EQ(result->GetNumberOfVerts(), mesh->GetNumberOfPoints());
    EXPECT_EQ(result->GetNumberOfPolys(), 0);
    EXPECT_TRUE(result->GetPointData()->GetNormals());
}

TEST_F(MergeFillExtract, SampleDialogOpensOnTheFlaggedItemsAndCopiesTheModel)
{
    vtkSmartPointer<vtkPolyData> pd = row(3, 0);
    add(row(2, 1), "other", false);
    add(pd);
    QString angle, consistency;
    bool slider = false;
    run("TSampleFilter", false,
        [&](QDialog* dialog)
        {
            if (auto* combo =
                    qobject_cast<QComboBox*>(ShapeTest::formEditor(dialog, "FeatureAngle")))
                angle = combo->currentText();
            if (auto* combo =
                    qobject_cast<QComboBox*>(ShapeTest::formEditor(dialog, "Consistency")))
                consistency = combo->currentText();
            slider = ShapeTest::formEditor(dialog, "Splitting") != nullptr;
        });
    EXPECT_EQ(angle, "Value 3");
    EXPECT_EQ(consistency, "WHITE");
    EXPECT_TRUE(slider);
    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_EQ(modelAt(2)->GetNumberOfPoints(), 3);
    EXPECT_NE(modelAt(2), pd.Get());
    EXPECT_EQ(doc.getPdgeName(doc.getPdgeObjId(2)), "scan");
}
} // namespace

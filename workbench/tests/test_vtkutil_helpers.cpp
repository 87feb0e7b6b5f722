/*
 * Tests VTKUtil's helpers on small hand-built data, mostly a 3 x 3 grid from makeGrid whose "pid"
 * array keeps each point's original id, so pidsOf shows which points an extraction kept.
 * Selections are built from index nodes by indexNode and selectionOf, and nodeInverse reads a
 * node's INVERSE flag back to show the helpers leave the given selection as it was. The tests
 * cover the process-wide colour palettes, number formatting, identity checks, transforms of a
 * group element, point extraction, nearest-point copying of point data, selection and its inverse
 * on meshes and clouds, debug output through a captured Qt message handler, and texture references
 * in property copies.
 */
#include "VTKUtil.h"

#include "DataFingerprint.h"
#include "FileArrays.h"
#include "QtGTestPrinters.h"
#include "TExportCopy.h"
#include "TVDPolyDataGroupElement.h"

#include <gtest/gtest.h>

#include <QtDebug>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkIntArray.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOctreePointLocator.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>
#include <vtkTransform.h>

#include <array>
#include <set>
#include <string>

namespace
{
// Point id of grid corner (i, j) of a plane source with resolution 2 x 2.
vtkIdType gridId(int i, int j)
{
    // Plane source ids run row by row, 3 to a row: corner (2, 2) is 2 * 3 + 2 = 8 and corner (0,
    // 0) is 0.
    return j * 3 + i;
}

// A 3 x 3 point grid with 4 quads; point i carries the value i in "pid".
vtkSmartPointer<vtkPolyData> makeGrid()
{
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(0, 0, 0);
    plane->SetPoint1(2, 0, 0);
    plane->SetPoint2(0, 2, 0);
    plane->SetResolution(2, 2);
    plane->Update();
    auto grid = vtkSmartPointer<vtkPolyData>::New();
    grid->DeepCopy(plane->GetOutput());
    // Initialize drops the point arrays the plane source made, so "pid" ends up as the only point
    // array.
    grid->GetPointData()->Initialize();
    vtkNew<vtkIntArray> pid;
    pid->SetName("pid");
    for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i)
        pid->InsertNextValue(static_cast<int>(i));
    grid->GetPointData()->AddArray(pid);
    return grid;
}

vtkSmartPointer<vtkSelectionNode> indexNode(int fieldType, std::initializer_list<vtkIdType> ids)
{
    auto node = vtkSmartPointer<vtkSelectionNode>::New();
    node->SetFieldType(fieldType);
    // INDICES content means the list holds point or cell ids, as the field type decides.
    node->SetContentType(vtkSelectionNode::INDICES);
    vtkNew<vtkIdTypeArray> list;
    for (vtkIdType id : ids)
        list->InsertNextValue(id);
    node->SetSelectionList(list);
    return node;
}

vtkSmartPointer<vtkSelection>
selectionOf(std::initializer_list<vtkSmartPointer<vtkSelectionNode>> nodes)
{
    auto sel = vtkSmartPointer<vtkSelection>::New();
    for (const auto& node : nodes)
        sel->AddNode(node);
    return sel;
}

// The original point ids (through "pid") present in pd.
std::set<int> pidsOf(vtkPolyData* pd)
{
    std::set<int> ids;
    // Data without a "pid" array gives an empty set.
    auto* pid = vtkIntArray::SafeDownCast(pd->GetPointData()->GetArray("pid"));
    if (!pid)
        return ids;
    for (vtkIdType i = 0; i < pid->GetNumberOfTuples(); ++i)
        ids.insert(pid->GetValue(i));
    return ids;
}

int nodeInverse(vtkSelection* sel, unsigned int i)
{
    vtkInformation* props = sel->GetNode(i)->GetProperties();
    // A node without the key counts as not inverted.
    return props->Has(vtkSelectionNode::INVERSE()) ? props->Get(vtkSelectionNode::INVERSE()) : 0;
}

std::array<int, 3> colorBytes(vtkProperty* prop)
{
    double c[3];
    prop->GetColor(c);
    // Rounds each component to a byte so colours compare exactly, e.g. 174 / 255 turns back into
    // 174.
    return {int(c[0] * 255 + 0.5), int(c[1] * 255 + 0.5), int(c[2] * 255 + 0.5)};
}
} // namespace

// The only test of this program that colours properties: the counters are process-wide.
TEST(VTKUtilPalette, ModelAndMarkerPalettesCycleFromTheFirstColour)
{
    // The seven model colours in order; index i % 7 makes the eighth call, i = 7, wrap to the
    // first.
    const std::array<int, 3> model[7] = {{255, 255, 255}, {255, 236, 148}, {255, 174, 174},
                                         {255, 240, 170}, {176, 229, 124}, {180, 216, 231},
                                         {86, 186, 238}};
    for (int i = 0; i < 8; ++i)
    {
        vtkNew<vtkProperty> prop;
        // The point size starts at 7 so the check below shows the helper sets it to 1.
        prop->SetPointSize(7.0);
        VTKUtil::updatePropertyOfPolyDataInDefault(nullptr, prop);
        EXPECT_EQ(colorBytes(prop), model[i % 7]) << "model colour " << i;
        EXPECT_EQ(prop->GetPointSize(), 1.0);
    }
    vtkNew<vtkProperty> marker;
    VTKUtil::updatePropertyOfMarkerPolyData(nullptr, marker);
    // The first marker call gives this colour and the second the one after it, so the marker
    // sequence has its own start.
    EXPECT_EQ(colorBytes(marker), (std::array<int, 3>{255, 174, 174}));
    EXPECT_EQ(marker->GetPointSize(), 3.0);
    VTKUtil::updatePropertyOfMarkerPolyData(nullptr, marker);
    EXPECT_EQ(colorBytes(marker), (std::array<int, 3>{255, 255, 255}));
    // The marker counter runs apart from the model counter.
    vtkNew<vtkProperty> ninth;
    VTKUtil::updatePropertyOfPolyDataInDefault(nullptr, ninth);
    // The model counter has had 8 calls and no marker call advanced it, so the ninth colour is
    // model[8 % 7] = model[1].
    EXPECT_EQ(colorBytes(ninth), model[8 % 7]);
}

TEST(VTKUtilFormat, NumbersGetDecimalsByMagnitude)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Decimals follow magnitude: 0.005 gets 6, 0.01 to 0.5 get 4, 1 to 999.5 get 2, and from 1000
    // on none, with thousands separators; the sign does not change the choice.
    const Case doubles[] = {{0.005, "0.005000"}, {-0.005, "-0.005000"}, {0.5, "0.5000"},
                            {-0.5, "-0.5000"},   {12.0, "12.00"},       {500.0, "500.00"},
                            {999.5, "999.50"},   {12345.0, "12,345"},   {-1234567.0, "-1,234,567"},
                            {0.01, "0.0100"},    {1.0, "1.00"},         {1000.0, "1,000"}};
    for (const Case& c : doubles)
        EXPECT_EQ(VTKUtil::formatNumber(c.value), QString(c.text)) << c.value;

    // Float 500 prints without decimals where double 500 keeps two, so the float bands differ from
    // the double ones.
    EXPECT_EQ(VTKUtil::formatNumber(500.0f), QString("500"));
    EXPECT_EQ(VTKUtil::formatNumber(99.5f), QString("99.50"));
    EXPECT_EQ(VTKUtil::formatNumber(0.5f), QString("0.5000"));
    EXPECT_EQ(VTKUtil::formatNumber(0.001f), QString("0.001000"));

    const double dv[] = {0.5, 12345.0};
    // The array overloads give one string per element; a count of 0 or below gives an empty list.
    EXPECT_EQ(VTKUtil::formatNumber(dv, 2), (QStringList{"0.5000", "12,345"}));
    const float fv[] = {500.0f, 12.0f, 0.0f};
    // Float 0 gets six decimals, as the smallest magnitude.
    EXPECT_EQ(VTKUtil::formatNumber(fv, 3), (QStringList{"500", "12.00", "0.000000"}));
    EXPECT_TRUE(VTKUtil::formatNumber(dv, 0).isEmpty());
    EXPECT_TRUE(VTKUtil::formatNumber(fv, -1).isEmpty());
}

TEST(VTKUtilTransform, IsIdentityUsesMachineEpsilon)
{
    vtkNew<vtkMatrix4x4> m;
    EXPECT_TRUE(VTKUtil::isIdentity(m));
    // 1e-20 is below the double machine epsilon of about 2.2e-16 and still counts as identity;
    // 1e-15 is above it and does not, on the diagonal as well.
    m->SetElement(0, 3, 1e-20);
    EXPECT_TRUE(VTKUtil::isIdentity(m));
    m->SetElement(0, 3, 1e-15);
    EXPECT_FALSE(VTKUtil::isIdentity(m));
    m->Identity();
    m->SetElement(2, 2, 1.0 + 1e-15);
    EXPECT_FALSE(VTKUtil::isIdentity(m));
}

TEST(VTKUtilTransform, MovesModelAndMarkersIntoNewRegisteredPolyData)
{
    auto model = makeGrid();
    vtkNew<vtkPolyData> markers;
    vtkNew<vtkPoints> markerPoints;
    markerPoints->InsertNextPoint(1, 1, 1);
    markers->SetPoints(markerPoints);
    vtkNew<vtkSelection> selection;
    vtkNew<vtkProperty> prop;

    TVDPolyDataGroupElement e;
    e.modelPolyData = model;
    e.markerPolyData = markers;
    e.modelSelection = selection;
    e.modelProperty = prop;

    vtkNew<vtkTransform> move;
    move->Translate(10, 0, -1);
    QList<vtkObjectBase*> created;
    // created receives the new poly data objects; the caller owns them and deletes them at the
    // end.
    VTKUtil::applyTransformToPdge(&e, move, &created);

    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[0], e.modelPolyData);
    EXPECT_EQ(created[1], e.markerPolyData);
    EXPECT_NE(e.modelPolyData, model.GetPointer());
    // A count of 1 means the element holds only the reference the new object came with.
    EXPECT_EQ(e.modelPolyData->GetReferenceCount(), 1);
    double p[3];
    e.modelPolyData->GetPoint(gridId(2, 2), p);
    // Corner (2, 2) at x = 2, z = 0 moves by (10, 0, -1) to x = 12, z = -1.
    EXPECT_DOUBLE_EQ(p[0], 12.0);
    EXPECT_DOUBLE_EQ(p[2], -1.0);
    EXPECT_EQ(e.modelPolyData->GetNumberOfPolys(), 4);
    EXPECT_NE(e.modelPolyData->GetPointData()->GetArray("pid"), nullptr);
    e.markerPolyData->GetPoint(0, p);
    // The marker at (1, 1, 1) moves to x = 11.
    EXPECT_DOUBLE_EQ(p[0], 11.0);
    model->GetPoint(gridId(2, 2), p);
    EXPECT_DOUBLE_EQ(p[0], 2.0) << "the input stays where it was";
    // Selection and property keep the same objects.
    EXPECT_EQ(e.modelSelection, selection.GetPointer());
    EXPECT_EQ(e.modelProperty, prop.GetPointer());

    TVDPolyDataGroupElement bare;
    bare.modelPolyData = model;
    // Without markers only one object is created, so the list grows from 2 to 3.
    VTKUtil::applyTransformToPdge(&bare, move, &created);
    EXPECT_EQ(created.size(), 3);
    EXPECT_EQ(bare.markerPolyData, nullptr);
    // Each created object is released once, for the reference it came with.
    for (vtkObjectBase* o : created)
        o->Delete();
}

TEST(VTKUtilPoints, ExtractPointsByIndicesKeepsOrderAndSkipsIdsOutOfRange)
{
    auto grid = makeGrid();
    vtkNew<vtkIdTypeArray> ids;
    // Ids -1, 9 and 100 lie outside 0..8 and are skipped; 8, 0 and 4 are kept in the given order.
    for (vtkIdType id : {8, 0, -1, 9, 100, 4})
        ids->InsertNextValue(id);
    vtkNew<vtkPolyData> out;
    VTKUtil::extractPointsByIndices(grid, ids, out);
    ASSERT_EQ(out->GetNumberOfPoints(), 3);
    EXPECT_EQ(out->GetNumberOfCells(), 0);
    // Only points come out: no cells and no point arrays, not even "pid".
    EXPECT_EQ(out->GetPointData()->GetNumberOfArrays(), 0);
    double p[3];
    out->GetPoint(0, p);
    // Output point 0 is grid id 8 at (2, 2) and output point 2 is id 4 at (1, 1).
    EXPECT_DOUBLE_EQ(p[0], 2.0);
    EXPECT_DOUBLE_EQ(p[1], 2.0);
    out->GetPoint(2, p);
    EXPECT_DOUBLE_EQ(p[0], 1.0);
    EXPECT_DOUBLE_EQ(p[1], 1.0);
}

namespace
{
// Source: four points on the x axis with "Normals" (pointing along +x * i) and "temp".
vtkSmartPointer<vtkPolyData> makeSource()
{
    auto source = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    vtkNew<vtkDoubleArray> temp;
    temp->SetName("temp");
    for (int i = 0; i < 4; ++i)
    {
        points->InsertNextPoint(i, 0, 0);
        // The normal of point i is (i, 0, 0), so a copied normal's x tells which source point it
        // came from.
        normals->InsertNextTuple3(i, 0, 0);
        temp->InsertNextValue(100.0 + i);
    }
    source->SetPoints(points);
    source->GetPointData()->AddArray(normals);
    source->GetPointData()->AddArray(temp);
    return source;
}

vtkSmartPointer<vtkPolyData> makeDest(bool withNormals)
{
    auto dest = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(2.9, 0.2, 0); // nearest: source point 3
    points->InsertNextPoint(0.1, 0.0, 0); // nearest: 0
    points->InsertNextPoint(1.4, 0.0, 0); // nearest: 1
    dest->SetPoints(points);
    if (withNormals)
    {
        vtkNew<vtkFloatArray> normals;
        normals->SetName("Normals");
        normals->SetNumberOfComponents(3);
        for (int i = 0; i < 3; ++i)
            normals->InsertNextTuple3(0, 0, 1);
        dest->GetPointData()->AddArray(normals);
    }
    return dest;
}
} // namespace

TEST(VTKUtilPointData, CopiesNearestSourceValuesAndKeepsDestArrays)
{
    auto source = makeSource();
    auto dest = makeDest(true);
    // With no locator the helper finds nearest points itself; dest points nearest to source points
    // 3, 0 and 1 get temp values 103, 100 and 101.
    VTKUtil::copyPointDataByDistance(dest, source, nullptr);

    vtkPointData* pd = dest->GetPointData();
    auto* temp = pd->GetArray("temp");
    ASSERT_NE(temp, nullptr);
    ASSERT_EQ(temp->GetNumberOfTuples(), 3);
    EXPECT_DOUBLE_EQ(temp->GetTuple1(0), 103.0);
    EXPECT_DOUBLE_EQ(temp->GetTuple1(1), 100.0);
    EXPECT_DOUBLE_EQ(temp->GetTuple1(2), 101.0);
    ASSERT_NE(pd->GetNormals(), nullptr);
    EXPECT_STREQ(pd->GetNormals()->GetName(), "Normals");
    // An array the dest already has is not overwritten: its normals keep z = 1.
    EXPECT_DOUBLE_EQ(pd->GetNormals()->GetTuple3(0)[2], 1.0) << "dest keeps its own normals";
    // Dest's own normals plus the copied "temp" make two arrays.
    EXPECT_EQ(pd->GetNumberOfArrays(), 2);
}

TEST(VTKUtilPointData, GainsSourceNormalsAsActiveNormalsThroughAGivenLocator)
{
    auto source = makeSource();
    auto dest = makeDest(false);
    vtkNew<vtkOctreePointLocator> locator;
    locator->SetDataSet(source);
    // The locator is built on the source beforehand and handed to the helper.
    locator->BuildLocator();
    VTKUtil::copyPointDataByDistance(dest, source, locator);
    vtkDataArray* normals = dest->GetPointData()->GetNormals();
    ASSERT_NE(normals, nullptr);
    // Dest points 0 and 2 lie nearest source points 3 and 1, so their normals have x = 3 and x =
    // 1, and they become the active normals.
    EXPECT_DOUBLE_EQ(normals->GetTuple3(0)[0], 3.0);
    EXPECT_DOUBLE_EQ(normals->GetTuple3(2)[0], 1.0);
}

TEST(VTKUtilPointData, SourceWithoutPointsChangesNothing)
{
    vtkNew<vtkPolyData> empty;
    vtkNew<vtkDoubleArray> orphan;
    orphan->SetName("orphan");
    empty->GetPointData()->AddArray(orphan);
    auto dest = makeDest(false);
    // A source without points copies no array, not even its "orphan".
    VTKUtil::copyPointDataByDistance(dest, empty, nullptr);
    EXPECT_EQ(dest->GetPointData()->GetNumberOfArrays(), 0);
}

TEST(VTKUtilSelection, WithoutSelectionExtractionEmptiesAndInverseCopies)
{
    auto grid = makeGrid();
    vtkNew<vtkPolyData> out;
    out->DeepCopy(grid);
    // A null selection empties out although it held a copy of the grid.
    VTKUtil::applySelectionToPolyData(grid, nullptr, out);
    EXPECT_EQ(out->GetNumberOfPoints(), 0);
    EXPECT_EQ(out->GetNumberOfCells(), 0);

    out->DeepCopy(grid);
    vtkNew<vtkSelection> noNodes;
    VTKUtil::applySelectionToPolyData(grid, noNodes, out);
    EXPECT_EQ(out->GetNumberOfPoints(), 0);

    // The inverse of no selection is the whole input.
    VTKUtil::applyInverseSelectionToPolyData(grid, nullptr, out);
    EXPECT_EQ(out->GetNumberOfPoints(), 9);
    EXPECT_EQ(out->GetNumberOfPolys(), 4);
    EXPECT_EQ(out->GetPoints(), grid->GetPoints()) << "a shallow copy";
    vtkNew<vtkPolyData> out2;
    VTKUtil::applyInverseSelectionToPolyData(grid, noNodes, out2);
    EXPECT_EQ(out2->GetNumberOfPolys(), 4);
}

TEST(VTKUtilSelection, CellSelectionAndItsInverse)
{
    auto grid = makeGrid();
    auto sel = selectionOf({indexNode(vtkSelectionNode::CELL, {0})});
    vtkNew<vtkPolyData> selected;
    VTKUtil::applySelectionToPolyData(grid, sel, selected);
    // Cell 0 is the quad of points 0, 1, 3 and 4.
    EXPECT_EQ(selected->GetNumberOfPolys(), 1);
    EXPECT_EQ(pidsOf(selected), (std::set<int>{0, 1, 3, 4}));

    vtkNew<vtkPolyData> rest;
    VTKUtil::applyInverseSelectionToPolyData(grid, sel, rest);
    EXPECT_EQ(rest->GetNumberOfPolys(), 3);
    // Cells 1, 2 and 3 still use every point except 0.
    EXPECT_EQ(pidsOf(rest), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(nodeInverse(sel, 0), 0) << "the given selection stays unchanged";
}

TEST(VTKUtilSelection, InverseOfSeveralNodesIsTheComplementOfTheirUnion)
{
    auto grid = makeGrid();
    // Cells 0 and 3 are opposite corners of the grid.
    auto sel = selectionOf(
        {indexNode(vtkSelectionNode::CELL, {0}), indexNode(vtkSelectionNode::CELL, {3})});
    vtkNew<vtkPolyData> rest;
    VTKUtil::applyInverseSelectionToPolyData(grid, sel, rest);
    // Cells 0 and 3 go, leaving 1 and 2; points 0 and 8 belonged only to the removed cells.
    EXPECT_EQ(rest->GetNumberOfPolys(), 2);
    EXPECT_EQ(pidsOf(rest), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(nodeInverse(sel, 0), 0);
    EXPECT_EQ(nodeInverse(sel, 1), 0);

    vtkNew<vtkPolyData> both;
    VTKUtil::applySelectionToPolyData(grid, sel, both);
    EXPECT_EQ(both->GetNumberOfPolys(), 2);

    // An inverted node flips back: the complement of (not cell 0) or cell 3 is cell 0 alone
    // minus cell 3, i.e. cell 0.
    auto mixed = selectionOf(
        {indexNode(vtkSelectionNode::CELL, {0}), indexNode(vtkSelectionNode::CELL, {3})});
    // Node 0 now means every cell except cell 0.
    mixed->GetNode(0u)->GetProperties()->Set(vtkSelectionNode::INVERSE(), 1);
    vtkNew<vtkPolyData> onlyFirst;
    VTKUtil::applyInverseSelectionToPolyData(grid, mixed, onlyFirst);
    // The complement of (not cell 0) or cell 3 is cell 0 without cell 3, which is cell 0 and its
    // points 0, 1, 3 and 4.
    EXPECT_EQ(onlyFirst->GetNumberOfPolys(), 1);
    EXPECT_EQ(pidsOf(onlyFirst), (std::set<int>{0, 1, 3, 4}));
}

// A selection that combines its nodes by an expression of its own is complemented as
// a whole and keeps its expression.
TEST(VTKUtilSelection, InverseOfASelectionWithItsOwnExpression)
{
    auto grid = makeGrid();
    auto sel = selectionOf(
        {indexNode(vtkSelectionNode::CELL, {0, 1}), indexNode(vtkSelectionNode::CELL, {1, 2})});
    // The expression joins the node names with &, so only cells in both nodes, cell 1, are
    // selected.
    const std::string both = sel->GetNodeNameAtIndex(0) + "&" + sel->GetNodeNameAtIndex(1);
    sel->SetExpression(both);

    vtkNew<vtkPolyData> selected;
    VTKUtil::applySelectionToPolyData(grid, sel, selected);
    EXPECT_EQ(selected->GetNumberOfPolys(), 1) << "cell 1 alone";

    vtkNew<vtkPolyData> rest;
    VTKUtil::applyInverseSelectionToPolyData(grid, sel, rest);
    EXPECT_EQ(rest->GetNumberOfPolys(), 3);
    // Cells 0, 2 and 3 remain; point 2 belongs only to cell 1, so it alone is missing.
    EXPECT_EQ(pidsOf(rest), (std::set<int>{0, 1, 3, 4, 5, 6, 7, 8})) << "point 2 is only in cell 1";
    EXPECT_EQ(sel->GetExpression(), both);
    EXPECT_EQ(nodeInverse(sel, 0), 0);
}

TEST(VTKUtilSelection, InversePointSelectionOnAMeshRemovesTheCellsTouchingIt)
{
    auto grid = makeGrid();
    auto corner = selectionOf({indexNode(vtkSelectionNode::POINT, {gridId(0, 0)})});
    vtkNew<vtkPolyData> rest;
    VTKUtil::applyInverseSelectionToPolyData(grid, corner, rest);
    // Point 0 touches only cell 0, so three quads remain.
    EXPECT_EQ(rest->GetNumberOfPolys(), 3);
    EXPECT_EQ(pidsOf(rest).count(0), 0u);

    // Two point nodes: only the cells touching neither corner stay.
    auto corners = selectionOf({indexNode(vtkSelectionNode::POINT, {gridId(0, 0)}),
                                indexNode(vtkSelectionNode::POINT, {gridId(2, 2)})});
    vtkNew<vtkPolyData> middle;
    VTKUtil::applyInverseSelectionToPolyData(grid, corners, middle);
    // Corners 0 and 8 touch cells 0 and 3, so cells 1 and 2 remain.
    EXPECT_EQ(middle->GetNumberOfPolys(), 2);
    EXPECT_EQ(pidsOf(middle), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(VTKUtilSelection, MeshWithSomeVertexCellsKeepsItsPolygons)
{
    auto grid = makeGrid();
    vtkNew<vtkCellArray> verts;
    verts->InsertNextCell({gridId(0, 0)});
    verts->InsertNextCell({gridId(2, 2)});
    grid->SetVerts(verts);
    auto sel = selectionOf({indexNode(vtkSelectionNode::POINT, {gridId(0, 0)})});
    vtkNew<vtkPolyData> rest;
    VTKUtil::applyInverseSelectionToPolyData(grid, sel, rest);
    EXPECT_EQ(rest->GetNumberOfPolys(), 3);
    // The vertex at corner 8 survives; the one at the selected corner goes.
    EXPECT_EQ(rest->GetNumberOfVerts(), 1) << "the vertex of the unselected corner";
}

TEST(VTKUtilSelection, PointCloudWithVerticesLosesTheSelectedPoints)
{
    auto grid = makeGrid();
    vtkNew<vtkPolyData> cloud;
    cloud->SetPoints(grid->GetPoints());
    cloud->GetPointData()->ShallowCopy(grid->GetPointData());
    vtkNew<vtkCellArray> verts;
    // One vertex cell per point, so the cloud has no polygons.
    for (vtkIdType i = 0; i < 9; ++i)
        verts->InsertNextCell({i});
    cloud->SetVerts(verts);

    auto sel = selectionOf({indexNode(vtkSelectionNode::POINT, {2, 6})});
    vtkNew<vtkPolyData> rest;
    VTKUtil::applyInverseSelectionToPolyData(cloud, sel, rest);
    EXPECT_EQ(pidsOf(rest), (std::set<int>{0, 1, 3, 4, 5, 7, 8}));
    // Selecting points 2 and 6 takes their vertices along, leaving 7.
    EXPECT_EQ(rest->GetNumberOfVerts(), 7);

    vtkNew<vtkPolyData> selected;
    VTKUtil::applySelectionToPolyData(cloud, sel, selected);
    EXPECT_EQ(pidsOf(selected), (std::set<int>{2, 6}));
}

TEST(VTKUtilSelection, PointSetWithoutCellsKeepsItsUnselectedPoints)
{
    auto grid = makeGrid();
    vtkNew<vtkPolyData> cloud;
    cloud->SetPoints(grid->GetPoints());
    cloud->GetPointData()->ShallowCopy(grid->GetPointData());

    auto sel = selectionOf({indexNode(vtkSelectionNode::POINT, {2, 6})});
    vtkNew<vtkPolyData> rest;
    VTKUtil::applyInverseSelectionToPolyData(cloud, sel, rest);
    // With no cells at all, the unselected points are still kept.
    EXPECT_EQ(pidsOf(rest), (std::set<int>{0, 1, 3, 4, 5, 7, 8}));
}

namespace
{
// Collects messages for one test; cleared before each use.
QStringList capturedDebug;

void captureDebug(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    capturedDebug.append(msg);
}
} // namespace

TEST(VTKUtilDebug, PrintPointSetPointsLogsIndexOrIdWithCoordinates)
{
    auto grid = makeGrid();
    vtkNew<vtkIdTypeArray> ids;
    for (vtkIdType id : {8, 42, 1})
        ids->InsertNextValue(id);
    capturedDebug.clear();
    // The handler is installed only around the calls and the previous one restored right after.
    QtMessageHandler previous = qInstallMessageHandler(&captureDebug);
    // A count of 2 prints the first two points by index.
    VTKUtil::printPointSetPoints(grid->GetPoints(), 2);
    // Id 42 is out of range and skipped; ids 8 and 1 print with their id, though the count of 10
    // exceeds the list.
    VTKUtil::printPointSetPoints(grid->GetPoints(), ids, 10);
    VTKUtil::printPointSetPoints(nullptr, 5);
    VTKUtil::printPointSetPoints(grid->GetPoints(), nullptr, 5);
    qInstallMessageHandler(previous);
    // Null points or null ids print nothing, so only four lines appear.
    EXPECT_EQ(capturedDebug,
              (QStringList{"VTKUtil::printPointSetPoints():   0: (0.000000, 0.000000, 0.000000)",
                           "VTKUtil::printPointSetPoints():   1: (1.000000, 0.000000, 0.000000)",
                           "VTKUtil::printPointSetPoints():   8: (2.000000, 2.000000, 0.000000)",
                           "VTKUtil::printPointSetPoints():   1: (1.000000, 0.000000, 0.000000)"}));
}

namespace
{
// The grid as a model a file gives: a named lookup table on its scalars, normals,
// cell and field data with component names.
vtkSmartPointer<vtkPolyData> modelOf(vtkPolyData* grid, bool cloud)
{
    auto model = vtkSmartPointer<vtkPolyData>::New();
    // A deep copy, so the grid made by the caller shares no arrays with the model.
    model->DeepCopy(grid);
    if (cloud)
        FileArrays::makeCloud(model);
    FileArrays::add(model);
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    for (vtkIdType i = 0; i < model->GetNumberOfPoints(); ++i)
        normals->InsertNextTuple3(0, 0, 1);
    // SetNormals makes them the active normals.
    model->GetPointData()->SetNormals(normals);
    return model;
}
} // namespace

// VTK's extraction adds its id arrays to the data it reads; the helpers hand it data
// of their own, so that a model and the undo snapshots sharing it stay as they were.
TEST(VTKUtilSelection, HelpersLeaveTheirInputAsItWas)
{
    using Helper = void (*)(vtkPolyData*, vtkSelection*, vtkPolyData*);
    const Helper helpers[] = {&VTKUtil::applySelectionToPolyData,
                              &VTKUtil::applyInverseSelectionToPolyData};
    const int fields[] = {vtkSelectionNode::POINT, vtkSelectionNode::CELL};
    for (bool cloud : {false, true})
        for (Helper helper : helpers)
            for (int field : fields)
            {
                SCOPED_TRACE(std::string(cloud ? "cloud" : "mesh") + " " +
                             (helper == helpers[0] ? "selection" : "inverse") + " " +
                             (field == vtkSelectionNode::POINT ? "points" : "cells"));
                auto model = modelOf(makeGrid(), cloud);
                // Fingerprint, model time and lookup table time are taken before the call; any
                // change the extraction made to the model would show in one of them.
                const std::string before = DataFingerprint::of(model);
                const vtkMTimeType time = model->GetMTime();
                const vtkMTimeType tableTime =
                    model->GetPointData()->GetScalars()->GetLookupTable()->GetMTime();
                auto sel = selectionOf({indexNode(field, {0, 2})});
                vtkNew<vtkPolyData> out;
                helper(model, sel, out);
                // A non-empty output keeps the unchanged-input checks from passing on an
                // extraction that did nothing.
                EXPECT_GT(out->GetNumberOfPoints(), 0);
                EXPECT_EQ(DataFingerprint::of(model), before);
                EXPECT_EQ(model->GetMTime(), time);
                EXPECT_EQ(model->GetPointData()->GetScalars()->GetLookupTable()->GetMTime(),
                          tableTime);
                // The extraction's own result keeps what VTK gives it.
                EXPECT_TRUE(out->GetPointData()->HasArray("vtkOriginalPointIds"));
                EXPECT_TRUE(out->GetPointData()->HasArray("height"));
            }
}

// VTK 9.1's vtkProperty::DeepCopy takes no references on the textures it copies; the
// helper takes them, gives back those of the target it replaces, and the export copy
// of a property goes through it too.
TEST(VTKUtilProperty, DeepCopyHoldsTheTexturesItCopiesAndReleasesThoseItReplaces)
{
    vtkNew<vtkTexture> replaced;
    vtkNew<vtkTexture> copied;
    vtkNew<vtkProperty> source;
    source->SetTexture("unit0", copied);
    // Baseline count once the source holds its reference.
    const int copiedCount = copied->GetReferenceCount();
    {
        const int replacedCount = replaced->GetReferenceCount();
        vtkNew<vtkProperty> target;
        target->SetTexture("old", replaced);
        // The target's texture takes one reference on it.
        ASSERT_EQ(replaced->GetReferenceCount(), replacedCount + 1);
        VTKUtil::deepCopyProperty(target, source);
        EXPECT_EQ(replaced->GetReferenceCount(), replacedCount)
            << "the target let go of its old texture";
        EXPECT_EQ(target->GetTexture("unit0"), copied.GetPointer());
        EXPECT_EQ(target->GetNumberOfTextures(), 1);
        // The target holds one reference more on the copied texture.
        EXPECT_EQ(copied->GetReferenceCount(), copiedCount + 1);
    }
    // Destroying the target gives its reference back.
    EXPECT_EQ(copied->GetReferenceCount(), copiedCount)
        << "the target gave back the reference it took";
    {
        // The export copy holds a texture object of its own, so the copied texture's count does
        // not change.
        vtkSmartPointer<vtkProperty> own = TExportCopy::of(source.GetPointer());
        ASSERT_EQ(own->GetNumberOfTextures(), 1);
        EXPECT_NE(own->GetTexture("unit0"), copied.GetPointer()) << "a texture of its own";
        EXPECT_EQ(copied->GetReferenceCount(), copiedCount);
    }
    EXPECT_EQ(copied->GetReferenceCount(), copiedCount);
    EXPECT_EQ(source->GetTexture("unit0"), copied.GetPointer());
}

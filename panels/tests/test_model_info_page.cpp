// The property panel with the real model information page of the workflow toolkit,
// the only toolkit in this program's plugins folder.
#include "PanelsHostFixture.h"

#include "QtGTestPrinters.h"
#include "TVelaDocumentContentWidget.h"
#include "TVelaDocumentPropertyWidget.h"
#include "TVtkPolyDataProperty.h"

#include <QLocale>
#include <QTest>
#include <QTreeWidgetItem>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

namespace
{
// The sixteen row labels, in the order the page lists them in column 0.
const QStringList rowLabels = {"# Points", "# Vertices", "# Lines",  "# Polys",
                               "# Strips", "Memory",     "Min X",    "Max X",
                               "Min Y",    "Max Y",      "Min Z",    "Max Z",
                               "Center X", "Center Y",   "Center Z", "Diagonal Length"};

QStringList columnTexts(const QTreeWidgetItem* root, int column)
{
    QStringList texts;
    for (int i = 0; i < root->childCount(); ++i)
        texts.append(root->child(i)->text(column));
    return texts;
}

// GetActualMemorySize reports kibibytes, and English grouping renders 1234 as "1,234K".
QString memoryText(vtkPolyData* pd)
{
    return QLocale(QLocale::English, QLocale::AnyCountry)
               .toString(static_cast<qlonglong>(pd->GetActualMemorySize())) +
           "K";
}

// The one page the panel shows, checked as the toolkit builds it for pd.
QTreeWidgetItem* shownPage(TVelaDocumentPropertyWidget* panel, vtkPolyData* pd)
{
    // Exactly one root is expected. On any mismatch a failure is recorded and null is returned,
    // which the callers' ASSERT_TRUE turns into a stop.
    if (panel->topLevelItemCount() != 1)
    {
        ADD_FAILURE() << "pages shown: " << panel->topLevelItemCount();
        return nullptr;
    }
    QTreeWidgetItem* root = panel->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Model Info");
    EXPECT_EQ(root->toolTip(0), "Shows a basic information on the model.");
    EXPECT_EQ(root->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_TRUE(root->isExpanded());
    // Role 256 of the root must hold the page object as a QObject pointer, and role 257 must hold
    // the int 0. qobject_cast yields null for anything that is not a TVtkPolyDataProperty.
    EXPECT_EQ(root->data(0, 257).toInt(), 0);
    auto* page = qobject_cast<TVtkPolyDataProperty*>(root->data(0, 256).value<QObject*>());
    if (!page)
    {
        ADD_FAILURE() << "the root item names no page";
        return nullptr;
    }
    // The concrete page class is checked by its meta-object name. The page must be parented to the
    // panel, own this root and target the given poly data.
    EXPECT_STREQ(page->metaObject()->className(), "TBasicVtkPolyDataProperty");
    EXPECT_EQ(page->parent(), panel);
    EXPECT_EQ(page->getRootItem(), root);
    EXPECT_EQ(page->getTarget(), pd);
    EXPECT_EQ(columnTexts(root, 0), rowLabels);
    return root;
}
} // namespace

TEST_F(PanelsHost, ShowsTheModelInformationPageOfTheActiveModel)
{
    // Bounds x 0..10, y -5..5, z 0..2, with two vertices, a line, a triangle and a strip.
    vtkPolyData* box = fixtures.adopt(vtkPolyData::New());
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, -5, 0);
    points->InsertNextPoint(10, 5, 2);
    points->InsertNextPoint(10, -5, 0);
    points->InsertNextPoint(0, 5, 2);
    box->SetPoints(points);
    // Point ids for each cell: two single-point vertices, a 2-point line, a triangle and a 4-point
    // strip, giving cell counts 2, 1, 1 and 1.
    const vtkIdType v0[1] = {0}, v1[1] = {1}, line[2] = {2, 3}, tri[3] = {0, 1, 2},
                    strip[4] = {0, 1, 2, 3};
    vtkNew<vtkCellArray> verts, lines, polys, strips;
    verts->InsertNextCell(1, v0);
    verts->InsertNextCell(1, v1);
    lines->InsertNextCell(2, line);
    polys->InsertNextCell(3, tri);
    strips->InsertNextCell(4, strip);
    box->SetVerts(verts);
    box->SetLines(lines);
    box->SetPolys(polys);
    box->SetStrips(strips);
    TVDPolyDataGroupElement boxModel = fixtures.model("box");
    boxModel.modelPolyData = box;
    const int idBox = doc->addPdge(boxModel);
    // 1500 points on the x axis: 0 to 1499.
    const int idLine = addModel("line", 1500);
    vtkPolyData* linePd = doc->getPdgeModelPolyData(idLine);
    EXPECT_EQ(panel->topLevelItemCount(), 0);

    doc->setActivePdge(idBox);
    QTreeWidgetItem* boxRoot = shownPage(panel, box);
    ASSERT_TRUE(boxRoot);
    // The centers are the bound midpoints 5, 0 and 1. The diagonal is sqrt(10² + 10² + 2²) =
    // sqrt(204) ≈ 14.28.
    EXPECT_EQ(columnTexts(boxRoot, 1),
              QStringList({"4", "2", "1", "1", "1", memoryText(box), "0.000000", "10.00", "-5.00",
                           "5.00", "0.000000", "2.00", "5.00", "0.000000", "1.00", "14.28"}));

    // A person picks the other model in the tree.
    click(tree, 1, 1);
    ASSERT_EQ(doc->getActivePdgeObjId(), idLine);
    QTreeWidgetItem* lineRoot = shownPage(panel, linePd);
    ASSERT_TRUE(lineRoot);
    EXPECT_NE(lineRoot, boxRoot);
    // 1500 points give 1500 vertices and no other cells. Only x varies, so Center X is 1499 / 2 =
    // 749.50 and the diagonal equals the x extent, 1499.
    EXPECT_EQ(columnTexts(lineRoot, 1),
              QStringList({"1,500", "1,500", "0", "0", "0", memoryText(linePd), "0.000000", "1,499",
                           "0.000000", "0.000000", "0.000000", "0.000000", "749.50", "0.000000",
                           "0.000000", "1,499"}));

    // A double-click on the root reaches the page, which already has its rows.
    const QPoint onRoot = cellCenter(panel, 0, 0);
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier, onRoot);
    QTest::mouseDClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier, onRoot);
    QTest::mouseRelease(panel->viewport(), Qt::LeftButton, Qt::NoModifier, onRoot);
    // The double-click leaves the page's 16 rows as they were and adds none.
    EXPECT_EQ(lineRoot->childCount(), 16);

    // Back to the first model: the same page again, with its values.
    doc->setActivePdge(idBox);
    ASSERT_EQ(panel->topLevelItemCount(), 1);
    // The same root item comes back, so returning to a model reuses its page rather than building
    // a new one.
    EXPECT_EQ(panel->topLevelItem(0), boxRoot);
    EXPECT_EQ(boxRoot->childCount(), 16);
    EXPECT_EQ(boxRoot->child(0)->text(1), "4");
}

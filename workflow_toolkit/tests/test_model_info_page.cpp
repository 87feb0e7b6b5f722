// The model information page as the toolkit manager creates it: its root item and
// its sixteen rows.
#include "QtGTestPrinters.h"
#include "TVelaToolkitMananger.h"
#include "TVtkPolyDataProperty.h"
#include "VTKUtil.h"
#include "WorkflowTestSupport.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace WorkflowTest;

// qobject_cast gives null when the manager returns null or an object of another type; the
// unique_ptr then owns nothing, which the tests check with ASSERT_TRUE where it matters.
std::unique_ptr<TVtkPolyDataProperty> createPage()
{
    QObject* object =
        TVelaToolkitMananger::getInst()->createObject("TBasicVtkPolyDataProperty", nullptr);
    return std::unique_ptr<TVtkPolyDataProperty>(qobject_cast<TVtkPolyDataProperty*>(object));
}

// Reads column c of each direct child of root, in order.
QStringList column(const QTreeWidgetItem* root, int c)
{
    QStringList texts;
    for (int i = 0; i < root->childCount(); ++i)
        texts.append(root->child(i)->text(c));
    return texts;
}

TEST(ModelInfoPage, IsOfferedForPolyData)
{
    const QStringList ids =
        TVelaToolkitMananger::getInst()->listClassIdsByClassInfo("TARGET", "vtkPolyData");
    EXPECT_TRUE(ids.contains("TBasicVtkPolyDataProperty")) << ids.join(",").toStdString();
    std::unique_ptr<TVtkPolyDataProperty> page = createPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getTitle(), "Model Info");
    EXPECT_EQ(page->getTooltip(), "Shows a basic information on the model.");
}

TEST(ModelInfoPage, ShowsTheRowsOfABox)
{
    // Bounds x 0..10, y -5..5, z 0..2: one triangle and two vertices.
    vtkSmartPointer<vtkPolyData> pd = points({{0, -5, 0}, {10, 5, 2}, {10, -5, 0}});
    // One triangle over the three points; points() already gave each point a vertex cell, so the
    // counts are 3 vertices and 1 poly.
    vtkNew<vtkCellArray> polys;
    const vtkIdType tri[3] = {0, 1, 2};
    polys->InsertNextCell(3, tri);
    pd->SetPolys(polys);
    std::unique_ptr<TVtkPolyDataProperty> page = createPage();
    page->setTarget(pd);
    QTreeWidgetItem* root = page->getRootItem();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), "Model Info");
    EXPECT_EQ(root->toolTip(0), "Shows a basic information on the model.");
    // Role 256 is Qt::UserRole; it holds the page itself, and the next role holds 0.
    EXPECT_EQ(root->data(0, 256).value<QObject*>(), page.get());
    EXPECT_EQ(root->data(0, 257).toInt(), 0);
    EXPECT_EQ(root->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(column(root, 0),
              QStringList({"# Points", "# Vertices", "# Lines", "# Polys", "# Strips", "Memory",
                           "Min X", "Max X", "Min Y", "Max Y", "Min Z", "Max Z", "Center X",
                           "Center Y", "Center Z", "Diagonal Length"}));
    const QStringList values = column(root, 1);
    EXPECT_EQ(values.mid(0, 5), QStringList({"3", "3", "0", "1", "0"}));
    // The memory row is VTK's actual memory size, which is in kilobytes, with "K" appended.
    EXPECT_EQ(values[5], QString::number(pd->GetActualMemorySize()) + "K");
    const double bounds[6] = {0, 10, -5, 5, 0, 2};
    EXPECT_EQ(values.mid(6, 6), VTKUtil::formatNumber(bounds, 6));
    const double center[3] = {5, 0, 1};
    EXPECT_EQ(values.mid(12, 3), VTKUtil::formatNumber(center, 3));
    // The box spans 10 by 10 by 2, so its diagonal is sqrt(100 + 100 + 4) = sqrt(204).
    EXPECT_EQ(values[15], VTKUtil::formatNumber(std::sqrt(204.0)));
}

TEST(ModelInfoPage, CountsCarryEnglishGroupSeparators)
{
    // 1,000,001 points, so the count needs two group separators; x runs over 0..999 and y over
    // 0..1000.
    std::vector<std::array<double, 3>> xyz(1000001);
    for (size_t i = 0; i < xyz.size(); ++i)
        xyz[i] = {double(i % 1000), double(i / 1000), 0.0};
    vtkSmartPointer<vtkPolyData> pd = points(xyz);
    std::unique_ptr<TVtkPolyDataProperty> page = createPage();
    page->setTarget(pd);
    const QStringList values = column(page->getRootItem(), 1);
    EXPECT_EQ(values.mid(0, 5), QStringList({"1,000,001", "1,000,001", "0", "0", "0"}));
    EXPECT_TRUE(values[5].endsWith("K"));
    EXPECT_TRUE(values[5].contains(","));
}

TEST(ModelInfoPage, ExpandingAndDoubleClickingAddNoRows)
{
    vtkSmartPointer<vtkPolyData> pd = points({{0, 0, 0}, {1, 1, 1}});
    std::unique_ptr<TVtkPolyDataProperty> page = createPage();
    page->setTarget(pd);
    QTreeWidget tree;
    // The root goes into a real tree so the handlers get a widget; it is taken out again before
    // the tree is destroyed, because a QTreeWidget deletes the items it still holds.
    tree.addTopLevelItem(page->getRootItem());
    page->handleItemExpanded(&tree, page->getRootItem());
    page->handleItemDoubleClicked(&tree, page->getRootItem(), 0);
    // Neither handler adds or rebuilds rows: the count stays at the sixteen that setTarget made.
    EXPECT_EQ(page->getRootItem()->childCount(), 16);
    tree.takeTopLevelItem(0);
}

TEST(ModelInfoPage, AModelWithoutPointsShowsNoBounds)
{
    vtkNew<vtkPolyData> empty;
    std::unique_ptr<TVtkPolyDataProperty> page = createPage();
    page->setTarget(empty);
    const QStringList values = column(page->getRootItem(), 1);
    ASSERT_EQ(values.size(), 16);
    EXPECT_EQ(values[0], "0");
    // Rows 6 to 15 (bounds, centre and diagonal) show empty text when there are no points.
    for (int i = 6; i < 16; ++i)
        EXPECT_EQ(values[i], "") << i;
}

TEST(ModelInfoPage, ANewTargetGetsANewRootAndNullGivesNoRows)
{
    vtkSmartPointer<vtkPolyData> a = points({{0, 0, 0}});
    vtkSmartPointer<vtkPolyData> b = points({{0, 0, 0}, {1, 0, 0}});
    std::unique_ptr<TVtkPolyDataProperty> page = createPage();
    page->setTarget(a);
    page->setTarget(b);
    // Child 0 is "# Points", so the value 2 shows the rows were built from b rather than a.
    EXPECT_EQ(page->getRootItem()->child(0)->text(1), "2");
    page->setTarget(nullptr);
    ASSERT_TRUE(page->getRootItem());
    EXPECT_EQ(page->getRootItem()->childCount(), 0);
    // A null tree is passed on purpose: with no target, expanding still builds no rows.
    page->handleItemExpanded(nullptr, page->getRootItem());
    EXPECT_EQ(page->getRootItem()->childCount(), 0);
}
} // namespace

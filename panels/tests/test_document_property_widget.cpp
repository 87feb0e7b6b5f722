/*
 * Drives the property panel (`panel`) of the PanelsHost fixture through a document with two models
 * and checks which pages it shows, in what order, and with which row values. Row values are looked
 * up by page title and row label, so the tests hold for any row order within a page. Counters read
 * through panelsCounter track how many page objects are alive or have been created, which shows
 * whether a step reused pages or rebuilt them. Later tests also drive the content tree (`tree`),
 * run filters, undo through the snapshot manager and detach or delete the document, and check that
 * the panel follows each change.
 */
#include "PanelsHostFixture.h"

#include "PanelsTestLog.h"
#include "QtGTestPrinters.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocumentContentWidget.h"
#include "TVelaDocumentPropertyWidget.h"
#include "VTKUtil.h"

#include <QTest>

#include <vtkPolyData.h>
#include <vtkSelection.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace
{
// What a person's double-click gives a widget: press, release, double-click, release.
void doubleClick(QWidget* w, const QPoint& at)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
}

// Each test starts with two models: alpha, whose Info page reports 3 points, and beta, with 7. No
// model is active until a test activates one.
class PropertyWidget : public PanelsHost
{
protected:
    void SetUp() override
    {
        PanelsHost::SetUp();
        idA = addModel("alpha", 3);
        idB = addModel("beta", 7);
    }

    // The value of a row of the page titled `page`, "" when not shown.
    QString rowValue(const QString& page, const QString& label) const
    {
        return rowValueIn(*panel, page, label);
    }
    // Static so it can also read a panel other than the fixture's, as the filled-document test
    // does. It visits every root titled `page` in order and returns column 1 of the first child
    // whose column 0 equals `label`.
    static QString rowValueIn(const QTreeWidget& panel, const QString& page, const QString& label)
    {
        for (int i = 0; i < panel.topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* root = panel.topLevelItem(i);
            if (root->text(0) != page)
                continue;
            for (int r = 0; r < root->childCount(); ++r)
                if (root->child(r)->text(0) == label)
                    return root->child(r)->text(1);
        }
        return QString();
    }

    int idA = 0, idB = 0;
};
} // namespace

TEST_F(PropertyWidget, HeaderAndNoPagesWithoutAnActiveModel)
{
    EXPECT_EQ(panel->columnCount(), 2);
    EXPECT_EQ(panel->headerItem()->text(0), "Name");
    EXPECT_EQ(panel->headerItem()->text(1), "Value");
    EXPECT_EQ(panel->topLevelItemCount(), 0);
    // Pages are made as models arrive, and shown once one is active.
    EXPECT_EQ(panelsCounter("pagesAlive"), 6);
}

TEST_F(PropertyWidget, PagesInDisplayOrderExpandedWithoutTheNullRoot)
{
    // Only two roots appear although the model has three pages, because the null-root page adds
    // none.
    doc->setActivePdge(idA);
    EXPECT_EQ(pageTitles(), QStringList({"Summary", "Info"}));
    EXPECT_TRUE(panel->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(panel->topLevelItem(1)->isExpanded());
    EXPECT_EQ(rowValue("Info", "# Points"), "3");
    // Three pages per model (the null-root one too); the impostor objects are gone again.
    EXPECT_EQ(panelsCounter("pagesAlive"), 6);
    EXPECT_EQ(panelsCounter("impostorsAlive"), 0);
}

TEST_F(PropertyWidget, SwitchingModelsReusesThePages)
{
    doc->setActivePdge(idA);
    doc->setActivePdge(idB);
    EXPECT_EQ(rowValue("Info", "# Points"), "7");
    // Page creations so far. Returning to alpha must not raise this count, so its Info page and
    // its value 3 are reused.
    const int made = panelsCounter("infoPagesCreated");
    doc->setActivePdge(idA);
    EXPECT_EQ(rowValue("Info", "# Points"), "3");
    EXPECT_EQ(panelsCounter("infoPagesCreated"), made);
    EXPECT_EQ(pageTitles(), QStringList({"Summary", "Info"}));
}

TEST_F(PropertyWidget, ASelectionAddsItsPageBelow)
{
    doc->setActivePdge(idB);
    // The selection page counts one node, and its Model points row matches beta's 7 points. It
    // comes after the model's own pages.
    doc->setPdgeModelSelection(idB, fixtures.selection());
    EXPECT_EQ(pageTitles(), QStringList({"Summary", "Info", "Selection"}));
    EXPECT_EQ(rowValue("Selection", "Nodes"), "1");
    EXPECT_EQ(rowValue("Selection", "Model points"), "7");
    EXPECT_TRUE(panel->topLevelItem(2)->isExpanded());
}

TEST_F(PropertyWidget, WholeDocumentChangeRebuildsOnlyTheActiveModelsPages)
{
    doc->setActivePdge(idA);
    doc->setActivePdge(idB);
    EXPECT_EQ(panelsCounter("pagesAlive"), 6);
    // Copying the document into a temporary and back is a whole-document change. The count falls
    // from 6 (three pages for each of the two activated models) to 3, the rebuilt pages of the
    // active beta alone.
    TVelaDocument copy;
    copy.copy(*doc);
    doc->copy(copy);
    EXPECT_EQ(panelsCounter("pagesAlive"), 3);
    EXPECT_EQ(rowValue("Info", "# Points"), "7");

    doc->setActivePdge(0);
    doc->copy(copy);
    doc->setActivePdge(0);
    TVelaDocument empty;
    doc->copy(empty);
    EXPECT_EQ(panel->topLevelItemCount(), 0);
    EXPECT_EQ(panelsCounter("pagesAlive"), 0);
    // currentObjId is 0 again: a new model with id 1 shows its pages once active.
    const int id = addModel("new", 4);
    doc->setActivePdge(id);
    EXPECT_EQ(rowValue("Info", "# Points"), "4");
}

TEST_F(PropertyWidget, ModelWithoutPolyDataGetsNoPages)
{
    TVDPolyDataGroupElement bare = fixtures.model("bare", 1);
    // A model with null poly data shows no roots when activated and creates no page, so the live
    // count matches the one taken before activation.
    bare.modelPolyData = nullptr;
    const int id = doc->addPdge(bare);
    const int alive = panelsCounter("pagesAlive");
    doc->setActivePdge(id);
    EXPECT_EQ(panel->topLevelItemCount(), 0);
    EXPECT_EQ(panelsCounter("pagesAlive"), alive);
}

TEST_F(PropertyWidget, APolyDataAtTheAddressOfAFreedOneGetsNewPages)
{
    // A deep copy of alpha's data, which the document alone keeps alive once Delete drops the
    // local reference.
    vtkPolyData* first = vtkPolyData::New();
    first->DeepCopy(doc->getPdgeModelPolyData(idA));
    doc->setPdgeModelPolyData(idA, first);
    first->Delete();
    doc->setActivePdge(idA);
    ASSERT_EQ(rowValue("Info", "# Points"), "3");
    const void* freedAddress = first;
    // Freed: the document held the last reference.
    doc->setPdgeModelPolyData(idA, doc->getPdgeModelPolyData(idB));

    // Make poly data until one lands where the freed one was.
    std::vector<vtkSmartPointer<vtkPolyData>> made;
    vtkPolyData* reused = nullptr;
    // At most 64 new objects are tried. If none lands on the freed address, the test is skipped
    // rather than failed.
    for (int i = 0; i < 64 && !reused; ++i)
    {
        made.push_back(vtkSmartPointer<vtkPolyData>::New());
        if (made.back().GetPointer() == freedAddress)
            reused = made.back();
    }
    if (!reused)
        GTEST_SKIP() << "the allocator did not reuse the address";
    // The object at the old address now has five points. The expected "5" shows the panel builds
    // new pages instead of showing the 3 from the page made for the freed object.
    reused->DeepCopy(fixtures.polyData(5));
    doc->setPdgeModelPolyData(idA, reused);
    EXPECT_EQ(rowValue("Info", "# Points"), "5");
}

TEST_F(PropertyWidget, DoubleClickOnARootItemReachesItsPage)
{
    doc->setActivePdge(idA);
    clearPanelsLog();
    QTreeWidgetItem* info = panel->topLevelItem(1);
    // Row 1, column 0 is the Info root. The double-click must log both a press and a double-click
    // for the Info page.
    doubleClick(panel->viewport(), cellCenter(panel, 1, 0));
    EXPECT_TRUE(panelsLogLines().contains("Info doubleClicked Info 0"))
        << panelsLogLines().join(" | ").toStdString();
    EXPECT_TRUE(panelsLogLines().contains("Info pressed Info 0"))
        << panelsLogLines().join(" | ").toStdString();

    // A row without page data reaches no page.
    clearPanelsLog();
    if (!info->isExpanded())
        info->setExpanded(true);
    clearPanelsLog();
    // This point has the x of the root cell but the y of the root's first child row. That row
    // carries no page data, so nothing may be logged.
    const QPoint onChild(cellCenter(panel, 1, 0).x(),
                         panel->visualItemRect(info->child(0)).center().y());
    doubleClick(panel->viewport(), onChild);
    EXPECT_EQ(panelsLogLines(), QStringList());
}

TEST_F(PropertyWidget, BothPanelsFollowClicksFilterRunsAndUndo)
{
    doc->setActivePdge(idA);
    // Clicking row 1 of the content tree activates beta, and the panel follows without a direct
    // call.
    click(tree, 1, 1);
    EXPECT_EQ(doc->getActivePdgeObjId(), idB);
    EXPECT_EQ(rowValue("Info", "# Points"), "7");

    // Adding: a new row; the panel stays on the active model.
    VTKUtil::runFilter("TPanelsTestCopyFilter", doc.get(), false, nullptr, false);
    ASSERT_EQ(doc->getNumOfPdges(), 3);
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(2)->text(1), "beta");
    click(tree, 2, 1);
    const int added = doc->getPdgeObjId(2);
    EXPECT_EQ(doc->getActivePdgeObjId(), added);
    EXPECT_EQ(rowValue("Info", "# Points"), "7");

    // Replacing: the active model gets a new poly data and with it new pages.
    const int made = panelsCounter("infoPagesCreated");
    // With the last argument true, the filter replaces the active model's data instead. The model
    // count stays 3 and exactly one new Info page is made.
    VTKUtil::runFilter("TPanelsTestCopyFilter", doc.get(), false, nullptr, true);
    EXPECT_EQ(doc->getNumOfPdges(), 3);
    EXPECT_EQ(panelsCounter("infoPagesCreated"), made + 1);
    EXPECT_EQ(pageTitles(), QStringList({"Summary", "Info"}));

    TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst();
    // The two undos take back the replacement and then the addition. This leaves two rows with
    // beta active and current, and only its three pages alive.
    snapshots->undo();
    snapshots->undo();
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(doc->getActivePdgeObjId(), idB);
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1));
    EXPECT_EQ(rowValue("Info", "# Points"), "7");
    EXPECT_EQ(panelsCounter("pagesAlive"), 3);
}

TEST_F(PropertyWidget, AfterUndoActivatingTheOtherModelShowsItsPages)
{
    TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst();
    doc->setActivePdge(idA);
    // The snapshot is taken before the rename, so undo restores alpha. Beta, whose pages the undo
    // did not rebuild, must still show its own values once activated.
    snapshots->takeSnapshot("rename");
    doc->setPdgeName(idA, "renamed");
    snapshots->undo();
    // The undo rebuilt the pages of the active model only.
    EXPECT_EQ(rowValue("Info", "# Points"), "3");
    doc->setActivePdge(idB);
    EXPECT_EQ(pageTitles(), QStringList({"Summary", "Info"}));
    EXPECT_EQ(rowValue("Info", "# Points"), "7");
    doc->setActivePdge(idA);
    EXPECT_EQ(rowValue("Info", "# Points"), "3");
}

TEST_F(PropertyWidget, PanelAssociatedWithAFilledDocumentShowsEachActivatedModel)
{
    struct Case
    {
        const char* name;
        bool activeBefore;
    };
    // The panel is associated after the document is filled, once with nothing active (no roots
    // yet) and once with alpha active (two roots at once). Visiting beta, alpha and beta again
    // covers first display and then reuse.
    for (const Case& c : {Case{"nothing active", false}, Case{"first model active", true}})
    {
        SCOPED_TRACE(c.name);
        doc->setActivePdge(c.activeBefore ? idA : 0);
        TVelaDocumentPropertyWidget other;
        other.initWidgetOption();
        other.associateDocument(doc.get());
        EXPECT_EQ(other.topLevelItemCount(), c.activeBefore ? 2 : 0);
        for (const int id : {idB, idA, idB})
        {
            doc->setActivePdge(id);
            ASSERT_EQ(other.topLevelItemCount(), 2) << id;
            EXPECT_EQ(rowValueIn(other, "Info", "# Points"), id == idA ? "3" : "7");
        }
    }
}

TEST_F(PropertyWidget, CopiedDocumentShowsThePagesOfEitherModel)
{
    TVelaDocument copy;
    copy.copy(*doc);
    doc->copy(copy);
    doc->setActivePdge(idB);
    EXPECT_EQ(rowValue("Info", "# Points"), "7");
    doc->setActivePdge(idA);
    EXPECT_EQ(rowValue("Info", "# Points"), "3");
}

TEST_F(PropertyWidget, NoDocumentOrADeletedOneLeavesNoRowsAndNoPages)
{
    // The document is lost in two ways: it is deleted while both widgets still refer to it, or
    // nullptr is associated. Either way, all rows and every page must go.
    for (const bool deleted : {false, true})
    {
        SCOPED_TRACE(deleted ? "deleted document" : "no document");
        auto other = std::make_unique<TVelaDocument>();
        other->copy(*doc);
        tree->associateDocument(other.get());
        panel->associateDocument(other.get());
        other->setActivePdge(other->getPdgeObjId(1));
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        ASSERT_EQ(pageTitles(), QStringList({"Summary", "Info"}));
        if (deleted)
        {
            other.reset();
        }
        else
        {
            tree->associateDocument(nullptr);
            panel->associateDocument(nullptr);
        }
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        EXPECT_EQ(panel->topLevelItemCount(), 0);
        EXPECT_EQ(panelsCounter("pagesAlive"), 0);
        // Nothing left to react to a click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 8));
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 8));
        tree->associateDocument(doc.get());
        panel->associateDocument(doc.get());
        EXPECT_EQ(tree->topLevelItemCount(), 2);
    }
}

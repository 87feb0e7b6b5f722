/*
 * Builds the widget host that the panel tests share. SetUp clears the shared log, creates a
 * document and its snapshot manager, and places the content tree and the property panel side by
 * side in one window, both associated with the document. Every widget is parented to that window,
 * so TearDown can delete them all at once. The static helpers turn a tree row and column into a
 * real mouse press on the viewport. Menus are found among the tree's children, and their actions
 * are pressed by their text.
 */
#include "PanelsHostFixture.h"

#include "PanelsTestLog.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocumentContentWidget.h"
#include "TVelaDocumentPropertyWidget.h"
#include "TVelaRenderWidget.h"
#include "TVelaToolkitMananger.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTest>

void PanelsHost::SetUp()
{
    // Only the log lines are cleared here, not the counters; TearDown requires "pagesAlive" to be
    // back at zero, which lets the counters carry over from one test to the next.
    clearPanelsLog();
    doc = std::make_unique<TVelaDocument>();
    TDocumentSnapshotMananger::createInst(doc.get(), 10, nullptr);
    window = std::make_unique<QWidget>();
    window->resize(700, 400);
    // The layout, tree and panel all belong to window, so resetting window deletes them together
    // with any render widget made by createRenderWidget.
    auto* layout = new QHBoxLayout(window.get());
    tree = new TVelaDocumentContentWidget(window.get());
    panel = new TVelaDocumentPropertyWidget(window.get());
    layout->addWidget(tree);
    layout->addWidget(panel);
    // Options are set up before each widget is associated with the document.
    tree->initWidgetOption();
    panel->initWidgetOption();
    tree->associateDocument(doc.get());
    panel->associateDocument(doc.get());
    window->show();
    // A fatal assertion in SetUp makes gtest skip the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void PanelsHost::TearDown()
{
    // The window goes first, so the panel and its pages are deleted before the counter is read.
    // The snapshot manager is deleted before the document it was created over.
    window.reset();
    // The panel deletes every page it made.
    EXPECT_EQ(panelsCounter("pagesAlive"), 0);
    TDocumentSnapshotMananger::deleteInst();
    doc.reset();
}

int PanelsHost::addModel(const QString& name, int numPoints)
{
    return doc->addPdge(fixtures.model(name, numPoints));
}

TVelaRenderWidget* PanelsHost::createRenderWidget(const QString& classId)
{
    // qobject_cast gives null both for a class id that no toolkit knows and for an object that is
    // not a render widget.
    auto* widget = qobject_cast<TVelaRenderWidget*>(
        TVelaToolkitMananger::getInst()->createObject(classId, window.get()));
    if (!widget)
        return nullptr;
    widget->buildRendererDecorators();
    widget->buildInteractors();
    widget->buildPolyDataDecoratorAG();
    widget->associateDocument(doc.get());
    // This connection lets an activated view reach the tree, which is how the context menu comes
    // to list that view's decorators.
    QObject::connect(widget, &TVelaRenderWidget::objectActivated, tree,
                     &TVelaDocumentContentWidget::handleObjectActivated);
    return widget;
}

QPoint PanelsHost::cellCenter(QTreeWidget* tree, int row, int column)
{
    // The index has no parent, so row means a top-level row.
    const QModelIndex index = tree->model()->index(row, column);
    return tree->visualRect(index).center();
}

void PanelsHost::click(QTreeWidget* tree, int row, int column, Qt::MouseButton button)
{
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the tree
    // widget.
    QTest::mouseClick(tree->viewport(), button, Qt::NoModifier, cellCenter(tree, row, column));
}

void PanelsHost::rightClick(QTreeWidget* tree, int row, int column)
{
    const QPoint at = cellCenter(tree, row, column);
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
}

QMenu* PanelsHost::visibleMenu() const
{
    // Only menus parented to the tree are found. The first visible one wins, and the result is
    // null when none is showing.
    for (QMenu* menu : tree->findChildren<QMenu*>())
        if (menu->isVisible())
            return menu;
    return nullptr;
}

void PanelsHost::clickMenuAction(QMenu* menu, const QString& text)
{
    // The text must match exactly, ellipsis included. On no match, ADD_FAILURE records a non-fatal
    // failure and the test goes on.
    for (QAction* action : menu->actions())
        if (action->text() == text)
        {
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(action).center());
            return;
        }
    ADD_FAILURE() << "no action " << text.toStdString();
}

QStringList PanelsHost::actionTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QStringList PanelsHost::pageTitles() const
{
    QStringList titles;
    // Only column 0 of each top-level item is read.
    for (int i = 0; i < panel->topLevelItemCount(); ++i)
        titles.append(panel->topLevelItem(i)->text(0));
    return titles;
}

#ifndef PANELSHOSTFIXTURE_H
#define PANELSHOSTFIXTURE_H

#include "FixtureBuilder.h"
#include "TVelaDocument.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <memory>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TVelaDocumentContentWidget;
class TVelaDocumentPropertyWidget;
class TVelaRenderWidget;

// A host window as a real host sets it up: a document with its snapshot manager, the
// content tree and the property panel side by side, both associated with the document.
class PanelsHost : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a model of numPoints points; returns its id.
    int addModel(const QString& name, int numPoints = 3);
    // A render widget of the test toolkit, built and associated the way a host does it,
    // its objectActivated connected to the tree.
    TVelaRenderWidget* createRenderWidget(const QString& classId);

    // The centre of a cell of a top-level row, in viewport coordinates.
    static QPoint cellCenter(QTreeWidget* tree, int row, int column);
    static void click(QTreeWidget* tree, int row, int column,
                      Qt::MouseButton button = Qt::LeftButton);
    // A right press the way a person makes it (QTest keeps the pressed buttons).
    static void rightClick(QTreeWidget* tree, int row, int column);
    // The context menu, when one is showing.
    QMenu* visibleMenu() const;
    static void clickMenuAction(QMenu* menu, const QString& text);
    static QStringList actionTexts(QMenu* menu);
    // Texts of the property panel's top-level items.
    QStringList pageTitles() const;

    FixtureBuilder fixtures;
    std::unique_ptr<TVelaDocument> doc;
    std::unique_ptr<QWidget> window;
    TVelaDocumentContentWidget* tree = nullptr;
    TVelaDocumentPropertyWidget* panel = nullptr;
};

#endif

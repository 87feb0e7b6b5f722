/*
 * Tests the document content widget through real mouse and key events. ContentWidget adds three
 * styled models, one of them hidden, then clears the modified flag, so each test starts from a
 * known row layout. Icons are checked by comparing pixels with the resource images, and the swatch
 * colour by the row background or a grab of the tree. ContentWidgetMenu adds two test views and
 * makes view A the active one, so the context menu lists A's decorators. ModalAutoCloser answers
 * the colour, input and message dialogs, and the snapshot manager is queried to check how many
 * undo steps an action leaves.
 */
#include "PanelsHostFixture.h"

#include "ModalAutoCloser.h"
#include "PanelsTestLog.h"
#include "QtGTestPrinters.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocumentContentWidget.h"
#include "TVelaRenderWidget.h"

#include <QAction>
#include <QColorDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkProperty.h>
#include <vtkTexture.h>

namespace
{
QImage iconImage(const QIcon& icon)
{
    // Both images are converted to one size and format, so equality compares pixels only.
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage resourceImage(const QString& name)
{
    return QImage(":/Resources/" + name + ".png").convertToFormat(QImage::Format_ARGB32);
}

// Which of columns 3 to 6 show their "_clicked2" icon, as "0010".
QString clickedColumns(QTreeWidgetItem* item)
{
    // Entry k names the icon for column k + 3, so the result reads left to right from column 3 to
    // column 6.
    const char* names[] = {"points", "wireframe", "surface", "wiredsurface"};
    QString marks;
    for (int column = 3; column <= 6; ++column)
    {
        const QImage shown = iconImage(item->icon(column));
        const QString name = QLatin1String(names[column - 3]);
        // A '?' marks an icon that is neither the plain nor the clicked image, so an unexpected
        // icon shows up in the string.
        if (shown == resourceImage(name + "_clicked2"))
            marks += '1';
        else if (shown == resourceImage(name))
            marks += '0';
        else
            marks += '?';
    }
    return marks;
}

class ContentWidget : public PanelsHost
{
protected:
    void SetUp() override
    {
        PanelsHost::SetUp();
        // Swatch colours follow the components: the tests expect 0.5 to show as 127, not 128, and
        // gamma's 0.2 and 0.8 to show as 51 and 204.
        idA = addStyled("alpha", 3, 1.0, 0.0, 0.0, VTK_SURFACE);
        idB = addStyled("beta", 4, 0.0, 0.5, 1.0, VTK_WIREFRAME);
        idC = addStyled("gamma", 5, 0.2, 0.8, 0.2, VTK_POINTS);
        // Clearing the flag after setup lets tests assert that view-only changes leave the
        // document unmodified.
        doc->setPdgeVisibility(idC, false);
        doc->setModified(false);
    }

    int addStyled(const QString& name, int numPoints, double r, double g, double b,
                  int representation)
    {
        TVDPolyDataGroupElement e = fixtures.model(name, numPoints);
        e.modelProperty->SetColor(r, g, b);
        e.modelProperty->SetRepresentation(representation);
        return doc->addPdge(e);
    }

    QTreeWidgetItem* row(int i) const { return tree->topLevelItem(i); }

    int idA = 0, idB = 0, idC = 0;
};
} // namespace

TEST_F(ContentWidget, HeaderAndRowsShowEachModel)
{
    EXPECT_EQ(tree->columnCount(), 7);
    QStringList labels;
    for (int c = 0; c < 7; ++c)
        labels.append(tree->headerItem()->text(c));
    // Column 0 shows visibility, column 1 the name, column 2 the colour swatch, and columns 3 to 6
    // the four representations.
    EXPECT_EQ(labels, QStringList({"", "Name", "", "", "", "", ""}));
    EXPECT_EQ(tree->header()->sectionResizeMode(1), QHeaderView::Stretch);
    EXPECT_EQ(tree->header()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(tree->header()->defaultSectionSize(), 16);
    EXPECT_FALSE(tree->header()->stretchLastSection());
    for (int c : {0, 2, 3, 4, 5, 6})
        EXPECT_EQ(tree->columnWidth(c), 16) << "column " << c;
    EXPECT_EQ(tree->indentation(), 0);

    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(row(0)->text(1), "alpha");
    EXPECT_EQ(row(0)->toolTip(1), "alpha");
    EXPECT_EQ(row(2)->text(1), "gamma");
    EXPECT_EQ(iconImage(row(0)->icon(0)), resourceImage("visible"));
    EXPECT_EQ(iconImage(row(2)->icon(0)), resourceImage("invisible"));
    EXPECT_EQ(row(0)->toolTip(0), "visibility");
    EXPECT_EQ(row(0)->toolTip(3), "Points");
    EXPECT_EQ(row(0)->toolTip(4), "wireframe");
    EXPECT_EQ(row(0)->toolTip(5), "surface");
    EXPECT_EQ(row(0)->toolTip(6), "wired surface");
    // Surface, wireframe and points representations each mark one column, in that order of rows.
    EXPECT_EQ(clickedColumns(row(0)), "0010");
    EXPECT_EQ(clickedColumns(row(1)), "0100");
    EXPECT_EQ(clickedColumns(row(2)), "1000");
    EXPECT_EQ(row(1)->background(2).color(), QColor(0, 127, 255));
}

TEST_F(ContentWidget, TheTenIconsAreDistinct)
{
    const QStringList names = {"visible",      "invisible",
                               "points",       "points_clicked2",
                               "wireframe",    "wireframe_clicked2",
                               "surface",      "surface_clicked2",
                               "wiredsurface", "wiredsurface_clicked2"};
    for (int i = 0; i < names.size(); ++i)
    {
        ASSERT_FALSE(resourceImage(names[i]).isNull()) << names[i].toStdString();
        for (int j = i + 1; j < names.size(); ++j)
            EXPECT_NE(resourceImage(names[i]), resourceImage(names[j]))
                << names[i].toStdString() << " " << names[j].toStdString();
    }
}

TEST_F(ContentWidget, CheckBoxVariantWhenTheHostConnectsIt)
{
    // The widget does not make this connection itself; the test wires it as a host would.
    QObject::connect(tree, &QTreeWidget::itemChanged, tree,
                     &TVelaDocumentContentWidget::handleItemChanged);
    QTreeWidgetItem* item = row(0);
    item->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(doc->getPdgeVisibility(idA));
    item->setText(1, "renamed");
    EXPECT_EQ(doc->getPdgeName(idA), "renamed");
    item->setCheckState(6, Qt::Checked);
    EXPECT_EQ(doc->getPdgeModelProperty(idA)->GetEdgeVisibility(), 1);
    // A representation is not switched off by unchecking it.
    item->setCheckState(6, Qt::Unchecked);
    EXPECT_EQ(item->checkState(6), Qt::Checked);
    EXPECT_EQ(doc->getPdgeModelProperty(idA)->GetEdgeVisibility(), 1);
    item->setBackground(2, QColor(0, 51, 102));
    // 102 / 255 is exactly 0.4, so the blue background sets a blue component of 0.4.
    EXPECT_DOUBLE_EQ(doc->getPdgeModelProperty(idA)->GetColor()[2], 0.4);
}

TEST_F(ContentWidget, GrabShowsEachModelColourInTheSwatchColumn)
{
    doc->setActivePdge(0);
    // With no row selected, no highlight covers the swatch column in the grab.
    tree->clearSelection();
    const QImage shot = tree->grab().toImage();
    const QColor expected[] = {QColor(255, 0, 0), QColor(0, 127, 255), QColor(51, 204, 51)};
    for (int i = 0; i < 3; ++i)
    {
        // The grab is in tree coordinates while cellCenter gives viewport ones, so the point is
        // mapped across.
        const QPoint at = tree->viewport()->mapTo(tree, cellCenter(tree, i, 2));
        EXPECT_EQ(QColor(shot.pixel(at)), expected[i]) << "row " << i;
    }
}

TEST_F(ContentWidget, ClickingARowActivatesItsModel)
{
    click(tree, 1, 1);
    EXPECT_EQ(doc->getActivePdgeObjId(), idB);
    // Moving the current row by key activates the model under it, just as a click does.
    QTest::keyClick(tree->viewport(), Qt::Key_Down);
    EXPECT_EQ(doc->getActivePdgeObjId(), idC);
    QTest::keyClick(tree->viewport(), Qt::Key_Up);
    QTest::keyClick(tree->viewport(), Qt::Key_Up);
    EXPECT_EQ(doc->getActivePdgeObjId(), idA);
    // And the other way: the document's choice becomes the current row.
    doc->setActivePdge(idC);
    EXPECT_EQ(tree->currentItem(), row(2));
}

TEST_F(ContentWidget, VisibilityPressTogglesTheModel)
{
    click(tree, 0, 0);
    EXPECT_FALSE(doc->getPdgeVisibility(idA));
    EXPECT_EQ(iconImage(row(0)->icon(0)), resourceImage("invisible"));
    click(tree, 0, 0);
    EXPECT_TRUE(doc->getPdgeVisibility(idA));
    // Toggling visibility does not mark the document modified.
    EXPECT_FALSE(doc->isModified());
}

TEST_F(ContentWidget, RepresentationPressesSwapTheClickedIcons)
{
    struct Case
    {
        int column;
        QString marks;
        int representation;
        bool edges;
    };
    // Alpha starts as a surface, so column 6 comes first and every case changes the representation
    // before the repeat press is tested.
    const Case cases[] = {{6, "0001", VTK_SURFACE, true},
                          {5, "0010", VTK_SURFACE, false},
                          {4, "0100", VTK_WIREFRAME, false},
                          {3, "1000", VTK_POINTS, false}};
    for (const Case& c : cases)
    {
        vtkProperty* before = doc->getPdgeModelProperty(idA);
        click(tree, 0, c.column);
        vtkProperty* after = doc->getPdgeModelProperty(idA);
        // Each change swaps in a new property object instead of editing the old one.
        EXPECT_NE(after, before) << "column " << c.column;
        EXPECT_EQ(after->GetRepresentation(), c.representation);
        EXPECT_EQ(after->GetEdgeVisibility() != 0, c.edges);
        // A new property each time, held by the document alone.
        EXPECT_EQ(after->GetReferenceCount(), 1);
        EXPECT_EQ(clickedColumns(row(0)), c.marks);
        // The colour is carried over.
        EXPECT_DOUBLE_EQ(after->GetColor()[0], 1.0);

        click(tree, 0, c.column);
        EXPECT_EQ(doc->getPdgeModelProperty(idA), after) << "a repeated press changes nothing";
        EXPECT_EQ(clickedColumns(row(0)), c.marks);
    }
    EXPECT_FALSE(doc->isModified());
}

TEST_F(ContentWidget, TexturedModelKeepsItsTexture)
{
    vtkNew<vtkTexture> texture;
    vtkNew<vtkImageData> image;
    image->SetDimensions(2, 2, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    texture->SetInputData(image);
    doc->getPdgeModelProperty(idA)->SetTexture("map", texture);
    // The count taken here includes the reference held by alpha's current property.
    const int baseCount = texture->GetReferenceCount();

    click(tree, 0, 6);
    // The closer is made only now because the representation press opens no dialog; the swatch
    // press opens one.
    ModalAutoCloser closer(ModalAutoCloser::Accept);
    closer.setBeforeClose([](QDialog* d)
                          { static_cast<QColorDialog*>(d)->setCurrentColor(QColor(9, 8, 7)); });
    click(tree, 0, 2);
    ASSERT_EQ(closer.count(), 1);
    vtkProperty* now = doc->getPdgeModelProperty(idA);
    EXPECT_EQ(now->GetTexture("map"), texture.GetPointer());
    EXPECT_EQ(texture->GetReferenceCount(), baseCount + 1);

    // Once only our own properties hold it, the count is back where it was.
    doc->newFile();
    EXPECT_EQ(texture->GetReferenceCount(), baseCount);
}

TEST_F(ContentWidget, ColourDialogSetsTheChosenColourAndCancelChangesNothing)
{
    {
        // This scope ends the rejecting closer before the accepting one is created.
        ModalAutoCloser cancel(ModalAutoCloser::Reject);
        vtkProperty* before = doc->getPdgeModelProperty(idB);
        click(tree, 1, 2);
        ASSERT_EQ(cancel.count(), 1);
        EXPECT_EQ(cancel.records()[0].className, "QColorDialog");
        EXPECT_EQ(doc->getPdgeModelProperty(idB), before);
        EXPECT_FALSE(doc->isModified());
        EXPECT_EQ(row(1)->background(2).color(), QColor(0, 127, 255));
    }
    ModalAutoCloser accept(ModalAutoCloser::Accept);
    QColor startedAt;
    accept.setBeforeClose(
        [&startedAt](QDialog* d)
        {
            auto* dialog = static_cast<QColorDialog*>(d);
            startedAt = dialog->currentColor();
            dialog->setCurrentColor(QColor(10, 200, 30));
        });
    click(tree, 1, 2);
    ASSERT_EQ(accept.count(), 1);
    // The dialog opens at the model's current colour.
    EXPECT_EQ(startedAt, QColor(0, 127, 255));
    vtkProperty* now = doc->getPdgeModelProperty(idB);
    EXPECT_DOUBLE_EQ(now->GetColor()[0], 10 / 255.0);
    EXPECT_DOUBLE_EQ(now->GetColor()[1], 200 / 255.0);
    EXPECT_DOUBLE_EQ(now->GetColor()[2], 30 / 255.0);
    EXPECT_EQ(now->GetRepresentation(), VTK_WIREFRAME);
    EXPECT_EQ(now->GetReferenceCount(), 1);
    // Choosing a colour marks the document modified, unlike the representation and visibility
    // presses.
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(row(1)->background(2).color(), QColor(10, 200, 30));
}

TEST_F(ContentWidget, ColourDialogSurvivesRowsRebuiltWhileItIsOpen)
{
    // The pressed row is the last one; deleting another model meanwhile removes its item.
    ModalAutoCloser accept(ModalAutoCloser::Accept);
    accept.setBeforeClose(
        [this](QDialog* d)
        {
            // Deleting alpha while the dialog is open moves gamma from row 2 to row 1, and the
            // chosen colour must still reach gamma.
            doc->deletePdge(idA);
            static_cast<QColorDialog*>(d)->setCurrentColor(QColor(10, 200, 30));
        });
    click(tree, 2, 2);
    ASSERT_EQ(accept.count(), 1);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(row(1)->text(1), "gamma");
    EXPECT_EQ(row(1)->background(2).color(), QColor(10, 200, 30));
    EXPECT_DOUBLE_EQ(doc->getPdgeModelProperty(idC)->GetColor()[1], 200 / 255.0);
}

TEST_F(ContentWidget, ModelWithoutPropertyStartsFromADefaultOne)
{
    TVDPolyDataGroupElement bare = fixtures.model("bare", 2);
    bare.modelProperty = nullptr;
    const int id = doc->addPdge(bare);
    QTreeWidgetItem* item = row(3);
    // A model without a property shows no swatch brush and no clicked representation icon.
    EXPECT_EQ(item->background(2).style(), Qt::NoBrush);
    EXPECT_EQ(clickedColumns(item), "0000");

    click(tree, 3, 4);
    vtkProperty* made = doc->getPdgeModelProperty(id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRepresentation(), VTK_WIREFRAME);
    EXPECT_EQ(clickedColumns(item), "0100");
    // The property made on demand has a white colour.
    EXPECT_EQ(item->background(2).color(), QColor(255, 255, 255));
}

TEST_F(ContentWidget, SignalsNamingNoModelChangeNoRow)
{
    const QString before = row(0)->text(1);
    // 99 names none of the three models, so neither signal may add or change a row.
    tree->handlePolyDataGroupUpdated(doc.get(), PDG_CHANGED, 99);
    tree->handlePolyDataGroupUpdated(doc.get(), PDG_ADDED, 99);
    EXPECT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(row(0)->text(1), before);
}

class ContentWidgetMenu : public ContentWidget
{
protected:
    void SetUp() override
    {
        ContentWidget::SetUp();
        viewA = createRenderWidget("TPanelsTestRenderWidgetA");
        viewB = createRenderWidget("TPanelsTestRenderWidgetB");
        ASSERT_TRUE(viewA && viewB);
        // Triggering view A's action makes it the view the menu follows, through the connection
        // made in createRenderWidget.
        viewA->getAction()->trigger();
    }

    QMenu* openMenuOn(int rowIndex)
    {
        // The press goes to the name column, so it changes neither visibility nor representation.
        rightClick(tree, rowIndex, 1);
        QMenu* menu = visibleMenu();
        if (menu)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        return menu;
    }

    // Runs a menu action that opens an input dialog answered with text.
    void renameTo(const QString& text)
    {
        QMenu* menu = openMenuOn(1);
        ASSERT_NE(menu, nullptr);
        ModalAutoCloser closer(ModalAutoCloser::Accept);
        // An ASSERT inside this lambda only returns from the lambda, not from the test.
        closer.setBeforeClose(
            [text](QDialog* d)
            {
                // Typed over the proposed name, as a person would.
                auto* edit = d->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->text(), "beta");
                edit->selectAll();
                QTest::keyClicks(edit, text);
            });
        clickMenuAction(menu, "Rename...");
        ASSERT_EQ(closer.count(), 1);
        EXPECT_EQ(closer.records()[0].title, "Modify a model name.");
    }

    TVelaRenderWidget* viewA = nullptr;
    TVelaRenderWidget* viewB = nullptr;
};

TEST_F(ContentWidgetMenu, PopupListsTheActiveViewsDecorators)
{
    QMenu* menu = openMenuOn(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(doc->getActivePdgeObjId(), idB);
    // Two fixed actions and a separator come first, then the followed view's decorators.
    EXPECT_EQ(actionTexts(menu),
              QStringList({"Rename...", "Delete...", "-", "Markers A", "Normals A"}));
    EXPECT_EQ(menu->actions()[0]->toolTip(), "Rename the model");
    EXPECT_EQ(menu->actions()[1]->toolTip(), "Delete the model.");
    EXPECT_FALSE(menu->actions()[4]->isChecked());

    clearPanelsLog();
    // Choosing a decorator creates it for the active model only, logging a single "on" line.
    clickMenuAction(menu, "Normals A");
    EXPECT_EQ(panelsLogLines(),
              QStringList({QString("TPanelsTestNormalsDecoratorA on %1").arg(idB)}));

    // The check marks follow the active model.
    menu = openMenuOn(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions()[3]->isChecked());
    EXPECT_TRUE(menu->actions()[4]->isChecked());
    menu->hide();
    // Alpha has no Normals A decorator, so its menu leaves it unchecked.
    menu = openMenuOn(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions()[4]->isChecked());
    menu->hide();
}

TEST_F(ContentWidgetMenu, MenuFollowsTheActivatedView)
{
    viewB->getAction()->trigger();
    QMenu* menu = openMenuOn(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(menu).mid(3), QStringList({"Markers B", "Normals B"}));
    menu->hide();

    // Back to A: the earlier view is still followed.
    viewA->getAction()->trigger();
    viewA->getAction()->trigger();
    menu = openMenuOn(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(menu).mid(3), QStringList({"Markers A", "Normals A"}));
    menu->hide();

    // A direct call keeps the menu too.
    tree->handleObjectActivated(viewB, true);
    menu = openMenuOn(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(actionTexts(menu).mid(3), QStringList({"Markers B", "Normals B"}));
    menu->hide();
}

TEST_F(ContentWidgetMenu, RightPressAfterTheViewWasDeletedOnlyRunsTheColumn)
{
    // With the followed view gone, a right press still toggles visibility in column 0, but no menu
    // is built at all.
    delete viewA;
    const QPoint at = cellCenter(tree, 0, 0);
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(visibleMenu(), nullptr);
    EXPECT_TRUE(tree->findChildren<QMenu*>().isEmpty());
    EXPECT_FALSE(doc->getPdgeVisibility(idA));
}

TEST_F(ContentWidgetMenu, RightPressOnVisibilityTogglesAndShowsTheMenu)
{
    const QPoint at = cellCenter(tree, 0, 0);
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_FALSE(doc->getPdgeVisibility(idA));
    QMenu* menu = visibleMenu();
    ASSERT_NE(menu, nullptr);
    menu->hide();
}

TEST_F(ContentWidgetMenu, RenameTrimsTakesOneSnapshotAndUndoes)
{
    // Surrounding spaces are trimmed before the name is stored.
    renameTo("  delta  ");
    EXPECT_EQ(doc->getPdgeName(idB), "delta");
    EXPECT_EQ(row(1)->text(1), "delta");
    TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst();
    ASSERT_TRUE(snapshots->canUndo());
    snapshots->undo();
    EXPECT_FALSE(snapshots->canUndo()) << "one snapshot";
    EXPECT_EQ(row(1)->text(1), "beta");
}

TEST_F(ContentWidgetMenu, RenameToBlanksOrTheSameNameChangesNothing)
{
    // Neither a blank name nor the unchanged name takes a snapshot.
    renameTo("   ");
    renameTo("beta");
    EXPECT_EQ(doc->getPdgeName(idB), "beta");
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
}

TEST_F(ContentWidgetMenu, DeleteAsksAndYesDeletesWithOneSnapshot)
{
    {
        QMenu* menu = openMenuOn(1);
        ASSERT_NE(menu, nullptr);
        ModalAutoCloser no(ModalAutoCloser::Button, QMessageBox::No);
        clickMenuAction(menu, "Delete...");
        ASSERT_EQ(no.count(), 1);
        EXPECT_EQ(no.records()[0].title, "Delete a model");
        EXPECT_EQ(no.records()[0].text, "Do you really delete 'beta'?");
        EXPECT_EQ(doc->getNumOfPdges(), 3);
        EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
    }
    QMenu* menu = openMenuOn(1);
    ASSERT_NE(menu, nullptr);
    ModalAutoCloser yes(ModalAutoCloser::Button, QMessageBox::Yes);
    clickMenuAction(menu, "Delete...");
    ASSERT_EQ(yes.count(), 1);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(row(0)->text(1), "alpha");
    EXPECT_EQ(row(1)->text(1), "gamma");
    // The right press on row 1 had made beta the active model.
    EXPECT_EQ(tree->currentItem(), nullptr) << "the deleted model was the active one";

    TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst();
    ASSERT_TRUE(snapshots->canUndo());
    snapshots->undo();
    EXPECT_FALSE(snapshots->canUndo());
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(row(1)->text(1), "beta");
    // Undo restores both the row and its place as the current item.
    EXPECT_EQ(tree->currentItem(), row(1));
}

TEST_F(ContentWidgetMenu, RenameAndDeleteWorkWithoutASnapshotManager)
{
    // With no manager, rename and delete still change the document.
    TDocumentSnapshotMananger::deleteInst();
    renameTo("solo");
    EXPECT_EQ(doc->getPdgeName(idB), "solo");
    QMenu* menu = openMenuOn(1);
    ASSERT_NE(menu, nullptr);
    ModalAutoCloser yes(ModalAutoCloser::Button, QMessageBox::Yes);
    clickMenuAction(menu, "Delete...");
    EXPECT_EQ(doc->getNumOfPdges(), 2);
}

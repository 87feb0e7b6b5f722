/*
 * Mirrors the document's model list as rows of seven columns (visibility, name, colour swatch and
 * four representation icons) and turns presses and edits on those rows into document changes.
 * Document signals drive the rows: an added or changed model refills one row, a deletion or
 * whole-document change refills every row, and an active-model change moves the current row. While
 * the widget rewrites rows itself, handlersEnabled is false, so its own item and current-item
 * signals do not write back into the document. Colour and representation edits store a new
 * property rather than editing the model's own, and the context menu exists only while a render
 * widget is associated.
 */
#include "TVelaDocumentContentWidget.h"

#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaRenderWidget.h"
#include "VTKUtil.h"

#include <QAction>
#include <QColorDialog>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QtDebug>

#include <vtkProperty.h>

namespace
{
// Column 0 is visibility, 1 the name, 2 the colour swatch and 3 to 6 the representations.
const int numColumns = 7;

// Restores the handlers flag when a rebuild ends.
class HandlersOff
{
public:
    // Each guard restores the value it found, so a guard nested inside another one restores false,
    // not true, and handlers stay off until the outer guard ends.
    explicit HandlersOff(bool& flag) : flag(flag), saved(flag) { flag = false; }
    ~HandlersOff() { flag = saved; }

private:
    bool& flag;
    bool saved;
};

struct RepresentationColumn
{
    const char* icon; // ":/Resources/<icon>.png", "<icon>_clicked2.png" when in use
    const char* tooltip;
};

// Columns 3 to 6.
const RepresentationColumn representationColumns[] = {{"points", "Points"},
                                                      {"wireframe", "wireframe"},
                                                      {"surface", "surface"},
                                                      {"wiredsurface", "wired surface"}};

// The column (3 to 6) that shows prop's representation; 0 without a property.
int columnInUse(const vtkProperty* prop)
{
    // Returning 0 matches none of columns 3 to 6, so a model without a property shows no
    // representation as in use.
    if (!prop)
        return 0;
    auto* p = const_cast<vtkProperty*>(prop);
    // Surface and any other representation fall to the default case and are told apart by edge
    // visibility: a surface with edges on gives 6, without edges 5.
    switch (p->GetRepresentation())
    {
    case VTK_POINTS:
        return 3;
    case VTK_WIREFRAME:
        return 4;
    default:
        return p->GetEdgeVisibility() ? 6 : 5;
    }
}

QIcon representationIcon(int column, bool inUse)
{
    // Column must be 3 to 6. For example, column 4 in use gives
    // ":/Resources/wireframe_clicked2.png", and not in use ":/Resources/wireframe.png".
    return QIcon(QStringLiteral(":/Resources/%1%2.png")
                     .arg(QLatin1String(representationColumns[column - 3].icon),
                          inUse ? QStringLiteral("_clicked2") : QString()));
}

QColor swatchColor(vtkProperty* prop)
{
    double rgb[3];
    prop->GetColor(rgb);
    // VTK colour components run from 0 to 1 and are scaled and truncated: 0.5 gives 127, 1.0 gives
    // 255.
    return QColor(static_cast<int>(rgb[0] * 255), static_cast<int>(rgb[1] * 255),
                  static_cast<int>(rgb[2] * 255), 255);
}
} // namespace

TVelaDocumentContentWidget::TVelaDocumentContentWidget(QWidget* parent)
    : QTreeWidget(parent), handlersEnabled(true)
{
    connect(this, &QTreeWidget::currentItemChanged, this,
            &TVelaDocumentContentWidget::handleCurrentItemChanged);
    connect(this, &QTreeWidget::itemPressed, this, &TVelaDocumentContentWidget::handleItemPressed);
}

TVelaDocumentContentWidget::~TVelaDocumentContentWidget() = default;

void TVelaDocumentContentWidget::initWidgetOption()
{
    clear();
    setAlternatingRowColors(true);
    setIndentation(0);
    setRootIsDecorated(false);
    setHeaderItem(new QTreeWidgetItem);
    setColumnCount(numColumns);
    QHeaderView* h = header();
    h->setMinimumSectionSize(10);
    // Stretching off first: Qt gives a section that stops being stretched back the width
    // it had before, which would leave the last icon column wide.
    h->setStretchLastSection(false);
    h->setDefaultSectionSize(16);
    h->setSectionsMovable(false);
    h->setDefaultAlignment(Qt::AlignHCenter);
    // Only the name column stretches; the others stay fixed at the 16-pixel default, the width of
    // one icon.
    for (int column = 0; column < numColumns; ++column)
        h->setSectionResizeMode(column, column == 1 ? QHeaderView::Stretch : QHeaderView::Fixed);
    QStringList labels;
    for (int column = 0; column < numColumns; ++column)
        labels.append(column == 1 ? QStringLiteral("Name") : QString());
    setHeaderLabels(labels);
}

void TVelaDocumentContentWidget::associateDocument(TVelaDocument* doc)
{
    qDebug("%s(): document = %p", "TVelaDocumentContentWidget::associateDocument",
           static_cast<void*>(doc));
    // Passing the current document again neither reconnects nor refills the rows.
    if (doc == document)
        return;
    // Drops every connection from the old document to this widget, so its later signals no longer
    // touch the rows.
    if (document)
        disconnect(document, nullptr, this, nullptr);
    document = doc;
    if (!doc)
    {
        clearRows();
        return;
    }
    // When the document dies, clearRows trims the rows to the count synchroItemCount reads,
    // removing them once no document is left.
    connect(doc, &QObject::destroyed, this, &TVelaDocumentContentWidget::clearRows);
    connect(doc, &TVelaDocument::documentChanged, this,
            &TVelaDocumentContentWidget::handleDocumentChanged);
    connect(doc, &TVelaDocument::polyDataGroupUpdated, this,
            &TVelaDocumentContentWidget::handlePolyDataGroupUpdated);
    // The first fill goes through the same path as a documentChanged signal.
    handleDocumentChanged(doc);
}

void TVelaDocumentContentWidget::associateRenderWidget(TVelaRenderWidget* widget)
{
    qDebug("%s(): render_widget = %p", "TVelaDocumentContentWidget::associateRenderWidget",
           static_cast<void*>(widget));
    // Done before the comparison: if the old widget has died, renderWidget already reads null, so
    // passing null returns early with its menu already deleted.
    dropDeadRenderWidget();
    if (widget == renderWidget)
        return;
    // The host's own connections from the old widget (objectActivated above all) stay:
    // the menu must follow that widget again when it is activated later.
    if (renderWidget)
        disconnect(renderWidget, &QObject::destroyed, this, nullptr);
    // The menu carries the old widget's decorator actions, so it goes before a new one is built;
    // the QPointer makes this a no-op when there is no menu.
    delete menu;
    renderWidget = widget;
    if (!widget)
        return;
    // The connection's context is this widget, so the lambda never runs after this widget is gone.
    connect(widget, &QObject::destroyed, this, [this] { delete menu; });
    buildContextMenu();
}

void TVelaDocumentContentWidget::handleDocumentChanged(TVelaDocument* doc)
{
    Q_UNUSED(doc);
    // The argument is ignored; the rows always follow the associated document.
    rebuild();
}

void TVelaDocumentContentWidget::handlePolyDataGroupUpdated(TVelaDocument* doc,
                                                            TPolyDataGroupSignal sig, int obj_id)
{
    Q_UNUSED(doc);
    if (!document)
        return;
    // Rewriting rows below emits item signals that must not flow back into the document.
    const HandlersOff off(handlersEnabled);
    // A negative row means the id has no row in the document.
    const int row = document->getPdgeIndex(obj_id);
    switch (sig)
    {
    case PDG_ADDED:
        // Rows are appended first so that the new model's row exists before it is filled.
        synchroItemCount();
        if (row >= 0)
            updateItem(row);
        break;
    case PDG_CHANGED:
        if (row >= 0)
            updateItem(row);
        break;
    case PDG_DELETED:
        // A deletion shifts the models after it, so every row is refilled instead of just one.
        rebuild();
        break;
    case PDG_ACTIVE_CHANGED:
        // Clearing the active model (id 0) leaves no row current.
        if (row >= 0 || obj_id == 0)
            showActiveRow();
        break;
    }
}

void TVelaDocumentContentWidget::handleObjectActivated(const TVelaRenderWidget* widget,
                                                       bool activated)
{
    qDebug("%s(): widget = %p, activated = %d.",
           "TVelaDocumentContentWidget::handleObjectActivated", static_cast<const void*>(widget),
           activated);
    // Only activation switches the menu; a deactivated widget keeps it until another is activated.
    if (activated)
        associateRenderWidget(const_cast<TVelaRenderWidget*>(widget));
}

void TVelaDocumentContentWidget::handleItemChanged(QTreeWidgetItem* item, int column)
{
    if (!handlersEnabled || !document || !item)
        return;
    const int objId = objIdOfItem(item);
    // 0 means the item is not a row of the document.
    if (objId == 0)
        return;
    switch (column)
    {
    case 0:
        document->setPdgeVisibility(objId, item->checkState(0) == Qt::Checked);
        break;
    case 1:
        document->setPdgeName(objId, item->text(1));
        break;
    case 2:
    {
        // The colour is read back from the swatch and written into a new copy of the model's
        // property.
        const QColor c = item->background(2).color();
        vtkProperty* prop = newPropertyCopy(objId);
        prop->SetColor(c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0);
        storeProperty(objId, prop);
        break;
    }
    case 3:
    case 4:
    case 5:
    case 6:
        if (item->checkState(column) == Qt::Checked)
        {
            // Checking a box applies its representation even when it is already in use.
            changeRepresentation(objId, column, false);
        }
        else
        {
            // A representation cannot be switched off by unchecking it.
            const HandlersOff off(handlersEnabled);
            // The box is checked again under a guard so that this call's own itemChanged signal is
            // not handled.
            item->setCheckState(column, Qt::Checked);
        }
        break;
    default:
        break;
    }
}

void TVelaDocumentContentWidget::handleCurrentItemChanged(QTreeWidgetItem* current,
                                                          QTreeWidgetItem* previous)
{
    Q_UNUSED(previous);
    if (!handlersEnabled || !document || !current)
        return;
    const int objId = objIdOfItem(current);
    // During rebuild handlers are off, so moving the current row there does not reactivate the
    // model.
    if (objId != 0)
        document->setActivePdge(objId);
}

void TVelaDocumentContentWidget::handleItemPressed(QTreeWidgetItem* item, int column)
{
    if (!handlersEnabled || !document || !item)
        return;
    const int objId = objIdOfItem(item);
    qDebug("%s(): %s - %d", "TVelaDocumentContentWidget::handleItemPressed",
           item->text(1).toLocal8Bit().constData(), column);
    dropDeadRenderWidget();
    // The decorator actions are refreshed before the menu pops up at the cursor; the column action
    // below still runs, so a right press on the eye icon also toggles visibility.
    if ((QGuiApplication::mouseButtons() & Qt::RightButton) && menu && renderWidget)
    {
        renderWidget->updatePolyDataDecoratorActions();
        menu->popup(QCursor::pos());
    }
    if (objId == 0)
        return;
    switch (column)
    {
    case 0:
        // The toggle starts from the document's visibility, not from the icon shown.
        document->setPdgeVisibility(objId, !document->getPdgeVisibility(objId));
        break;
    case 2:
        // The swatch brush is passed so the colour dialog starts from what the row shows.
        changeColor(objId, item->background(2));
        break;
    case 3:
    case 4:
    case 5:
    case 6:
        // Pressing the representation already in use stores nothing.
        changeRepresentation(objId, column, true);
        break;
    default:
        break;
    }
}

void TVelaDocumentContentWidget::handleRenameActionTriggered()
{
    const char* where = "TVelaDocumentContentWidget::handleRenameActionTriggered";
    int objId = 0;
    QString name;
    if (!activeModel(where, objId, name))
        return;
    bool accepted = false;
    // The dialog starts from the current name and the answer is trimmed, so "  a " becomes "a".
    const QString answer = QInputDialog::getText(this, tr("Modify a model name."), tr("New name:"),
                                                 QLineEdit::Normal, name, &accepted)
                               .trimmed();
    // A cancelled, empty or unchanged name, or a model gone during the dialog, changes nothing and
    // takes no snapshot.
    if (!accepted || answer.isEmpty() || answer == name || !stillThere(objId))
        return;
    // The snapshot comes before the change, so undoing it brings back the old name.
    takeSnapshot(where);
    document->setPdgeName(objId, answer);
}

void TVelaDocumentContentWidget::handleDeleteActionTriggered()
{
    const char* where = "TVelaDocumentContentWidget::handleDeleteActionTriggered";
    int objId = 0;
    QString name;
    if (!activeModel(where, objId, name))
        return;
    // No is the default button, so pressing Enter does not delete.
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Delete a model"), tr("Do you really delete '%1'?").arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The model must still exist after the dialog, or nothing is deleted and no snapshot is taken.
    if (answer != QMessageBox::Yes || !stillThere(objId))
        return;
    takeSnapshot(where);
    document->deletePdge(objId);
}

bool TVelaDocumentContentWidget::activeModel(const char* where, int& objId, QString& name) const
{
    const TVDPolyDataGroupElement* active = document ? document->getActivePdge() : nullptr;
    if (!active)
        return false;
    // Id and name are copied out, so the caller can still use them after a dialog has run.
    objId = active->objId;
    name = active->name;
    qDebug("%s(): model obj_id  = %d, name = %s", where, objId, name.toLocal8Bit().constData());
    return true;
}

bool TVelaDocumentContentWidget::stillThere(int objId) const
{
    // A dialog runs an event loop: the document or the model may be gone since.
    return document && document->getPdge(objId);
}

void TVelaDocumentContentWidget::takeSnapshot(const char* where)
{
    // Without a snapshot manager the change is made all the same, without an undo point.
    if (TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst())
        snapshots->takeSnapshot(QLatin1String(where));
}

void TVelaDocumentContentWidget::buildContextMenu()
{
    // The menu is a child of this widget, so it also dies with it; renderWidget must be set when
    // this runs.
    menu = new QMenu(this);
    QAction* rename = menu->addAction(tr("Rename..."));
    rename->setToolTip(tr("Rename the model"));
    connect(rename, &QAction::triggered, this,
            &TVelaDocumentContentWidget::handleRenameActionTriggered);
    QAction* remove = menu->addAction(tr("Delete..."));
    remove->setToolTip(tr("Delete the model."));
    connect(remove, &QAction::triggered, this,
            &TVelaDocumentContentWidget::handleDeleteActionTriggered);
    menu->addSeparator();
    // The render widget's decorator actions follow a separator and are refreshed each time the
    // menu pops up.
    menu->addActions(renderWidget->getPolyDataDecoratorActions());
}

QTreeWidgetItem* TVelaDocumentContentWidget::createCustomItem()
{
    // Constructing with this as parent appends the item as the last top-level row.
    return new QTreeWidgetItem(this);
}

void TVelaDocumentContentWidget::clearRows()
{
    // Without a document the tree has no rows.
    const HandlersOff off(handlersEnabled);
    synchroItemCount();
}

void TVelaDocumentContentWidget::synchroItemCount()
{
    const int wanted = document ? document->getNumOfPdges() : 0;
    // Rows are appended empty and removed from the end: with 5 rows and 3 models, rows 4 and 3 are
    // deleted. Remaining rows keep their old content, so callers refill them.
    while (topLevelItemCount() < wanted)
        createCustomItem();
    while (topLevelItemCount() > wanted)
        delete takeTopLevelItem(topLevelItemCount() - 1);
}

void TVelaDocumentContentWidget::updateItem(int index)
{
    QTreeWidgetItem* item = topLevelItem(index);
    // A row with no model behind it, or no document, is left as it is.
    const int objId = document ? document->getPdgeObjId(index) : 0;
    if (!item || objId == 0)
        return;
    const bool visible = document->getPdgeVisibility(objId);
    item->setIcon(0, QIcon(visible ? QStringLiteral(":/Resources/visible.png")
                                   : QStringLiteral(":/Resources/invisible.png")));
    item->setToolTip(0, QStringLiteral("visibility"));
    const QString name = document->getPdgeName(objId);
    item->setText(1, name);
    item->setToolTip(1, name);
    vtkProperty* prop = document->getPdgeModelProperty(objId);
    // Without a property the swatch has no brush; changeColor reads that as a start from white.
    item->setBackground(2, prop ? QBrush(swatchColor(prop)) : QBrush());
    const int inUse = columnInUse(prop);
    for (int column = 3; column < numColumns; ++column)
    {
        // At most one column gets the in-use icon, and none when the model has no property.
        item->setIcon(column, representationIcon(column, column == inUse));
        item->setToolTip(column, QLatin1String(representationColumns[column - 3].tooltip));
    }
}

void TVelaDocumentContentWidget::rebuild()
{
    const HandlersOff off(handlersEnabled);
    synchroItemCount();
    const int count = topLevelItemCount();
    for (int i = 0; i < count; ++i)
        updateItem(i);
    showActiveRow();
}

void TVelaDocumentContentWidget::showActiveRow()
{
    const int row = document ? document->getActivePdgeIndex() : -1;
    setCurrentItem(row >= 0 ? topLevelItem(row) : nullptr);
}

void TVelaDocumentContentWidget::dropDeadRenderWidget()
{
    // The QPointer reads null whether no widget was ever set or the widget has died; either way
    // the menu goes.
    if (!renderWidget)
        delete menu;
}

int TVelaDocumentContentWidget::objIdOfItem(QTreeWidgetItem* item) const
{
    const int row = indexOfTopLevelItem(item);
    // Row i stands for the document's model at index i, so the id is looked up by row.
    return document && row >= 0 ? document->getPdgeObjId(row) : 0;
}

vtkProperty* TVelaDocumentContentWidget::newPropertyCopy(int objId) const
{
    // Each change starts from a new property rather than editing the model's own, so it always
    // reaches the document through setPdgeModelProperty.
    vtkProperty* prop = vtkProperty::New();
    if (vtkProperty* own = document->getPdgeModelProperty(objId))
        VTKUtil::deepCopyProperty(prop, own);
    return prop;
}

void TVelaDocumentContentWidget::storeProperty(int objId, vtkProperty* prop)
{
    document->setPdgeModelProperty(objId, prop);
    // The document holds its own reference now.
    prop->Delete();
}

void TVelaDocumentContentWidget::changeColor(int objId, const QBrush& swatch)
{
    // A model without property has no swatch and starts from a default (white) property.
    const QColor start = swatch.style() == Qt::NoBrush ? QColor(Qt::white) : swatch.color();
    // A cancelled dialog returns an invalid colour.
    const QColor chosen = QColorDialog::getColor(start, nullptr, QString());
    if (!chosen.isValid() || !stillThere(objId))
        return;
    // The rows may have been rebuilt meanwhile: the pressed item may be gone.
    if (QTreeWidgetItem* item = topLevelItem(document->getPdgeIndex(objId)))
        item->setBackground(2, chosen);
    vtkProperty* prop = newPropertyCopy(objId);
    prop->SetColor(chosen.red() / 255.0, chosen.green() / 255.0, chosen.blue() / 255.0);
    storeProperty(objId, prop);
    // The document is marked modified only after the new property is stored.
    document->setModified(true);
}

void TVelaDocumentContentWidget::changeRepresentation(int objId, int column, bool onlyWhenDifferent)
{
    vtkProperty* own = document->getPdgeModelProperty(objId);
    // The skip applies only when the model has a property; without one, any press stores a new
    // property.
    if (onlyWhenDifferent && own && columnInUse(own) == column)
        return;
    vtkProperty* prop = newPropertyCopy(objId);
    // The enum values equal the column numbers (Points is 3, WiredSurface 6), so the column
    // selects the representation directly; any other column falls to the wired surface case.
    switch (column)
    {
    case Points:
        prop->SetRepresentationToPoints();
        break;
    case Wireframe:
        prop->SetRepresentationToWireframe();
        break;
    case Surface:
        // Edge visibility is set explicitly in both surface cases, because columnInUse tells
        // column 5 from 6 by it.
        prop->EdgeVisibilityOff();
        prop->SetRepresentationToSurface();
        break;
    default:
        prop->EdgeVisibilityOn();
        prop->SetRepresentationToSurface();
        break;
    }
    storeProperty(objId, prop);
}

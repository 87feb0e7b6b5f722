/*
 * Shows property pages, made through the toolkit manager, for the active model's poly data and
 * selection. Pages live in two hashes keyed by the VTK object's address; each entry holds a weak
 * pointer, and entries whose object has died are dropped before every update, so a reused address
 * cannot find a dead object's pages. The tree only borrows each page's root item: roots are taken
 * out with takeTopLevelItem before any clear or page deletion, so the tree never deletes them. A
 * whole-document change rebuilds pages for the active model alone, while per-model signals add
 * only missing pages and re-show the current model.
 */
#include "TVelaDocumentPropertyWidget.h"

#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"
#include "TVtkPolyDataProperty.h"
#include "TVtkSelectionProperty.h"

#include <QHeaderView>
#include <QtDebug>

#include <vtkPolyData.h>
#include <vtkSelection.h>

#include <algorithm>

namespace
{
// Creates every page class offered for target type T, sorted by DISPLAY_ORDER; setTarget
// binds each new page.
template <typename Page, typename Bind>
QList<Page*> createPages(QObject* parent, const char* target, Bind bind)
{
    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    QList<Page*> pages;
    // Lists the classes whose TARGET class info equals target and that derive from Page.
    const QStringList ids = manager->listSubclassIdsByClassInfo(
        QStringLiteral("TARGET"), QLatin1String(target), &Page::staticMetaObject);
    for (const QString& classId : ids)
    {
        QObject* obj = manager->createObject(classId, parent);
        auto* page = qobject_cast<Page*>(obj);
        // An object that is not of the page type is deleted and skipped.
        if (!page)
        {
            delete obj;
            continue;
        }
        bind(page);
        pages.append(page);
    }
    // A stable sort keeps the manager's listing order among pages with equal display order.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const Page* a, const Page* b)
                     { return TVelaToolkitMananger::compareLessThanDisplayOrder(a, b); });
    return pages;
}

// The page an item belongs to: the page puts itself into its items' data.
TVelaProperty* pageOf(QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    // Items whose column-0 user data holds no page give null, and their signals are ignored.
    return qobject_cast<TVelaProperty*>(item->data(0, Qt::UserRole).value<QObject*>());
}

template <typename Hash> bool isStale(const Hash& hash, typename Hash::key_type key)
{
    auto it = hash.constFind(key);
    // Only a key that is present and whose weak pointer has gone null is stale; a missing key is
    // not.
    return it != hash.constEnd() && !it->object;
}
} // namespace

TVelaDocumentPropertyWidget::TVelaDocumentPropertyWidget(QWidget* parent)
    : QTreeWidget(parent), currentObjId(0)
{
    using W = TVelaDocumentPropertyWidget;
    // Each item signal is forwarded to the page that owns the item, with this tree passed along.
    connect(this, &QTreeWidget::itemExpanded, this, &W::handleItemExpanded);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &W::handleItemDoubleClicked);
    connect(this, &QTreeWidget::itemActivated, this, &W::handleItemActivated);
    connect(this, &QTreeWidget::itemChanged, this, &W::handleItemChanged);
    connect(this, &QTreeWidget::itemClicked, this, &W::handleItemClicked);
    connect(this, &QTreeWidget::itemCollapsed, this, &W::handleItemCollapsed);
    connect(this, &QTreeWidget::itemEntered, this, &W::handleItemEntered);
    connect(this, &QTreeWidget::itemPressed, this, &W::handleItemPressed);
}

TVelaDocumentPropertyWidget::~TVelaDocumentPropertyWidget()
{
    // The root items belong to the pages: out of the tree before the tree deletes them.
    takeAllTopLevelItems();
    removeAllLists();
}

void TVelaDocumentPropertyWidget::initWidgetOption()
{
    // clear() would delete the pages' root items.
    takeAllTopLevelItems();
    clear();
    setAlternatingRowColors(true);
    setHeaderHidden(false);
    setIndentation(10);
    setColumnCount(2);
    // A new header item is set whole after the column count.
    auto* headerItem = new QTreeWidgetItem;
    headerItem->setText(0, tr("Name"));
    headerItem->setText(1, tr("Value"));
    setHeaderItem(headerItem);
    header()->setSectionsMovable(false);
}

void TVelaDocumentPropertyWidget::associateDocument(TVelaDocument* doc)
{
    qDebug("%s(): document = %p", "TVelaDocumentPropertyWidget::associateDocument",
           static_cast<void*>(doc));
    // Passing the current document again neither reconnects nor rebuilds the pages.
    if (doc == document)
        return;
    if (document)
        disconnect(document, nullptr, this, nullptr);
    document = doc;
    if (!doc)
    {
        clearPages();
        return;
    }
    // The pages' targets belong to the document: none may outlive it on screen.
    connect(doc, &QObject::destroyed, this, &TVelaDocumentPropertyWidget::clearPages);
    connect(doc, &TVelaDocument::documentChanged, this,
            &TVelaDocumentPropertyWidget::handleDocumentChanged);
    connect(doc, &TVelaDocument::polyDataGroupUpdated, this,
            &TVelaDocumentPropertyWidget::handlePolyDataGroupUpdated);
    handleDocumentChanged(doc);
}

void TVelaDocumentPropertyWidget::handleDocumentChanged(TVelaDocument* doc)
{
    Q_UNUSED(doc);
    // Every root is taken out before all pages are deleted, so the active model's pages are
    // rebuilt fresh even when its objects are unchanged.
    takeAllTopLevelItems();
    removeAllLists();
    const int activeId = document ? document->getActivePdgeObjId() : 0;
    // Without an active model, or with an id the document does not know, the panel stays empty.
    if (activeId == 0 || !document->getPdge(activeId))
    {
        currentObjId = 0;
        return;
    }
    createPagesForModel(activeId, false);
    activateRelevantItems(activeId);
}

void TVelaDocumentPropertyWidget::handlePolyDataGroupUpdated(TVelaDocument* doc,
                                                             TPolyDataGroupSignal sig, int obj_id)
{
    Q_UNUSED(doc);
    if (!document)
        return;
    // Runs before any lookup, so an address reused by a new object does not find the dead object's
    // pages.
    dropStaleLists();
    switch (sig)
    {
    case PDG_ADDED:
    case PDG_CHANGED:
        // An id the document does not know is ignored.
        if (!document->getPdge(obj_id))
            return;
        // Existing pages are kept; only lists missing for the model's objects are made.
        createPagesForModel(obj_id, true);
        // The shown pages are refreshed only when the updated model is the current one.
        if (obj_id == currentObjId)
            activateRelevantItems(obj_id);
        break;
    case PDG_ACTIVE_CHANGED:
        if (obj_id == currentObjId)
            break;
        // After an undo, a copy or a whole-document change only the model active then
        // has pages; the others get theirs when they become active.
        if (document->getPdge(obj_id))
            createPagesForModel(obj_id, true);
        // Called even for an unknown id or 0: it then empties the tree and makes that id current.
        activateRelevantItems(obj_id);
        break;
    case PDG_DELETED:
        // The active-model signal before it shows the new active model's pages.
        break;
    }
}

void TVelaDocumentPropertyWidget::handleItemExpanded(QTreeWidgetItem* item)
{
    if (TVelaProperty* page = pageOf(item))
        page->handleItemExpanded(this, item);
}

void TVelaDocumentPropertyWidget::handleItemDoubleClicked(QTreeWidgetItem* item, int column)
{
    if (TVelaProperty* page = pageOf(item))
        page->handleItemDoubleClicked(this, item, column);
}

void TVelaDocumentPropertyWidget::handleItemActivated(QTreeWidgetItem* item, int column)
{
    if (TVelaProperty* page = pageOf(item))
        page->handleItemActivated(this, item, column);
}

void TVelaDocumentPropertyWidget::handleItemChanged(QTreeWidgetItem* item, int column)
{
    if (TVelaProperty* page = pageOf(item))
        page->handleItemChanged(this, item, column);
}

void TVelaDocumentPropertyWidget::handleItemClicked(QTreeWidgetItem* item, int column)
{
    if (TVelaProperty* page = pageOf(item))
        page->handleItemClicked(this, item, column);
}

void TVelaDocumentPropertyWidget::handleItemCollapsed(QTreeWidgetItem* item)
{
    if (TVelaProperty* page = pageOf(item))
        page->handleItemCollapsed(this, item);
}

void TVelaDocumentPropertyWidget::handleItemEntered(QTreeWidgetItem* item, int column)
{
    if (TVelaProperty* page = pageOf(item))
        page->handleItemEntered(this, item, column);
}

void TVelaDocumentPropertyWidget::handleItemPressed(QTreeWidgetItem* item, int column)
{
    if (TVelaProperty* page = pageOf(item))
        page->handleItemPressed(this, item, column);
}

void TVelaDocumentPropertyWidget::createPolyDataPropList(vtkPolyData* pd)
{
    if (!pd)
        return;
    // A list already stored under the same address is deleted first and replaced.
    removePolyDataPropList(pd);
    PolyDataPages list;
    list.object = pd;
    list.pages = createPages<TVtkPolyDataProperty>(
        this, "vtkPolyData", [pd](TVtkPolyDataProperty* page) { page->setTarget(pd); });
    polyDataProps.insert(pd, list);
}

void TVelaDocumentPropertyWidget::createSelectionPropList(vtkSelection* sel, vtkPolyData* pd)
{
    if (!sel)
        return;
    removeSelectionPropList(sel);
    SelectionPages list;
    list.object = sel;
    list.pages = createPages<TVtkSelectionProperty>(
        this, "vtkSelection", [sel, pd](TVtkSelectionProperty* page) { page->setTarget(sel, pd); });
    selectionProps.insert(sel, list);
}

void TVelaDocumentPropertyWidget::removePolyDataPropList(vtkPolyData* pd)
{
    auto it = polyDataProps.find(pd);
    if (it == polyDataProps.end())
        return;
    // The page list is copied and the entry erased before the pages are deleted; their roots are
    // not taken out of the tree here, so callers do that first.
    const QList<TVtkPolyDataProperty*> pages = it->pages;
    polyDataProps.erase(it);
    qDeleteAll(pages);
}

void TVelaDocumentPropertyWidget::removeSelectionPropList(vtkSelection* sel)
{
    // A null selection has no list.
    if (!sel)
        return;
    auto it = selectionProps.find(sel);
    if (it == selectionProps.end())
        return;
    const QList<TVtkSelectionProperty*> pages = it->pages;
    selectionProps.erase(it);
    qDeleteAll(pages);
}

void TVelaDocumentPropertyWidget::activateRelevantItems(int obj_id)
{
    dropStaleLists();
    // The id becomes current even when the model is unknown, so a later update of that id shows
    // its pages.
    currentObjId = obj_id;
    // Empties the tree of borrowed roots without deleting them.
    takeAllTopLevelItems();
    if (obj_id == 0 || !document || !document->getPdge(obj_id))
        return;
    auto show = [this](const auto& pages)
    {
        for (TVelaProperty* page : pages)
        {
            QTreeWidgetItem* root = page->getRootItem();
            if (!root)
                continue;
            addTopLevelItem(root);
            // Roots with children are shown expanded.
            if (root->childCount() > 0)
                root->setExpanded(true);
        }
    };
    vtkPolyData* pd = document->getPdgeModelPolyData(obj_id);
    vtkSelection* sel = document->getPdgeModelSelection(obj_id);
    auto pdPages = polyDataProps.constFind(pd);
    // Poly data pages come first, then selection pages.
    if (pd && pdPages != polyDataProps.constEnd())
        show(pdPages->pages);
    auto selPages = selectionProps.constFind(sel);
    if (sel && selPages != selectionProps.constEnd())
        show(selPages->pages);
}

void TVelaDocumentPropertyWidget::clearPages()
{
    takeAllTopLevelItems();
    removeAllLists();
    currentObjId = 0;
}

void TVelaDocumentPropertyWidget::takeAllTopLevelItems()
{
    // Items are only taken out, not deleted: the pages still own them.
    while (topLevelItemCount() > 0)
        takeTopLevelItem(topLevelItemCount() - 1);
}

void TVelaDocumentPropertyWidget::dropStaleLists()
{
    auto takeOut = [this](const auto& pages)
    {
        for (TVelaProperty* page : pages)
        {
            QTreeWidgetItem* root = page->getRootItem();
            // Only roots actually in the tree are taken out.
            const int index = root ? indexOfTopLevelItem(root) : -1;
            if (index >= 0)
                takeTopLevelItem(index);
        }
    };
    // keys() is a copy, so entries can be removed while looping; value() likewise copies the entry
    // before its removal.
    for (vtkPolyData* key : polyDataProps.keys())
        if (isStale(polyDataProps, key))
        {
            takeOut(polyDataProps.value(key).pages);
            removePolyDataPropList(key);
        }
    for (vtkSelection* key : selectionProps.keys())
        if (isStale(selectionProps, key))
        {
            takeOut(selectionProps.value(key).pages);
            removeSelectionPropList(key);
        }
}

void TVelaDocumentPropertyWidget::removeAllLists()
{
    // Looping over a copy of the keys lets each call erase its own entry.
    for (vtkPolyData* key : polyDataProps.keys())
        removePolyDataPropList(key);
    for (vtkSelection* key : selectionProps.keys())
        removeSelectionPropList(key);
}

void TVelaDocumentPropertyWidget::createPagesForModel(int obj_id, bool onlyMissing)
{
    vtkPolyData* pd = document->getPdgeModelPolyData(obj_id);
    // A model without poly data gets no pages.
    if (!pd)
        return;
    // With onlyMissing false an existing list is rebuilt; with true it is kept.
    if (!onlyMissing || !polyDataProps.contains(pd))
        createPolyDataPropList(pd);
    vtkSelection* sel = document->getPdgeModelSelection(obj_id);
    // Selection pages are bound to the selection and the model's poly data, and exist only for
    // models that have poly data.
    if (sel && (!onlyMissing || !selectionProps.contains(sel)))
        createSelectionPropList(sel, pd);
}

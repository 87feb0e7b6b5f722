#ifndef TVELADOCUMENTPROPERTYWIDGET_H
#define TVELADOCUMENTPROPERTYWIDGET_H

#include "panels_export.h"

#include "TPolyDataGroupSignal.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTreeWidget>

#include <vtkWeakPointer.h>

class TVelaDocument;
class TVtkPolyDataProperty;
class TVtkSelectionProperty;
class vtkPolyData;
class vtkSelection;

// The property panel: the toolkits' property pages for the active model's poly data
// and selection. Pages are made lazily per object and reused; the panel places their
// root items in the tree and forwards the tree's item signals to the owning page.
class PANELS_EXPORT TVelaDocumentPropertyWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TVelaDocumentPropertyWidget(QWidget* parent = nullptr);
    ~TVelaDocumentPropertyWidget() override;

    void initWidgetOption();
    void associateDocument(TVelaDocument* doc);

public slots:
    void handleDocumentChanged(TVelaDocument* doc);
    void handlePolyDataGroupUpdated(TVelaDocument* doc, TPolyDataGroupSignal sig, int obj_id);
    void handleItemExpanded(QTreeWidgetItem* item);
    void handleItemDoubleClicked(QTreeWidgetItem* item, int column);
    void handleItemActivated(QTreeWidgetItem* item, int column);
    void handleItemChanged(QTreeWidgetItem* item, int column);
    void handleItemClicked(QTreeWidgetItem* item, int column);
    void handleItemCollapsed(QTreeWidgetItem* item);
    void handleItemEntered(QTreeWidgetItem* item, int column);
    void handleItemPressed(QTreeWidgetItem* item, int column);

private:
    // The pages made for one object. The weak pointer tells whether the object still
    // lives: VTK often gives a new object the address of one just freed.
    template <typename Target, typename Page> struct PageList
    {
        vtkWeakPointer<Target> object;
        QList<Page*> pages;
    };
    using PolyDataPages = PageList<vtkPolyData, TVtkPolyDataProperty>;
    using SelectionPages = PageList<vtkSelection, TVtkSelectionProperty>;

    void createPolyDataPropList(vtkPolyData* pd);
    void createSelectionPropList(vtkSelection* sel, vtkPolyData* pd);
    void removePolyDataPropList(vtkPolyData* pd);
    void removeSelectionPropList(vtkSelection* sel);
    void activateRelevantItems(int obj_id);
    void takeAllTopLevelItems();
    // No rows and no pages: without a document nothing is shown.
    void clearPages();
    // Drops the lists of objects that died (their root items out of the tree first).
    void dropStaleLists();
    void removeAllLists();
    void createPagesForModel(int obj_id, bool onlyMissing);

    QPointer<TVelaDocument> document;
    int currentObjId;
    QHash<vtkPolyData*, PolyDataPages> polyDataProps;
    QHash<vtkSelection*, SelectionPages> selectionProps;
};

#endif

#ifndef TVELADOCUMENTCONTENTWIDGET_H
#define TVELADOCUMENTCONTENTWIDGET_H

#include "panels_export.h"

#include "TPolyDataGroupSignal.h"

#include <QPointer>
#include <QTreeWidget>

class QMenu;
class TVelaDocument;
class TVelaRenderWidget;
class vtkProperty;

// The document as a tree: one row per model with its visibility, name, colour and
// display representation. Clicking a row activates the model; the context menu renames
// or deletes the active model and switches the active render widget's per-model
// decorators.
class PANELS_EXPORT TVelaDocumentContentWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit TVelaDocumentContentWidget(QWidget* parent = nullptr);
    ~TVelaDocumentContentWidget() override;

    void initWidgetOption();
    void associateDocument(TVelaDocument* doc);
    // The context menu offers this widget's per-model decorator actions; null drops it.
    void associateRenderWidget(TVelaRenderWidget* widget);

public slots:
    void handleDocumentChanged(TVelaDocument* doc);
    void handlePolyDataGroupUpdated(TVelaDocument* doc, TPolyDataGroupSignal sig, int obj_id);
    void handleObjectActivated(const TVelaRenderWidget* widget, bool activated);
    void handleItemChanged(QTreeWidgetItem* item, int column);
    void handleCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void handleItemPressed(QTreeWidgetItem* item, int column);
    void handleRenameActionTriggered();
    void handleDeleteActionTriggered();

private:
    enum Representation
    {
        Points = 3,
        Wireframe,
        Surface,
        WiredSurface
    };

    void buildContextMenu();
    QTreeWidgetItem* createCustomItem();
    void clearRows();
    void synchroItemCount();
    void updateItem(int index);
    void rebuild();
    void showActiveRow();
    // A render widget destroyed meanwhile counts as none: its menu goes.
    void dropDeadRenderWidget();
    int objIdOfItem(QTreeWidgetItem* item) const;
    // A new property for the model: a copy of its own, or a default one when it has none.
    vtkProperty* newPropertyCopy(int objId) const;
    // Stores prop (whose one reference the caller hands over) as the model's property.
    void storeProperty(int objId, vtkProperty* prop);
    // The active model's id and name, logged for where; false without one.
    bool activeModel(const char* where, int& objId, QString& name) const;
    bool stillThere(int objId) const;
    void takeSnapshot(const char* where);
    void changeColor(int objId, const QBrush& swatch);
    void changeRepresentation(int objId, int column, bool onlyWhenDifferent);

    QPointer<TVelaDocument> document;
    QPointer<TVelaRenderWidget> renderWidget;
    QPointer<QMenu> menu;
    bool handlersEnabled;
};

#endif

#ifndef TVELAPROPERTY_H
#define TVELAPROPERTY_H

#include "workbench_export.h"

#include <QObject>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Base of the property pages shown in the property panel. A page builds and owns its
// root item; the panel inserts it into its tree and takes it out again without
// deleting it, and forwards the tree's signals for the page's items to these slots.
class WORKBENCH_EXPORT TVelaProperty : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "999")

public:
    explicit TVelaProperty(QObject* parent = nullptr);
    // Leaves rootItem alone: the subclass that built it deletes it.
    ~TVelaProperty() override;

    const QString& getTitle() const { return title; }
    const QString& getTooltip() const { return tooltip; }
    QTreeWidgetItem* getRootItem() const { return rootItem; }

public slots:
    virtual void handleItemExpanded(QTreeWidget* tree, QTreeWidgetItem* item);
    virtual void handleItemDoubleClicked(QTreeWidget* tree, QTreeWidgetItem* item, int column);
    virtual void handleItemActivated(QTreeWidget* tree, QTreeWidgetItem* item, int column);
    virtual void handleItemChanged(QTreeWidget* tree, QTreeWidgetItem* item, int column);
    virtual void handleItemClicked(QTreeWidget* tree, QTreeWidgetItem* item, int column);
    virtual void handleItemCollapsed(QTreeWidget* tree, QTreeWidgetItem* item);
    virtual void handleItemEntered(QTreeWidget* tree, QTreeWidgetItem* item, int column);
    virtual void handleItemPressed(QTreeWidget* tree, QTreeWidgetItem* item, int column);

protected:
    QString title;
    QString tooltip;
    QTreeWidgetItem* rootItem;
};

#endif

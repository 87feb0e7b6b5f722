/*
 * A property object with a root tree item, null after construction, and tree-widget item event
 * handlers that all ignore their arguments and do nothing here.
 */
#include "TVelaProperty.h"

// rootItem stays null until something sets it, so code that reads it has to allow for null.
TVelaProperty::TVelaProperty(QObject* parent) : QObject(parent), rootItem(nullptr) {}

TVelaProperty::~TVelaProperty() = default;

void TVelaProperty::handleItemExpanded(QTreeWidget*, QTreeWidgetItem*) {}

void TVelaProperty::handleItemDoubleClicked(QTreeWidget*, QTreeWidgetItem*, int) {}

void TVelaProperty::handleItemActivated(QTreeWidget*, QTreeWidgetItem*, int) {}

void TVelaProperty::handleItemChanged(QTreeWidget*, QTreeWidgetItem*, int) {}

void TVelaProperty::handleItemClicked(QTreeWidget*, QTreeWidgetItem*, int) {}

void TVelaProperty::handleItemCollapsed(QTreeWidget*, QTreeWidgetItem*) {}

void TVelaProperty::handleItemEntered(QTreeWidget*, QTreeWidgetItem*, int) {}

void TVelaProperty::handleItemPressed(QTreeWidget*, QTreeWidgetItem*, int) {}

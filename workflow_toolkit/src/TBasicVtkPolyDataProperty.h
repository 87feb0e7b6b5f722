#ifndef TBASICVTKPOLYDATAPROPERTY_H
#define TBASICVTKPOLYDATAPROPERTY_H

#include "TVtkPolyDataProperty.h"

#include <QObject>

// The "Model Info" page: counts, memory, bounds, centre and diagonal of a model.
class TBasicVtkPolyDataProperty : public TVtkPolyDataProperty
{
    Q_OBJECT
    Q_CLASSINFO("TARGET", "vtkPolyData")

public:
    explicit TBasicVtkPolyDataProperty(QObject* parent);
    ~TBasicVtkPolyDataProperty() override;

public slots:
    void handleItemExpanded(QTreeWidget* tree, QTreeWidgetItem* item) override;
    void handleItemDoubleClicked(QTreeWidget* tree, QTreeWidgetItem* item, int column) override;
    // A new root item for pd (the previous one is deleted); null gives a root
    // without rows.
    void setTarget(vtkPolyData* pd) override;

private:
    // Builds the rows once per root item.
    void fillRows();
};

#endif

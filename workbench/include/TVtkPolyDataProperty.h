#ifndef TVTKPOLYDATAPROPERTY_H
#define TVTKPOLYDATAPROPERTY_H

#include "TVelaProperty.h"

class vtkPolyData;

// A property page for a model's poly data (found by TARGET "vtkPolyData").
class WORKBENCH_EXPORT TVtkPolyDataProperty : public TVelaProperty
{
    Q_OBJECT
    Q_CLASSINFO("TARGET", "vtkPolyData")

public:
    explicit TVtkPolyDataProperty(QObject* parent = nullptr);
    ~TVtkPolyDataProperty() override;

    vtkPolyData* getTarget() const { return target; }

public slots:
    // Stores the target and (re)builds the root item's contents from it.
    virtual void setTarget(vtkPolyData* pd) = 0;

protected:
    vtkPolyData* target; // not owned
};

#endif

#ifndef TVTKSELECTIONPROPERTY_H
#define TVTKSELECTIONPROPERTY_H

#include "TVelaProperty.h"

class vtkPolyData;
class vtkSelection;

// A property page for a model's selection (found by TARGET "vtkSelection"). It gets
// the selection together with the poly data of the model it belongs to.
class WORKBENCH_EXPORT TVtkSelectionProperty : public TVelaProperty
{
    Q_OBJECT
    Q_CLASSINFO("TARGET", "vtkSelection")

public:
    explicit TVtkSelectionProperty(QObject* parent = nullptr);
    ~TVtkSelectionProperty() override;

    vtkSelection* getTarget() const { return target; }

public slots:
    // Keeps both and (re)builds the root item's contents from them.
    virtual void setTarget(vtkSelection* selection, vtkPolyData* polyData) = 0;

protected:
    vtkSelection* target;  // not owned
    vtkPolyData* polyData; // not owned: the model the selection belongs to
};

#endif

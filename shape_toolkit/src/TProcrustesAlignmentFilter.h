#ifndef TPROCRUSTESALIGNMENTFILTER_H
#define TPROCRUSTESALIGNMENTFILTER_H

#include "TShapeFilter.h"

class vtkIdTypeArray;

// Moves the active model onto the other visible model by a landmark transform of their
// selected points, paired in selection order. The point-pair interactor runs it by
// class id and the initial-alignment composite sets its parameters by index.
class TProcrustesAlignmentFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "230")

public:
    explicit TProcrustesAlignmentFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;

private:
    // The point ids of the model's selection: its first node must select at least 3
    // points by index (not inverted), each naming a point of the model. Null otherwise.
    static vtkIdTypeArray* selectedPointIds(const TVDPolyDataGroupElement& model);
};

#endif

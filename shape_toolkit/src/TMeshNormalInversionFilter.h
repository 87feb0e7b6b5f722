#ifndef TMESHNORMALINVERSIONFILTER_H
#define TMESHNORMALINVERSIONFILTER_H

#include "TShapeFilter.h"

// Reverses the cell order and the normals of the active model (vtkReverseSense); it
// only runs on a model with cell normals.
class TMeshNormalInversionFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "540")

public:
    explicit TMeshNormalInversionFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

#ifndef TMESHDECIMATIONFILTER_H
#define TMESHDECIMATIONFILTER_H

#include "TShapeFilter.h"

// Triangulates the active model and reduces its triangles by vertex clustering on a
// grid of spatial bins.
class TMeshDecimationFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "550")

public:
    explicit TMeshDecimationFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

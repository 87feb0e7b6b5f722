#ifndef TVELAMARKERFINDPLANEFILTER_H
#define TVELAMARKERFINDPLANEFILTER_H

#include "TFindPlaneFilterBase.h"

// Finds the best-fit plane of the active model's markers and hands back the
// plane and a square patch of it, as large as the model. Composites copy its
// parameters 0 to 4 by index and read output result 0 as the plane.
class TVelaMarkerFindPlaneFilter : public TFindPlaneFilterBase
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "341")

public:
    explicit TVelaMarkerFindPlaneFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

#ifndef TVELAFINDPLANEFILTER_H
#define TVELAFINDPLANEFILTER_H

#include "TFindPlaneFilterBase.h"

// Finds the best-fit plane of the active model and hands back the plane and a
// square patch of it. Composites read output result 0 as the plane.
class TVelaFindPlaneFilter : public TFindPlaneFilterBase
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "340")

public:
    explicit TVelaFindPlaneFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

#ifndef TPOINTSETNORMALESTIMATION_H
#define TPOINTSETNORMALESTIMATION_H

#include "TCloudFilter.h"

// Consistently oriented point normals of the active model, estimated afresh.
class TPointSetNormalEstimation : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "120")

public:
    explicit TPointSetNormalEstimation(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

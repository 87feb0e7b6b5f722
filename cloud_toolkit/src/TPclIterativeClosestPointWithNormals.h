#ifndef TPCLITERATIVECLOSESTPOINTWITHNORMALS_H
#define TPCLITERATIVECLOSESTPOINTWITHNORMALS_H

#include "TCloudFilter.h"

// Moves the active model onto the other visible model by point-to-plane ICP.
class TPclIterativeClosestPointWithNormals : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "220")

public:
    explicit TPclIterativeClosestPointWithNormals(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

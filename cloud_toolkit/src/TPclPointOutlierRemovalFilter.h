/*
 * Declares the filter that drops statistical outlier points from the active model, with overrides
 * that read the model and run the removal.
 */
#ifndef TPCLPOINTOUTLIERREMOVALFILTER_H
#define TPCLPOINTOUTLIERREMOVALFILTER_H

#include "TCloudFilter.h"

// The active model without its statistical outlier points.
class TPclPointOutlierRemovalFilter : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "160")

public:
    explicit TPclPointOutlierRemovalFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

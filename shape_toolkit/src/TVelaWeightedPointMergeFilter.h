#ifndef TVELAWEIGHTEDPOINTMERGEFILTER_H
#define TVELAWEIGHTEDPOINTMERGEFILTER_H

#include "TShapeFilter.h"

// Merges the points of the active model within a radius into their centroids.
class TVelaWeightedPointMergeFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "150")

public:
    explicit TVelaWeightedPointMergeFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

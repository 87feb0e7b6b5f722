#ifndef TVELAMARKERWEIGHTEDPOINTMERGEFILTER_H
#define TVELAMARKERWEIGHTEDPOINTMERGEFILTER_H

#include "TShapeFilter.h"

// Merges the markers of the active model within a radius into their centroids;
// the model itself is shared with the input. Composites set Tolerance by name.
class TVelaMarkerWeightedPointMergeFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "151")

public:
    explicit TVelaMarkerWeightedPointMergeFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

#ifndef TVELAQUANTIZEPOLYDATAPOINTSFILTER_H
#define TVELAQUANTIZEPOLYDATAPOINTSFILTER_H

#include "TShapeFilter.h"

// Moves the points of the active model to the centroids of their voxels (one grain
// size per axis) and merges them. The workflow composites set its parameters by
// index and by name: the table order is fixed.
class TVelaQuantizePolyDataPointsFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "171")

public:
    explicit TVelaQuantizePolyDataPointsFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

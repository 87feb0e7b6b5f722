#ifndef TQUANTIZEPOLYDATAPOINTSFILTER_H
#define TQUANTIZEPOLYDATAPOINTSFILTER_H

#include "TShapeFilter.h"

// Snaps the points of the active model to the nodes of a regular grid (VTK's
// quantiser, one grain size) and merges them.
class TQuantizePolyDataPointsFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "170")

public:
    explicit TQuantizePolyDataPointsFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

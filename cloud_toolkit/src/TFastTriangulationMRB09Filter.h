#ifndef TFASTTRIANGULATIONMRB09FILTER_H
#define TFASTTRIANGULATIONMRB09FILTER_H

#include "TCloudFilter.h"

// Greedy triangulation of the active model's points with normals.
class TFastTriangulationMRB09Filter : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "430")

public:
    explicit TFastTriangulationMRB09Filter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

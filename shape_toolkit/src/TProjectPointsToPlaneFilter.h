#ifndef TPROJECTPOINTSTOPLANEFILTER_H
#define TPROJECTPOINTSTOPLANEFILTER_H

#include "TShapeFilter.h"

// Flattens the points of the active model onto a coordinate plane. Composites
// set ProjectPlane by name.
class TProjectPointsToPlaneFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "450")

public:
    explicit TProjectPointsToPlaneFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

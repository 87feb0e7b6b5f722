#ifndef TVELACORRECTPOINTNORMALORIENTATIONFILTER_H
#define TVELACORRECTPOINTNORMALORIENTATIONFILTER_H

#include "TShapeFilter.h"

// Turns each point normal of a line-laser scan towards the scanner position of
// the record that captured the point. The refinement composites set parameter 0
// by index and run it without its precondition.
class TVelaCorrectPointNormalOrientationFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "320")

public:
    explicit TVelaCorrectPointNormalOrientationFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

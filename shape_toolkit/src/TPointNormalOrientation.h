#ifndef TPOINTNORMALORIENTATION_H
#define TPOINTNORMALORIENTATION_H

#include "TShapeFilter.h"

// Orients the point normals of the active model consistently over its nearest
// neighbours.
class TPointNormalOrientation : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "110")

public:
    explicit TPointNormalOrientation(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

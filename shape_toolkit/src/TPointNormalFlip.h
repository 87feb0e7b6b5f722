#ifndef TPOINTNORMALFLIP_H
#define TPOINTNORMALFLIP_H

#include "TShapeFilter.h"

// Negates the point normals of the active model.
class TPointNormalFlip : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "130")

public:
    explicit TPointNormalFlip(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

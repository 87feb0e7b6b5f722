#ifndef TRENDERNONMANIFOLDFACEFILTER_H
#define TRENDERNONMANIFOLDFACEFILTER_H

#include "TShapeFilter.h"

// Reduces the active model to its polygons and selects the polygons at its
// non-manifold edges.
class TRenderNonManifoldFaceFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "551")

public:
    explicit TRenderNonManifoldFaceFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

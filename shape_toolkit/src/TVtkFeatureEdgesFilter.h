#ifndef TVTKFEATUREEDGESFILTER_H
#define TVTKFEATUREEDGESFILTER_H

#include "TShapeFilter.h"

// Boundary, feature, non-manifold and manifold edges of the active model as lines.
class TVtkFeatureEdgesFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "530")

public:
    explicit TVtkFeatureEdgesFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

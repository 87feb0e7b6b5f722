#ifndef TRENDERNONPOINTSFACEFILTER_H
#define TRENDERNONPOINTSFACEFILTER_H

#include "TCloudFilter.h"

// Selects every face of a mesh that has no scan points near it.
class TRenderNonPointsFaceFilter : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "552")

public:
    explicit TRenderNonPointsFaceFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

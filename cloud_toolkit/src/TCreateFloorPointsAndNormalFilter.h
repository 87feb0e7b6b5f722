#ifndef TCREATEFLOORPOINTSANDNORMALFILTER_H
#define TCREATEFLOORPOINTSANDNORMALFILTER_H

#include "TCloudFilter.h"

// Floor points under the active model, with normals, on a plane given by its normal and origin.
class TCreateFloorPointsAndNormalFilter : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "420")

public:
    explicit TCreateFloorPointsAndNormalFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

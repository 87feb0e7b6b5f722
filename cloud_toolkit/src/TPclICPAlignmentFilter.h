#ifndef TPCLICPALIGNMENTFILTER_H
#define TPCLICPALIGNMENTFILTER_H

#include "TCloudFilter.h"

// Moves the active model onto the other visible model by point-to-point ICP.
class TPclICPAlignmentFilter : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "210")

public:
    explicit TPclICPAlignmentFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

#ifndef TPCLICPANDMERGE_H
#define TPCLICPANDMERGE_H

#include "TCloudFilter.h"

// Aligns the first visible model onto the second and merges the two into one model.
class TpclICPandMerge : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "222")

public:
    explicit TpclICPandMerge(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

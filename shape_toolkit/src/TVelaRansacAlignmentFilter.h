#ifndef TVELARANSACALIGNMENTFILTER_H
#define TVELARANSACALIGNMENTFILTER_H

#include "TRansacAlignmentBase.h"

// Aligns the active model onto the other visible model by RANSAC on their
// points (small point sets: the kernel refuses more than 2000 points).
class TVelaRansacAlignmentFilter : public TRansacAlignmentBase
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "260")

public:
    explicit TVelaRansacAlignmentFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

#ifndef TALIGNMENTVICPPAIRFILTER_H
#define TALIGNMENTVICPPAIRFILTER_H

#include "TWorkflowFilter.h"

#include <QObject>

// Moves the active one of two visible models onto the other by the shape kernel's
// pairwise ICP.
class TAlignmentVICPPairFilter : public TWorkflowFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "290")

public:
    explicit TAlignmentVICPPairFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

#ifndef TALIGNMENTCOMPOSITEFILTER_H
#define TALIGNMENTCOMPOSITEFILTER_H

#include "TWorkflowFilter.h"

#include <QObject>

// Moves the active one of two visible models onto the other by two ICP passes, a
// coarse and a fine one.
class TAlignmentCompositeFilter : public TWorkflowFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "110")

public:
    explicit TAlignmentCompositeFilter(QObject* parent);

    QStringList requiredStepIds() const override;
    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;

private:
    TVelaFilter* icp1;
    TVelaFilter* icp2;
};

#endif

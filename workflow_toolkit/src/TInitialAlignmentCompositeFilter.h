#ifndef TINITIALALIGNMENTCOMPOSITEFILTER_H
#define TINITIALALIGNMENTCOMPOSITEFILTER_H

#include "TWorkflowFilter.h"

#include <QObject>

// The initial alignment from corresponding selected points (Procrustes); the
// dialog also shows the settings of an ICP pass, mirrored from the ICP filter.
class TInitialAlignmentCompositeFilter : public TWorkflowFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "240")

public:
    explicit TInitialAlignmentCompositeFilter(QObject* parent);

    QStringList requiredStepIds() const override;
    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;

private:
    // Own parameter `own` takes the value and editor bounds of `source`, converted
    // to its own type; false when `source` does not carry `key`.
    bool mirror(int own, TVelaFilter* source, int index, const char* key);

    TVelaFilter* procrustes;
    TVelaFilter* icp;
};

#endif

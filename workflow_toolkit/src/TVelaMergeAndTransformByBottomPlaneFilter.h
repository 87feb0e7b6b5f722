#ifndef TVELAMERGEANDTRANSFORMBYBOTTOMPLANEFILTER_H
#define TVELAMERGEANDTRANSFORMBYBOTTOMPLANEFILTER_H

#include "TWorkflowFilter.h"

#include <QObject>

// Merges the visible models into one, merges their close markers and stands the
// result on the markers' plane; the result is always added as a new model.
class TVelaMergeAndTransformByBottomPlaneFilter : public TWorkflowFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "120")

public:
    explicit TVelaMergeAndTransformByBottomPlaneFilter(QObject* parent);

    QStringList requiredStepIds() const override;
    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;

private:
    TVelaFilter* append;
    TVelaFilter* markerMerge;
    TVelaFilter* bottomPlane;
};

#endif

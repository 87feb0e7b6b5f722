#ifndef TAUTOREFINEMENTCOMPOSITEFILTER_H
#define TAUTOREFINEMENTCOMPOSITEFILTER_H

#include "TWorkflowFilter.h"

#include <QObject>

// A raw scanned cloud to a clean, consistently oriented mesh: outliers removed,
// points unified on a voxel grid, normals estimated, triangulated, the object kept,
// normals and faces made to agree, close markers merged.
class TAutoRefinementCompositeFilter : public TWorkflowFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "100")

public:
    explicit TAutoRefinementCompositeFilter(QObject* parent);

    QStringList requiredStepIds() const override;
    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;

private:
    TVelaFilter* outlierA;
    TVelaFilter* quantize;
    TVelaFilter* outlierB;
    TVelaFilter* normals;
    TVelaFilter* triangulate;
    TVelaFilter* faceFlip;
    TVelaFilter* findObject;
    TVelaFilter* markerMerge;
};

#endif

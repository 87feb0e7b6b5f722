#ifndef TRECONSTRUCTPOINTSTOMESHWITHFLOORFILTER_H
#define TRECONSTRUCTPOINTSTOMESHWITHFLOORFILTER_H

#include "TReconstructionFilter.h"

#include <QObject>

// A closed surface from a cloud without a floor: floor points on y = 0 are added
// first.
class TReconstructPointsToMeshWithFloorFilter : public TReconstructionFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "132")

public:
    explicit TReconstructPointsToMeshWithFloorFilter(QObject* parent);

    QStringList requiredStepIds() const override;
    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

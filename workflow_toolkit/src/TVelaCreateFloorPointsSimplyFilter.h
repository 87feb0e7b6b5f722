#ifndef TVELACREATEFLOORPOINTSSIMPLYFILTER_H
#define TVELACREATEFLOORPOINTSSIMPLYFILTER_H

#include "TWorkflowFilter.h"

#include <QObject>

// A floor-shaped point set: the model's points projected onto the XZ plane and
// thinned on a 3-unit grid.
class TVelaCreateFloorPointsSimplyFilter : public TWorkflowFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "410")

public:
    explicit TVelaCreateFloorPointsSimplyFilter(QObject* parent);

    QStringList requiredStepIds() const override;
    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

#ifndef TVELATRANSFORMBYBOTTOMPLANEFILTER_H
#define TVELATRANSFORMBYBOTTOMPLANEFILTER_H

#include "TWorkflowFilter.h"

#include <QObject>

class vtkMatrix4x4;

// Stands the model on the plane of its markers: the plane becomes y = 0 with +Y
// towards the side where the model lies.
class TVelaTransformByBottomPlaneFilter : public TWorkflowFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "342")

public:
    explicit TVelaTransformByBottomPlaneFilter(QObject* parent);

    static QStringList stepIds();
    QStringList requiredStepIds() const override { return stepIds(); }
    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;

    // The matrix mapping the world into the frame of the plane (unit normal n,
    // origin o): the plane becomes y = 0, n becomes +Y.
    static void planeFrameInverse(const double n[3], const double o[3], vtkMatrix4x4* inverse);

private:
    TVelaFilter* finder;
};

#endif

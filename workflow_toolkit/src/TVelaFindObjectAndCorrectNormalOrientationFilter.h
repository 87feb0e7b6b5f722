#ifndef TVELAFINDOBJECTANDCORRECTNORMALORIENTATIONFILTER_H
#define TVELAFINDOBJECTANDCORRECTNORMALORIENTATIONFILTER_H

#include "TWorkflowFilter.h"

#include <QObject>

class vtkCleanPolyData;

// Keeps the largest connected part of a mesh (with the second largest when the two
// lie close together) and, when the model carries scanner poses, turns the point
// normals towards the scanner.
class TVelaFindObjectAndCorrectNormalOrientationFilter : public TWorkflowFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "180")

public:
    explicit TVelaFindObjectAndCorrectNormalOrientationFilter(QObject* parent);

    static QStringList stepIds();
    QStringList requiredStepIds() const override { return stepIds(); }
    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;

private:
    // e's model becomes the output of `clean` (its input already given); corrected by
    // `corrector` when `correct`. False when the correction step failed.
    bool takePart(TVDPolyDataGroupElement& e, vtkCleanPolyData* clean, bool correct,
                  TVelaFilter* corrector, TVelaDocument* doc);

    TVelaFilter* correctSingle;
    TVelaFilter* correctLargest;
    TVelaFilter* correctSecond;
};

#endif

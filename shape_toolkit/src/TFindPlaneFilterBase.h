#ifndef TFINDPLANEFILTERBASE_H
#define TFINDPLANEFILTERBASE_H

#include "TShapeFilter.h"

class vtkPolyData;

// What the two plane filters share: the finder's settings (parameters 1 to 4) and
// the run that hands back the plane and a square patch of it. Like TShapeFilter it
// declares no meta-object, so each filter still derives from TVelaFilter as far as
// Qt can see, and translates in its own context.
class TFindPlaneFilterBase : public TShapeFilter
{
public:
    explicit TFindPlaneFilterBase(QObject* parent);

protected:
    void addFinderSettings();

    // Finds the plane of `points`; results: 0 the plane, 1 the patch, as large as
    // parameter 0's model. Nothing is appended when no plane was found.
    void findPlane(vtkPolyData* points, const char* function);
};

#endif

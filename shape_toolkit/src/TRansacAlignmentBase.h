#ifndef TRANSACALIGNMENTBASE_H
#define TRANSACALIGNMENTBASE_H

#include "TShapeFilter.h"

// What the two RANSAC alignment filters share: their parameter table and the run of
// the shape kernel's RANSAC alignment, which moves the active model (with its markers)
// onto the other visible model. No meta-object of its own, like TShapeFilter.
class TRansacAlignmentBase : public TShapeFilter
{
public:
    explicit TRansacAlignmentBase(QObject* parent);

protected:
    // Parameter 0 the active model, 1 the other visible one; markers on both when asked.
    bool readModels(TVelaDocument* doc, bool requireMarkers);

    // The table of both filters, translated in the calling filter's context; they
    // differ only in the default inlier threshold.
    void addRansacParams(double inlierThreshold);

    // Aligns the model points, or the marker points, of parameter 0 onto parameter 1's.
    // A kernel refusal or a search without a transform gives no result.
    void alignModels(bool onMarkers, const char* function);
};

#endif

#ifndef TVELAMARKERRANSACALIGNMENTFILTER_H
#define TVELAMARKERRANSACALIGNMENTFILTER_H

#include "TRansacAlignmentBase.h"

// Aligns the active model onto the other visible model by RANSAC on their
// marker points.
class TVelaMarkerRansacAlignmentFilter : public TRansacAlignmentBase
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "112")

public:
    explicit TVelaMarkerRansacAlignmentFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

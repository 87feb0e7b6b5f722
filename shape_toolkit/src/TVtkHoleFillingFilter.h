#ifndef TVTKHOLEFILLINGFILTER_H
#define TVTKHOLEFILLINGFILTER_H

#include "TShapeFilter.h"

// Closes the holes of the active model up to a size, after removing its
// non-manifold faces, and merges its duplicate points.
class TVtkHoleFillingFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "140")

public:
    explicit TVtkHoleFillingFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

#ifndef TLOOPSUBDIVISIONFILTER_H
#define TLOOPSUBDIVISIONFILTER_H

#include "TShapeFilter.h"

// Loop subdivision of the active triangle mesh; each level makes four triangles of
// one.
class TLoopSubdivisionFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "562")

public:
    explicit TLoopSubdivisionFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

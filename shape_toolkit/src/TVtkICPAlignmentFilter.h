#ifndef TVTKICPALIGNMENTFILTER_H
#define TVTKICPALIGNMENTFILTER_H

#include "TShapeFilter.h"

// Moves the visible model that is not active onto the active one with VTK's iterative
// closest point transform, which searches the target's cells.
class TVtkICPAlignmentFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "250")

public:
    explicit TVtkICPAlignmentFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

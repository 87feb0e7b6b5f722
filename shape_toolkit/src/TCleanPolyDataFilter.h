#ifndef TCLEANPOLYDATAFILTER_H
#define TCLEANPOLYDATAFILTER_H

#include "TShapeFilter.h"

// Removes unused points of the active model and merges duplicates (vtkCleanPolyData).
class TCleanPolyDataFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "310")

public:
    explicit TCleanPolyDataFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

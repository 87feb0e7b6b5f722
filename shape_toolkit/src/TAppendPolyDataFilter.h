#ifndef TAPPENDPOLYDATAFILTER_H
#define TAPPENDPOLYDATAFILTER_H

#include "TShapeFilter.h"

// Merges the visible models (and their markers) into one new model named
// "merged". Composites set its model list by the name PolyDataList.
class TAppendPolyDataFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "350")

public:
    explicit TAppendPolyDataFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

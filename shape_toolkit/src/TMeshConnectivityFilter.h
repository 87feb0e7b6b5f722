#ifndef TMESHCONNECTIVITYFILTER_H
#define TMESHCONNECTIVITYFILTER_H

#include "TShapeFilter.h"

// Keeps the largest, every, or the origin's connected region of the active model.
class TMeshConnectivityFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "330")

public:
    explicit TMeshConnectivityFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

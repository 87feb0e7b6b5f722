#ifndef TORLOPAIRWISEICP_H
#define TORLOPAIRWISEICP_H

#include "TShapeFilter.h"

// Aligns the active model onto the one other visible model with the toolkit's ICP
// engine and returns the moved copy. TCompleteICP sets parameters 0 to 7 by index.
class TOrloPairwiseICP : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "270")

public:
    explicit TOrloPairwiseICP(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

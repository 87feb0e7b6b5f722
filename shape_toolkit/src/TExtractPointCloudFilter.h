#ifndef TEXTRACTPOINTCLOUDFILTER_H
#define TEXTRACTPOINTCLOUDFILTER_H

#include "TShapeFilter.h"

// Reduces the active model to its points, one vertex cell each.
class TExtractPointCloudFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "520")

public:
    explicit TExtractPointCloudFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

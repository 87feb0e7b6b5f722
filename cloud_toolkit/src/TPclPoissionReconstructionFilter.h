#ifndef TPCLPOISSIONRECONSTRUCTIONFILTER_H
#define TPCLPOISSIONRECONSTRUCTIONFILTER_H

#include "TCloudFilter.h"

// Poisson surface of the active model's points with normals.
class TPclPoissionReconstructionFilter : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "440")

public:
    explicit TPclPoissionReconstructionFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

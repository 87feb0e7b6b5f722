#ifndef TPACKINGRECONSTUCTION_H
#define TPACKINGRECONSTUCTION_H

#include "TReconstructionFilter.h"

#include <QObject>

// A closed surface from a cloud that already carries normals.
class TPackingReconstuction : public TReconstructionFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "130")

public:
    explicit TPackingReconstuction(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

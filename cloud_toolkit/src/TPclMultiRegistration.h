#ifndef TPCLMULTIREGISTRATION_H
#define TPCLMULTIREGISTRATION_H

#include "TCloudFilter.h"

// Registers the visible models one after another: each step aligns the next chosen
// model onto the growing merge by the toolkit's ICP-and-merge filter and adds the
// merge to the document. The filter itself has no result.
class TPclMultiRegistration : public TCloudFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "221")

public:
    explicit TPclMultiRegistration(QObject* parent);
    ~TPclMultiRegistration() override;

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;

private:
    // The chosen model index of each "PolyData%d" row, empty when the rows no longer
    // match the visible models or a choice is out of range or repeated.
    QList<int> chosenOrder(const QList<TVDPolyDataGroupElement>& visible,
                           const char* function) const;

    TVelaFilter* inner;
    // The visible models the rows were built for, by object id in document order: a
    // choice names a model by its place in this list.
    QList<int> rowModelIds;
};

#endif

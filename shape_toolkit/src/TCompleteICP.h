#ifndef TCOMPLETEICP_H
#define TCOMPLETEICP_H

#include "TShapeFilter.h"

#include <QPointer>

// Aligns a chain of visible models: the first ticked one stays, each further ticked
// one is aligned by a TOrloPairwiseICP worker onto the previous result, and every
// aligned model enters the document as soon as it is made.
class TCompleteICP : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "280")

public:
    explicit TCompleteICP(QObject* parent);

    // One tick box per visible unlocked model, then the ICP settings.
    bool updateParamsFromEnv(TVelaDocument* doc) override;
    void executeFilter(TVelaDocument* doc) override;

private:
    // Copies the setting of that name into the worker's parameter at workerIndex.
    bool passSetting(const char* settingName, int workerIndex);

    // Created by class id, a Qt child of this filter, reused for every step.
    QPointer<TVelaFilter> worker;
};

#endif

#ifndef TSAMPLEFILTER_H
#define TSAMPLEFILTER_H

#include "TShapeFilter.h"

// Shows one editor of each kind in its settings dialog and hands back a copy of
// the active model.
class TSampleFilter : public TShapeFilter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "560")

public:
    explicit TSampleFilter(QObject* parent);

    bool updateParamsFromEnv(TVelaDocument* doc) override;
    // Gives the parameters their editors, then shows the default dialog.
    bool showParamSettingDialog(TVelaDocument* doc, QWidget* parent) override;
    void executeFilter(TVelaDocument* doc) override;
};

#endif

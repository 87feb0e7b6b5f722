#ifndef TPDARRANGERENDERERDECORATOR_H
#define TPDARRANGERENDERERDECORATOR_H

#include "TVelaRendererDecorator.h"

class TPolyDataRenderWidget;

// Shows the visible models side by side along X, as a display movement only.
class TPDArrangeRendererDecorator : public TVelaRendererDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "40")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit TPDArrangeRendererDecorator(QObject* parent = nullptr);
    ~TPDArrangeRendererDecorator() override;

    bool getDefaultVisibility() const override;
    void associateRenderWidget(QObject* widget) override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;

private:
    TPolyDataRenderWidget* widget;
};

#endif

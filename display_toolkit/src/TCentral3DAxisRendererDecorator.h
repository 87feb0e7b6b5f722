#ifndef TCENTRAL3DAXISRENDERERDECORATOR_H
#define TCENTRAL3DAXISRENDERERDECORATOR_H

#include "TVelaRendererDecorator.h"

#include "TViewEntryIds.h"

#include <QList>

class vtkAxesActor;
class vtkRenderer;
class TPolyDataRenderWidget;

// Axes at the centre of what every view shows, sized from it.
class TCentral3DAxisRendererDecorator : public TVelaRendererDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "30")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit TCentral3DAxisRendererDecorator(QObject* parent = nullptr);
    ~TCentral3DAxisRendererDecorator() override;

    bool getDefaultVisibility() const override;
    void associateRenderWidget(QObject* widget) override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;

public slots:
    void handleUpdateDecoratorAdded() override;
    void handleUpdateDecoratorRemoved(int id) override;

protected:
    void addAxes(vtkRenderer* renderer, int viewId);

private:
    TPolyDataRenderWidget* widget;
    QList<vtkAxesActor*> axes;
    TViewEntryIds axesViews;
    bool active;
};

#endif

#ifndef TFLOORGRIDRENDERERDECORATOR_H
#define TFLOORGRIDRENDERERDECORATOR_H

#include "TVelaRendererDecorator.h"

#include "TViewEntryIds.h"

#include <QList>

class vtkActor;
class vtkPlaneSource;
class vtkRenderer;
class TPolyDataRenderWidget;

// A translucent grid in the plane y = 0 around the origin of every view.
class TFloorGridRendererDecorator : public TVelaRendererDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "20")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit TFloorGridRendererDecorator(QObject* parent = nullptr);
    ~TFloorGridRendererDecorator() override;

    bool getDefaultVisibility() const override;
    void associateRenderWidget(QObject* widget) override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;

public slots:
    void handleUpdateDecoratorAdded() override;
    void handleUpdateDecoratorRemoved(int id) override;

protected:
    void addGrid(vtkRenderer* renderer, int viewId);

private:
    TPolyDataRenderWidget* widget;
    QList<vtkActor*> actors;
    QList<vtkPlaneSource*> sources;
    TViewEntryIds gridViews;
    bool active;
};

#endif

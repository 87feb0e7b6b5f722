/*
 * Declares the orientation-axes decorator for TPolyDataRenderWidget, which keeps the widget it was
 * associated with and a marker it creates and deletes itself.
 */
#ifndef T3DAXISRENDERERDECORATOR_H
#define T3DAXISRENDERERDECORATOR_H

#include "TVelaRendererDecorator.h"

class vtkOrientationMarkerWidget;
class TPolyDataRenderWidget;

// Axes in the lower left corner of the main view, showing the camera's orientation.
class T3DAxisRendererDecorator : public TVelaRendererDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "10")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit T3DAxisRendererDecorator(QObject* parent = nullptr);
    ~T3DAxisRendererDecorator() override;

    void associateRenderWidget(QObject* widget) override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;

public slots:
    void handleUpdateDecoratorRemoved(int id) override;

private:
    // Null until associateRenderWidget gets a TPolyDataRenderWidget; every handler returns early
    // while it is null.
    TPolyDataRenderWidget* widget;
    vtkOrientationMarkerWidget* marker;
};

#endif

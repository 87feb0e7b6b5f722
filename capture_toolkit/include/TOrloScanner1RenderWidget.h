#ifndef TORLOSCANNER1RENDERWIDGET_H
#define TORLOSCANNER1RENDERWIDGET_H

#include "capturetoolkit_export.h"

#include "TVelaRenderWidget.h"

#include <QHash>
#include <QString>

class QVTKOpenGLNativeWidget;
class vtkProp;
class vtkRenderer;

// The view of a hand-held scanner: one VTK view with a blue gradient, for a scanner
// front-end to draw into. No toolkit offers it by class id: a host that links the
// capture toolkit creates it with this constructor.
class CAPTURETOOLKIT_EXPORT TOrloScanner1RenderWidget : public TVelaRenderWidget
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "1")

public:
    explicit TOrloScanner1RenderWidget(QWidget* parent = nullptr);
    ~TOrloScanner1RenderWidget() override;

    void buildRendererDecorators() override;
    void buildInteractors() override;
    // Renders the view's window, then repaints: a repaint alone shows the old frame.
    void updateWidget() override;
    // Installs the style on the view's interactor.
    void setAllViewerInteractorStyle(vtkInteractorObserver* style) override;

private:
    QVTKOpenGLNativeWidget* viewer;
    vtkRenderer* renderer; // owned
    // What a front-end placed in the renderer, each holding one reference.
    QHash<QString, vtkProp*> props;
};

#endif

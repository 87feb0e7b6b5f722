/*
 * Builds a Qt view holding one VTK render window with one renderer drawing a vertical blue
 * gradient, and fills in the base class's action with text, tooltip, icon and a pointer back to
 * this widget. The renderer is made with one reference and released in the destructor, after the
 * held props are removed from it and each dropped. updateWidget renders the VTK window before
 * asking Qt to repaint.
 */
#include "TOrloScanner1RenderWidget.h"

#include <QAction>
#include <QVBoxLayout>

#include <QVTKInteractor.h>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorObserver.h>
#include <vtkProp.h>
#include <vtkRenderer.h>

TOrloScanner1RenderWidget::TOrloScanner1RenderWidget(QWidget* parent)
    : TVelaRenderWidget(parent), viewer(new QVTKOpenGLNativeWidget(this)),
      renderer(vtkRenderer::New())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(viewer);
    viewer->setFocusPolicy(Qt::StrongFocus);

    renderer->GradientBackgroundOn();
    renderer->SetBackground(0.7, 0.7, 0.8);  // bottom
    renderer->SetBackground2(0.0, 0.0, 0.8); // top
    viewer->renderWindow()->AddRenderer(renderer);

    action->setText(tr("ORLO Hand-held Scanner Widget"));
    action->setToolTip(tr("launches ORLO Hand-held Scanner Widget"));
    action->setIcon(QIcon(QStringLiteral(":/Resources/TOrloScanner1RenderWidget.png")));
    // The action's data carries this widget, so a handler given only the action can get back to
    // it.
    action->setData(QVariant::fromValue<QObject*>(this));
}

TOrloScanner1RenderWidget::~TOrloScanner1RenderWidget()
{
    deleteHostedObjects();
    for (vtkProp* prop : props)
    {
        renderer->RemoveViewProp(prop);
        // Drops the one reference the entry holds, once the renderer has let go of the prop.
        prop->Delete();
    }
    props.clear();
    renderer->Delete();
}

void TOrloScanner1RenderWidget::buildRendererDecorators()
{
    buildRendererDecoratorsFromToolkits();
}

void TOrloScanner1RenderWidget::buildInteractors()
{
    // No class names this widget: no interactor, and none to switch on.
    buildInteractorsFromToolkits();
}

void TOrloScanner1RenderWidget::updateWidget()
{
    viewer->renderWindow()->Render();
    viewer->update();
}

void TOrloScanner1RenderWidget::setAllViewerInteractorStyle(vtkInteractorObserver* style)
{
    // Without an interactor the style is not installed.
    if (vtkRenderWindowInteractor* interactor = viewer->interactor())
        interactor->SetInteractorStyle(style);
}

/*
 * Shows an axes orientation marker in a corner of the render widget's main view, switched by the
 * decorator's action. The constructor builds the marker. associateRenderWidget binds the marker to
 * the main window's interactor, makes it interactive and leaves it hidden, then listens for view
 * removal. Activation and deactivation enable or disable it and redraw. When a view closes and the
 * marker's interactor belongs to no remaining renderer, the marker moves to the main view with its
 * state kept.
 */
#include "T3DAxisRendererDecorator.h"

#include "TPolyDataRenderWidget.h"

#include <QAction>
#include <QIcon>

#include <vtkAxesActor.h>
#include <vtkNew.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

T3DAxisRendererDecorator::T3DAxisRendererDecorator(QObject* parent)
    : TVelaRendererDecorator(parent), widget(nullptr), marker(vtkOrientationMarkerWidget::New())
{
    action->setText(tr("3D Axis"));
    action->setToolTip(tr("Show/Hide 3D Axis"));
    action->setIcon(QIcon(":/Resources/T3DAxisRendererDecorator.png"));
    vtkNew<vtkAxesActor> axes;
    marker->SetOrientationMarker(axes);
    // Only the action switches the marker, so its check state says what is shown.
    marker->SetKeyPressActivation(0);
}

T3DAxisRendererDecorator::~T3DAxisRendererDecorator()
{
    // A marker never associated has no interactor, so it is deleted without being disabled.
    if (marker->GetInteractor())
        marker->SetEnabled(0);
    marker->Delete();
}

void T3DAxisRendererDecorator::associateRenderWidget(QObject* object)
{
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
    if (!widget)
        return;
    marker->SetInteractor(widget->getMainRenderWindow()->GetInteractor());
    // The marker's viewport is the lower-left fifth of the window in both directions.
    marker->SetViewport(0, 0, 0.2, 0.2);
    // It is enabled around InteractiveOn so that the interactive setting applies, then disabled so
    // the marker starts hidden until activation.
    marker->SetEnabled(1);
    marker->InteractiveOn();
    marker->SetEnabled(0);
    connect(widget, &TPolyDataRenderWidget::updateDecoratorRemove, this,
            &T3DAxisRendererDecorator::handleUpdateDecoratorRemoved);
}

void T3DAxisRendererDecorator::onObjectActivated()
{
    if (!widget)
        return;
    marker->SetEnabled(1);
    widget->getMainRenderWindow()->Render();
}

void T3DAxisRendererDecorator::onObjectDeactivated()
{
    if (!widget)
        return;
    marker->SetEnabled(0);
    widget->getMainRenderWindow()->Render();
}

void T3DAxisRendererDecorator::handleUpdateDecoratorRemoved(int)
{
    if (!widget)
        return;
    vtkRenderWindowInteractor* own = marker->GetInteractor();
    // The marker stays where it is if any open view still uses its interactor.
    for (vtkRenderer* renderer : widget->getRenderers())
        if (renderer->GetRenderWindow()->GetInteractor() == own)
            return;
    // The marker's view is closing: VTK would clear its interactor and the next
    // enable would crash, so it moves to the main view with its state.
    const bool enabled = marker->GetEnabled();
    const bool interactive = marker->GetInteractive();
    // Same order as on association: rebind while disabled, enable to restore interactivity, then
    // return to the enabled state it had.
    marker->SetEnabled(0);
    marker->SetInteractor(widget->getMainRenderWindow()->GetInteractor());
    marker->SetEnabled(1);
    marker->SetInteractive(interactive);
    marker->SetEnabled(enabled);
    widget->getMainRenderWindow()->Render();
}

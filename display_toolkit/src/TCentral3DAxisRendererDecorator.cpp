#include "TCentral3DAxisRendererDecorator.h"

#include "TPolyDataRenderWidget.h"
#include "TVisibleBounds.h"

#include <QAction>
#include <QIcon>

#include <vtkAxesActor.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

TCentral3DAxisRendererDecorator::TCentral3DAxisRendererDecorator(QObject* parent)
    : TVelaRendererDecorator(parent), widget(nullptr), active(false)
{
    action->setText(tr("Central 3D Axis"));
    action->setToolTip(tr("Show/Hide Central 3D Axis"));
    action->setIcon(QIcon(":/Resources/TCentral3DAxisRendererDecorator.png"));
}

TCentral3DAxisRendererDecorator::~TCentral3DAxisRendererDecorator()
{
    for (vtkAxesActor* a : axes)
        a->Delete();
}

bool TCentral3DAxisRendererDecorator::getDefaultVisibility() const
{
    return false;
}

void TCentral3DAxisRendererDecorator::associateRenderWidget(QObject* object)
{
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
    if (!widget)
        return;
    connect(widget, &TPolyDataRenderWidget::updateDecoratorAdd, this,
            &TCentral3DAxisRendererDecorator::handleUpdateDecoratorAdded);
    connect(widget, &TPolyDataRenderWidget::updateDecoratorRemove, this,
            &TCentral3DAxisRendererDecorator::handleUpdateDecoratorRemoved);
}

void TCentral3DAxisRendererDecorator::onObjectActivated()
{
    if (!widget)
        return;
    active = true;
    const QList<vtkRenderer*> renderers = widget->getRenderers();
    const QList<int> viewIds = widget->getViewIds();
    for (int i = 0; i < renderers.size(); ++i)
        addAxes(renderers[i], viewIds.value(i, i));
    widget->updateWidget();
}

void TCentral3DAxisRendererDecorator::onObjectDeactivated()
{
    if (!widget)
        return;
    active = false;
    const QList<vtkRenderer*> renderers = widget->getRenderers();
    for (int i = 0; i < axes.size(); ++i)
    {
        if (i < renderers.size())
            renderers[i]->RemoveActor(axes[i]);
        axes[i]->Delete();
    }
    axes.clear();
    axesViews.clear();
    widget->updateWidget();
}

void TCentral3DAxisRendererDecorator::handleUpdateDecoratorAdded()
{
    if (!widget)
        return;
    if (active)
        addAxes(widget->getMainRenderer(), widget->getCurrentViewId());
    widget->updateWidget();
}

void TCentral3DAxisRendererDecorator::handleUpdateDecoratorRemoved(int id)
{
    const int position = axesViews.take(id);
    if (position >= 0 && position < axes.size())
        axes.takeAt(position)->Delete();
}

void TCentral3DAxisRendererDecorator::addAxes(vtkRenderer* renderer, int viewId)
{
    double b[6];
    const double d = visibleDiagonal(renderer, b);
    vtkAxesActor* a = vtkAxesActor::New();
    vtkNew<vtkTransform> toCentre;
    if (b[0] <= b[1])
        toCentre->Translate((b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2);
    a->SetUserTransform(toCentre);
    a->SetTotalLength(d / 10, d / 10, d / 10);
    axes.append(a);
    axesViews.append(viewId);
    renderer->AddActor(a);
}

#include "TPerViewRendererDecorator.h"

#include "TPolyDataRenderWidget.h"

TPerViewRendererDecorator::TPerViewRendererDecorator(QObject* parent)
    : TVelaRendererDecorator(parent), widget(nullptr), active(false)
{
}

bool TPerViewRendererDecorator::getDefaultVisibility() const
{
    return false;
}

void TPerViewRendererDecorator::associateRenderWidget(QObject* object)
{
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
    if (!widget)
        return;
    connect(widget, &TPolyDataRenderWidget::updateDecoratorAdd, this,
            &TPerViewRendererDecorator::handleUpdateDecoratorAdded);
    connect(widget, &TPolyDataRenderWidget::updateDecoratorRemove, this,
            &TPerViewRendererDecorator::handleUpdateDecoratorRemoved);
}

void TPerViewRendererDecorator::onObjectActivated()
{
    if (!widget)
        return;
    active = true;
    const QList<vtkRenderer*> renderers = widget->getRenderers();
    const QList<int> viewIds = widget->getViewIds();
    for (int i = 0; i < renderers.size(); ++i)
        append(renderers[i], viewIds.value(i, i));
    widget->updateWidget();
}

void TPerViewRendererDecorator::onObjectDeactivated()
{
    if (!widget)
        return;
    active = false;
    const QList<vtkRenderer*> renderers = widget->getRenderers();
    for (int i = entryViews.size() - 1; i >= 0; --i)
        releaseEntry(i, renderers.value(i, nullptr));
    entryViews.clear();
    widget->updateWidget();
}

void TPerViewRendererDecorator::handleUpdateDecoratorAdded()
{
    if (!widget)
        return;
    // The newly split view is the current one.
    if (active)
        append(widget->getMainRenderer(), widget->getCurrentViewId());
    widget->updateWidget();
}

void TPerViewRendererDecorator::handleUpdateDecoratorRemoved(int id)
{
    // The closed view's renderer is already gone from the widget.
    const int position = entryViews.take(id);
    if (position >= 0)
        releaseEntry(position, nullptr);
}

void TPerViewRendererDecorator::append(vtkRenderer* renderer, int viewId)
{
    appendEntry(renderer);
    entryViews.append(viewId);
}

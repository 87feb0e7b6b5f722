/*
 * Keeps one prop per view for a renderer decorator, through a TViewEntries keyed by view id. The
 * constructor gives it the callbacks that make and release each entry. Activation adds an entry
 * for every existing view. Following the widget, with the active flag as its condition, gives
 * views opened later their own entry while the decorator is on. Deactivation clears all entries.
 */
#include "TPerViewRendererDecorator.h"

#include "TPolyDataRenderWidget.h"

#include <vtkProp.h>
#include <vtkRenderer.h>

TPerViewRendererDecorator::TPerViewRendererDecorator(QObject* parent)
    : TVelaRendererDecorator(parent), widget(nullptr), active(false),
      entries(
          [this](int viewId)
          {
              vtkRenderer* renderer = widget ? widget->getViewRenderer(viewId) : nullptr;
              // With no widget, or no renderer for the id, the entry is left empty, and the
              // release callback skips it.
              Entry entry = renderer ? makeEntry(renderer) : Entry();
              if (entry.prop)
                  renderer->AddViewProp(entry.prop);
              return entry;
          },
          [](int, Entry& entry)
          {
              if (entry.renderer && entry.prop)
                  entry.renderer->RemoveViewProp(entry.prop);
              // These Delete calls drop the references created in makeEntry, after the prop has
              // been taken out of its renderer.
              if (entry.prop)
                  entry.prop->Delete();
              if (entry.source)
                  entry.source->Delete();
          })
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
    entries.follow(widget, [this] { return active; });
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
    for (const int viewId : widget->getViewIds())
        entries.add(viewId);
    widget->updateWidget();
}

void TPerViewRendererDecorator::onObjectDeactivated()
{
    if (!widget)
        return;
    active = false;
    entries.clear();
    widget->updateWidget();
}

void TPerViewRendererDecorator::handleUpdateDecoratorAdded()
{
    // The view lifecycle gave the new view its entry already.
    if (widget)
        widget->updateWidget();
}

void TPerViewRendererDecorator::handleUpdateDecoratorRemoved(int)
{
    // The view lifecycle released the closed view's prop while the view was closing.
}

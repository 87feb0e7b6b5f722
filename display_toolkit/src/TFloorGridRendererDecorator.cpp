#include "TFloorGridRendererDecorator.h"

#include "TPolyDataRenderWidget.h"
#include "TVisibleBounds.h"

#include <QAction>
#include <QIcon>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

TFloorGridRendererDecorator::TFloorGridRendererDecorator(QObject* parent)
    : TVelaRendererDecorator(parent), widget(nullptr), active(false)
{
    action->setText(tr("Floor Grid"));
    action->setToolTip(tr("Show/Hide a floor grid"));
    action->setIcon(QIcon(":/Resources/TFloorGridRendererDecorator.svg"));
}

TFloorGridRendererDecorator::~TFloorGridRendererDecorator()
{
    for (vtkActor* a : actors)
        a->Delete();
    for (vtkPlaneSource* s : sources)
        s->Delete();
}

bool TFloorGridRendererDecorator::getDefaultVisibility() const
{
    return false;
}

void TFloorGridRendererDecorator::associateRenderWidget(QObject* object)
{
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
    if (!widget)
        return;
    connect(widget, &TPolyDataRenderWidget::updateDecoratorAdd, this,
            &TFloorGridRendererDecorator::handleUpdateDecoratorAdded);
    connect(widget, &TPolyDataRenderWidget::updateDecoratorRemove, this,
            &TFloorGridRendererDecorator::handleUpdateDecoratorRemoved);
}

void TFloorGridRendererDecorator::onObjectActivated()
{
    if (!widget)
        return;
    active = true;
    const QList<vtkRenderer*> renderers = widget->getRenderers();
    const QList<int> viewIds = widget->getViewIds();
    for (int i = 0; i < renderers.size(); ++i)
        addGrid(renderers[i], viewIds.value(i, i));
    widget->updateWidget();
}

void TFloorGridRendererDecorator::onObjectDeactivated()
{
    if (!widget)
        return;
    active = false;
    const QList<vtkRenderer*> renderers = widget->getRenderers();
    for (int i = 0; i < actors.size(); ++i)
    {
        if (i < renderers.size())
            renderers[i]->RemoveActor(actors[i]);
        actors[i]->Delete();
        sources[i]->Delete();
    }
    actors.clear();
    sources.clear();
    gridViews.clear();
    widget->updateWidget();
}

void TFloorGridRendererDecorator::handleUpdateDecoratorAdded()
{
    if (!widget)
        return;
    if (active)
        addGrid(widget->getMainRenderer(), widget->getCurrentViewId());
    widget->updateWidget();
}

void TFloorGridRendererDecorator::handleUpdateDecoratorRemoved(int id)
{
    const int position = gridViews.take(id);
    if (position < 0 || position >= actors.size())
        return;
    actors.takeAt(position)->Delete();
    sources.takeAt(position)->Delete();
}

void TFloorGridRendererDecorator::addGrid(vtkRenderer* renderer, int viewId)
{
    double b[6];
    const double d = visibleDiagonal(renderer, b);
    vtkPlaneSource* source = vtkPlaneSource::New();
    source->SetOrigin(-d, 0, -d);
    source->SetPoint1(d, 0, -d);
    source->SetPoint2(-d, 0, d);
    source->SetResolution(16, 16);
    source->Update();
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(source->GetOutputPort());
    mapper->StaticOn();
    mapper->Update();
    vtkActor* actor = vtkActor::New();
    actor->SetMapper(mapper);
    actor->GetProperty()->SetColor(0.8, 0.8, 0.8);
    actor->GetProperty()->SetEdgeColor(1, 1, 1);
    actor->GetProperty()->EdgeVisibilityOn();
    actor->GetProperty()->SetOpacity(0.5);
    // Never in the way of picking and selection.
    actor->PickableOff();
    actors.append(actor);
    sources.append(source);
    gridViews.append(viewId);
    renderer->AddActor(actor);
}

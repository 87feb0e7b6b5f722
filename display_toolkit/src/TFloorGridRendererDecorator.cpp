/*
 * Builds one translucent grid plane for each view, sized from what that view shows. The per-view
 * base adds the returned actor to the renderer. Later it removes the actor and releases the actor
 * and source references held by the entry.
 */
#include "TFloorGridRendererDecorator.h"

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
    : TPerViewRendererDecorator(parent)
{
    action->setText(tr("Floor Grid"));
    action->setToolTip(tr("Show/Hide a floor grid"));
    action->setIcon(QIcon(":/Resources/TFloorGridRendererDecorator.svg"));
}

TPerViewRendererDecorator::Entry TFloorGridRendererDecorator::makeEntry(vtkRenderer* renderer)
{
    double b[6];
    // d is the visible diagonal, so the plane spans -d to d in X and Z at y = 0. For d = 5 the
    // corners are (-5,0,-5), (5,0,-5) and (-5,0,5), on a 16 by 16 grid.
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
    Entry entry;
    entry.renderer = renderer;
    entry.prop = actor;
    entry.source = source;
    return entry;
}

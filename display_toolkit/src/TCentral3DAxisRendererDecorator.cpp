/*
 * Per-view decorator that puts axes at the centre of each renderer's visible bounds, sized to a
 * tenth of their diagonal.
 */
#include "TCentral3DAxisRendererDecorator.h"

#include "TVisibleBounds.h"

#include <QAction>
#include <QIcon>

#include <vtkAxesActor.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

TCentral3DAxisRendererDecorator::TCentral3DAxisRendererDecorator(QObject* parent)
    : TPerViewRendererDecorator(parent)
{
    action->setText(tr("Central 3D Axis"));
    action->setToolTip(tr("Show/Hide Central 3D Axis"));
    action->setIcon(QIcon(":/Resources/TCentral3DAxisRendererDecorator.png"));
}

TPerViewRendererDecorator::Entry TCentral3DAxisRendererDecorator::makeEntry(vtkRenderer* renderer)
{
    double b[6];
    const double d = visibleDiagonal(renderer, b);
    vtkAxesActor* a = vtkAxesActor::New();
    vtkNew<vtkTransform> toCentre;
    // When the bounds are empty (min above max), the axes stay at the origin.
    if (b[0] <= b[1])
        toCentre->Translate((b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2);
    a->SetUserTransform(toCentre);
    // A diagonal of 50 gives axes 5 long.
    a->SetTotalLength(d / 10, d / 10, d / 10);
    Entry entry;
    entry.renderer = renderer;
    entry.prop = a;
    return entry;
}

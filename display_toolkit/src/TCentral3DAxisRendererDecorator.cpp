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

TCentral3DAxisRendererDecorator::~TCentral3DAxisRendererDecorator()
{
    for (vtkAxesActor* a : axes)
        a->Delete();
}

void TCentral3DAxisRendererDecorator::appendEntry(vtkRenderer* renderer)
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
    renderer->AddActor(a);
}

void TCentral3DAxisRendererDecorator::releaseEntry(int position, vtkRenderer* renderer)
{
    if (position >= axes.size())
        return;
    vtkAxesActor* a = axes.takeAt(position);
    if (renderer)
        renderer->RemoveActor(a);
    a->Delete();
}

/*
 * While switched on, lays the visible, non-empty models side by side along X by giving each one a
 * display-only placement through the widget. When switched off, it resets the moved assemblies. It
 * is off by default.
 */
#include "TPDArrangeRendererDecorator.h"

#include "TPolyDataRenderWidget.h"
#include "TVelaDocument.h"

#include <QAction>
#include <QIcon>

#include <vtkAssembly.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

TPDArrangeRendererDecorator::TPDArrangeRendererDecorator(QObject* parent)
    : TVelaRendererDecorator(parent), widget(nullptr)
{
    action->setText(tr("Arrange Polygonal Meshes"));
    action->setToolTip(tr("Arrange Polygonal Meshes"));
    action->setIcon(QIcon(":/Resources/TPDArrangeRendererDecorator.png"));
}

TPDArrangeRendererDecorator::~TPDArrangeRendererDecorator() = default;

bool TPDArrangeRendererDecorator::getDefaultVisibility() const
{
    return false;
}

void TPDArrangeRendererDecorator::associateRenderWidget(QObject* object)
{
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
}

void TPDArrangeRendererDecorator::onObjectActivated()
{
    TVelaDocument* doc = widget ? widget->getDocument() : nullptr;
    if (!doc)
        return;
    struct Placed
    {
        int objId;
        double centreX;
        double width;
    };
    // Bounds of the data itself: an earlier arrangement is replaced, not added to.
    QList<Placed> placed;
    double total = 0;
    for (int i = 0; i < doc->getNumOfPdges(); ++i)
    {
        const int objId = doc->getPdgeObjId(i);
        vtkAssembly* assembly = widget->getAssembly(objId);
        vtkPolyData* pd = doc->getPdgeModelPolyData(objId);
        // Hidden or missing assemblies and empty models are skipped and take no room in the row.
        if (!assembly || !assembly->GetVisibility() || !pd || pd->GetNumberOfPoints() == 0)
            continue;
        const double* b = pd->GetBounds();
        placed.append({objId, (b[0] + b[1]) / 2, b[1] - b[0]});
        total += b[1] - b[0];
    }
    // Each model's left edge lands on the cursor, and the cursor then advances by twice that
    // model's width, leaving a gap as wide as the model. With widths 2 and 4: total is 6 and the
    // cursor starts at -6. The first model spans -6..-4 and the cursor moves to -2. The second
    // model spans -2..2.
    double cursor = -total;
    // A placement of its own: what the operator moves stays apart, and only that is
    // ever baked into the data.
    vtkNew<vtkMatrix4x4> placement;
    for (const Placed& p : placed)
    {
        // The identity matrix gets only an X translation, which moves the model's X centre to the
        // cursor plus half its width.
        placement->SetElement(0, 3, cursor + p.width / 2 - p.centreX);
        widget->setArrangement(p.objId, placement);
        cursor += 2 * p.width;
    }
    widget->updateWidget();
}

void TPDArrangeRendererDecorator::onObjectDeactivated()
{
    if (widget)
        widget->resetMovedAssemblies();
}

#include "TPointPairSelectionInteractor.h"

#include "TPolyDataRenderWidget.h"
#include "TVelaDocument.h"
#include "VTKUtil.h"
#include "vtkVelaInteractorStyleSwitch.h"
#include "vtkVelaStickyLineWidget.h"

#include <QAction>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QtDebug>

#include <array>

#include <vtkEventQtSlotConnect.h>
#include <vtkIdTypeArray.h>
#include <vtkLineRepresentation.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointHandleRepresentation3D.h>
#include <vtkPointPicker.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

namespace
{
const double linePalette[7][3] = {
    {255 / 255.0, 236 / 255.0, 148 / 255.0}, {255 / 255.0, 174 / 255.0, 174 / 255.0},
    {86 / 255.0, 186 / 255.0, 238 / 255.0},  {180 / 255.0, 216 / 255.0, 231 / 255.0},
    {255 / 255.0, 240 / 255.0, 170 / 255.0}, {176 / 255.0, 229 / 255.0, 124 / 255.0},
    {255 / 255.0, 255 / 255.0, 255 / 255.0},
};

vtkVelaStickyLineWidget* newLineWidget(int slot)
{
    vtkVelaStickyLineWidget* w = vtkVelaStickyLineWidget::New();
    w->CreateDefaultRepresentation();
    auto* rep = vtkLineRepresentation::SafeDownCast(w->GetRepresentation());
    rep->GetLineProperty()->SetColor(const_cast<double*>(linePalette[slot % 7]));
    // Each end has a property of its own: the representation shares one by default.
    vtkNew<vtkProperty> first, second;
    first->SetColor(1, 0, 0);
    second->SetColor(0, 0, 1);
    rep->GetPoint1Representation()->SetProperty(first);
    rep->GetPoint2Representation()->SetProperty(second);
    rep->SetTolerance(rep->GetTolerance() / 4);
    return w;
}

vtkInteractorStyleSwitch* newCameraStyle()
{
    vtkInteractorStyleSwitch* style = vtkVelaInteractorStyleSwitch::New();
    style->SetCurrentStyleToTrackballCamera();
    return style;
}

vtkLineRepresentation* lineOf(vtkVelaStickyLineWidget* w)
{
    return vtkLineRepresentation::SafeDownCast(w->GetRepresentation());
}
} // namespace

TPointPairSelectionInteractor::TPointPairSelectionInteractor(QObject* parent)
    : TVelaInteractor(parent), widget(nullptr), connections(vtkEventQtSlotConnect::New()),
      toolbar(nullptr), active(false)
{
    action->setText(tr("Point Pair Selection"));
    action->setToolTip(tr("Point Pair Selection"));
    action->setIcon(QIcon(":/Resources/TPointPairSelectionInteractor.png"));
    appendView();
    styleViews.append(0);
}

TPointPairSelectionInteractor::~TPointPairSelectionInteractor()
{
    connections->Delete();
    for (vtkInteractorStyleSwitch* style : styles)
        style->Delete();
    for (vtkVelaStickyLineWidget* w : lineWidgets)
    {
        w->SetEnabled(0);
        w->Delete();
    }
}

void TPointPairSelectionInteractor::appendView()
{
    styles.append(newCameraStyle());
    placed.append(false);
    for (int j = 0; j < 3; ++j)
    {
        lineWidgets.append(newLineWidget(lineWidgets.size() % 3));
        pd1.append(nullptr);
        pid1.append(-1);
        pd2.append(nullptr);
        pid2.append(-1);
    }
}

void TPointPairSelectionInteractor::associateRenderWidget(QObject* object)
{
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
    if (!widget)
        return;
    connect(widget, &TPolyDataRenderWidget::updateInteractorAdd, this,
            &TPointPairSelectionInteractor::handleUpdateInteractorAdded);
    connect(widget, &TPolyDataRenderWidget::updateInteractorRemove, this,
            &TPointPairSelectionInteractor::handleUpdateInteractorRemoved);
    toolbar = new QToolBar(widget);
    toolbar->hide();
    auto* alignInitially = new QPushButton("Align Initially", toolbar);
    auto* alignMore = new QPushButton("Align More", toolbar);
    connect(alignInitially, &QPushButton::clicked, this,
            &TPointPairSelectionInteractor::handleActionAlignInitiallyTriggered);
    connect(alignMore, &QPushButton::clicked, this,
            &TPointPairSelectionInteractor::handleActionAlignMoreTriggered);
    toolbar->addWidget(alignInitially);
    toolbar->addWidget(alignMore);
}

void TPointPairSelectionInteractor::connectLineWidgets()
{
    // The client data is each widget's list position, so it is renewed after a removal.
    connections->Disconnect();
    for (int k = 0; k < lineWidgets.size(); ++k)
        connections->Connect(
            lineWidgets[k], vtkCommand::EndInteractionEvent, this,
            SLOT(handleEndInteractionEventFired(vtkObject*, unsigned long, void*, void*)),
            reinterpret_cast<void*>(static_cast<quintptr>(k)));
}

void TPointPairSelectionInteractor::placeLines(int v, vtkRenderer* renderer)
{
    if (placed.value(v, true))
        return;
    double b[6];
    renderer->ComputeVisiblePropBounds(b);
    if (b[0] > b[1])
        return;
    placed[v] = true;
    const double z = (b[4] + b[5]) / 2;
    for (int j = 0; j < 3; ++j)
    {
        const double y = b[2] + (j + 1) * (b[3] - b[2]) / 4;
        vtkLineRepresentation* rep = lineOf(lineWidgets[3 * v + j]);
        rep->SetPoint1WorldPosition(std::array<double, 3>{b[0], y, z}.data());
        rep->SetPoint2WorldPosition(std::array<double, 3>{b[1], y, z}.data());
    }
}

void TPointPairSelectionInteractor::onObjectActivated()
{
    if (!widget)
        return;
    active = true;
    widget->attachToolBar(toolbar);
    const QList<vtkRenderer*> renderers = widget->getRenderers();
    for (int v = 0; v < renderers.size() && v < styles.size(); ++v)
    {
        vtkRenderWindowInteractor* interactor = renderers[v]->GetRenderWindow()->GetInteractor();
        interactor->SetInteractorStyle(styles[v]);
        placeLines(v, renderers[v]);
        for (int j = 0; j < 3; ++j)
        {
            vtkVelaStickyLineWidget* w = lineWidgets[3 * v + j];
            w->SetInteractor(interactor);
            w->SetCurrentRenderer(renderers[v]);
            w->SetEnabled(1);
        }
    }
    connectLineWidgets();
    qDebug("%s(): num_connections = %d", "TPointPairSelectionInteractor::onObjectActivated",
           connections->GetNumberOfConnections());
    widget->updateWidget();
    TVelaDocument* doc = widget->getDocument();
    int visible = 0;
    for (int i = 0; doc && i < doc->getNumOfPdges(); ++i)
        visible += doc->getPdgeVisibility(doc->getPdgeObjId(i)) ? 1 : 0;
    if (visible != 2)
        QMessageBox::warning(widget, action->text(), tr("Only 2 visible models are allowed."),
                             QMessageBox::Ok);
}

void TPointPairSelectionInteractor::onObjectDeactivated()
{
    if (!widget)
        return;
    active = false;
    widget->resetMovedAssemblies();
    connections->Disconnect();
    qDebug("%s(): num_connections = %d", "TPointPairSelectionInteractor::onObjectDeactivated",
           connections->GetNumberOfConnections());
    for (vtkVelaStickyLineWidget* w : lineWidgets)
    {
        w->SetEnabled(0);
        w->SetInteractor(nullptr);
    }
    widget->dettachToolBar(toolbar);
}

void TPointPairSelectionInteractor::handleEndInteractionEventFired(vtkObject*, unsigned long,
                                                                   void* client_data, void*)
{
    const int k = static_cast<int>(reinterpret_cast<quintptr>(client_data));
    if (!widget || !widget->getDocument())
        return;
    qDebug("%s(): line_widget = %d",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired", k);
    if (k < 0 || k >= lineWidgets.size())
        return;
    vtkLineRepresentation* rep = lineOf(lineWidgets[k]);
    double w1[3], w2[3], d1[3], d2[3];
    rep->GetPoint1WorldPosition(w1);
    rep->GetPoint2WorldPosition(w2);
    rep->GetPoint1DisplayPosition(d1);
    rep->GetPoint2DisplayPosition(d2);
    // The ends are picked through the camera of the line's own view (three lines per
    // view, by view position), whichever view is current.
    vtkRenderer* renderer = widget->getRenderers().value(k / 3);
    if (!renderer)
        return;
    vtkNew<vtkPointPicker> first, second;
    const bool hit1 = first->Pick(d1[0], d1[1], 0, renderer) && first->GetPointId() >= 0;
    const bool hit2 = second->Pick(d2[0], d2[1], 0, renderer) && second->GetPointId() >= 0;
    QList<int> siblings;
    for (int s = k - 3; s >= 0; s -= 3)
        siblings.append(s);
    for (int s = k + 3; s < lineWidgets.size(); s += 3)
        siblings.append(s);
    for (int s : siblings)
    {
        vtkLineRepresentation* other = lineOf(lineWidgets[s]);
        if (hit1)
            other->SetPoint1WorldPosition(w1);
        if (hit2)
            other->SetPoint2WorldPosition(w2);
        widget->updateWidget();
    }
    if (hit1 && hit2)
    {
        const int slot = k % 3;
        pd1[slot] = vtkPolyData::SafeDownCast(first->GetDataSet());
        pid1[slot] = first->GetPointId();
        pd2[slot] = vtkPolyData::SafeDownCast(second->GetDataSet());
        pid2[slot] = second->GetPointId();
        qDebug("%s(): pd1 = %p, pid = %lld",
               "TPointPairSelectionInteractor::handleEndInteractionEventFired",
               static_cast<void*>(pd1[slot]), static_cast<long long>(pid1[slot]));
        qDebug("%s(): pd2 = %p, pid = %lld",
               "TPointPairSelectionInteractor::handleEndInteractionEventFired",
               static_cast<void*>(pd2[slot]), static_cast<long long>(pid2[slot]));
        widget->updateWidget();
    }
    updateSelections();
}

void TPointPairSelectionInteractor::updateSelections()
{
    vtkPolyData* a = nullptr;
    vtkPolyData* b = nullptr;
    QList<vtkIdType> idsA, idsB;
    for (int slot = 0; slot < 3; ++slot)
    {
        if (!pd1[slot] || !pd2[slot] || pid1[slot] < 0 || pid2[slot] < 0 || pd1[slot] == pd2[slot])
            continue;
        if (!a)
        {
            a = pd1[slot];
            b = pd2[slot];
        }
        if (pd1[slot] == a && pd2[slot] == b)
        {
            idsA.append(pid1[slot]);
            idsB.append(pid2[slot]);
        }
        else if (pd1[slot] == b && pd2[slot] == a)
        {
            idsA.append(pid2[slot]);
            idsB.append(pid1[slot]);
        }
    }
    if (idsA.size() != 3)
        return;
    TVelaDocument* doc = widget->getDocument();
    if (!doc)
        return;
    const int idA = doc->findPdgeObjIdByModelPd(a);
    const int idB = doc->findPdgeObjIdByModelPd(b);
    qDebug("%s(): obj_id1 = %d, obj_id2 = %d",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired", idA, idB);
    if (idA == 0 || idB == 0)
        return;
    if (doc->getPdgeLockFlag(idA) || doc->getPdgeLockFlag(idB))
    {
        QMessageBox::information(widget, tr("Point Pair Selection"),
                                 tr("Selected meshes are locked."), QMessageBox::Ok);
        return;
    }
    auto select = [doc](int objId, const QList<vtkIdType>& ids)
    {
        vtkNew<vtkIdTypeArray> list;
        list->SetNumberOfComponents(1);
        for (vtkIdType id : ids)
            list->InsertNextValue(id);
        vtkNew<vtkSelectionNode> node;
        node->SetFieldType(vtkSelectionNode::POINT);
        node->SetContentType(vtkSelectionNode::INDICES);
        node->SetSelectionList(list);
        vtkNew<vtkSelection> selection;
        selection->AddNode(node);
        doc->setPdgeModelSelection(objId, selection);
    };
    select(idA, idsA);
    select(idB, idsB);
}

void TPointPairSelectionInteractor::handleActionArrangeModelsTriggered() {}

void TPointPairSelectionInteractor::runAlignment(const char* classId)
{
    if (!widget || !widget->getDocument())
        return;
    // Found by class id only: the filter's toolkit is not linked, and may be absent.
    VTKUtil::runFilter(classId, widget->getDocument(), true, nullptr, true);
    widget->resetMovedAssemblies();
}

void TPointPairSelectionInteractor::handleActionAlignInitiallyTriggered()
{
    if (!widget || !widget->getDocument())
        return;
    qDebug("%s(): called.", "TPointPairSelectionInteractor::handleActionAlignInitiallyTriggered");
    runAlignment("TProcrustesAlignmentFilter");
}

void TPointPairSelectionInteractor::handleActionAlignMoreTriggered()
{
    if (!widget || !widget->getDocument())
        return;
    qDebug("%s(): called.", "TPointPairSelectionInteractor::handleActionAlignMoreTriggered");
    runAlignment("TAlignmentCompositeFilter");
}

void TPointPairSelectionInteractor::handleUpdateInteractorAdded()
{
    const int n = 3 * styles.size();
    appendView();
    styleViews.append(widget ? widget->getCurrentViewId() : styles.size() - 1);
    if (!active || !widget)
        return;
    vtkRenderWindowInteractor* interactor = widget->getMainRenderWindow()->GetInteractor();
    interactor->SetInteractorStyle(styles.last());
    placed.last() = n > 0;
    for (int j = 0; j < 3; ++j)
    {
        vtkVelaStickyLineWidget* w = lineWidgets[n + j];
        if (n > 0)
        {
            double p1[3], p2[3];
            lineOf(lineWidgets[n + j - 3])->GetPoint1WorldPosition(p1);
            lineOf(lineWidgets[n + j - 3])->GetPoint2WorldPosition(p2);
            lineOf(w)->SetPoint1WorldPosition(p1);
            lineOf(w)->SetPoint2WorldPosition(p2);
        }
        w->SetInteractor(interactor);
        w->SetCurrentRenderer(widget->getMainRenderer());
        w->SetEnabled(1);
    }
    connectLineWidgets();
    widget->updateWidget();
}

void TPointPairSelectionInteractor::handleUpdateInteractorRemoved(int id)
{
    const int p = styleViews.take(id);
    if (p < 0 || p >= styles.size())
        return;
    styles.takeAt(p)->Delete();
    placed.removeAt(p);
    for (int j = 2; j >= 0; --j)
    {
        vtkVelaStickyLineWidget* w = lineWidgets.takeAt(3 * p + j);
        w->SetEnabled(0);
        w->SetInteractor(nullptr);
        w->Delete();
        // The pair slots are read at 0 to 2 only; the lists just stay parallel.
        pd1.removeLast();
        pid1.removeLast();
        pd2.removeLast();
        pid2.removeLast();
    }
    if (active)
        connectLineWidgets();
}

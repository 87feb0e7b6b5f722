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

#include <vtkAssembly.h>
#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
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
    // VTK's line representation lights its line with full ambient: with diffuse on top
    // the light palette entries saturate to white and the pairs look alike.
    rep->GetLineProperty()->SetDiffuse(0.0);
    // The representation draws its end spheres with the end-point properties; the
    // handles get the same colours, each a property of its own (they share one).
    rep->GetEndPointProperty()->SetColor(1, 0, 0);
    rep->GetEndPoint2Property()->SetColor(0, 0, 1);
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
      views([this](int viewId) { return makeView(viewId); },
            [this](int, ViewLines& view) { releaseView(view); }),
      toolbar(nullptr), active(false)
{
    action->setText(tr("Point Pair Selection"));
    action->setToolTip(tr("Point Pair Selection"));
    action->setIcon(QIcon(":/Resources/TPointPairSelectionInteractor.png"));
    // The first view is there before any widget.
    views.add(0);
}

TPointPairSelectionInteractor::~TPointPairSelectionInteractor()
{
    views.clear();
    connections->Delete();
}

TPointPairSelectionInteractor::ViewLines TPointPairSelectionInteractor::makeView(int viewId)
{
    // A line keeps its connection as long as it exists. The client data names its view
    // and slot; while the view ids match the views' places, as before any view closed,
    // that is also the line's place in view order.
    ViewLines view;
    view.style = newCameraStyle();
    for (int slot = 0; slot < SlotCount; ++slot)
    {
        view.lines[slot] = newLineWidget(slot);
        connections->Connect(
            view.lines[slot], vtkCommand::EndInteractionEvent, this,
            SLOT(handleEndInteractionEventFired(vtkObject*, unsigned long, void*, void*)),
            reinterpret_cast<void*>(static_cast<quintptr>(SlotCount * viewId + slot)));
    }
    return view;
}

void TPointPairSelectionInteractor::releaseView(ViewLines& view)
{
    for (vtkVelaStickyLineWidget* w : view.lines)
    {
        connections->Disconnect(w);
        w->SetEnabled(0);
        w->SetInteractor(nullptr);
        w->Delete();
    }
    view.style->Delete();
}

void TPointPairSelectionInteractor::associateRenderWidget(QObject* object)
{
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
    if (!widget)
        return;
    views.follow(widget);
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

void TPointPairSelectionInteractor::placeLines(ViewLines& view, vtkRenderer* renderer)
{
    if (view.placed)
        return;
    double b[6];
    renderer->ComputeVisiblePropBounds(b);
    if (b[0] > b[1])
        return;
    view.placed = true;
    const double z = (b[4] + b[5]) / 2;
    for (int j = 0; j < SlotCount; ++j)
    {
        const double y = b[2] + (j + 1) * (b[3] - b[2]) / 4;
        vtkLineRepresentation* rep = lineOf(view.lines[j]);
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
    for (const int viewId : widget->getViewIds())
    {
        ViewLines* view = views.find(viewId);
        if (!view)
        {
            qWarning("%s(): view %d has no lines",
                     "TPointPairSelectionInteractor::onObjectActivated", viewId);
            continue;
        }
        vtkRenderer* renderer = widget->getViewRenderer(viewId);
        vtkRenderWindowInteractor* interactor = renderer->GetRenderWindow()->GetInteractor();
        interactor->SetInteractorStyle(view->style);
        placeLines(*view, renderer);
        for (vtkVelaStickyLineWidget* w : view->lines)
        {
            w->SetInteractor(interactor);
            w->SetCurrentRenderer(renderer);
            w->SetEnabled(1);
        }
    }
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
    // Switched off, the lines send nothing; their connections stay with them.
    qDebug("%s(): num_connections = %d", "TPointPairSelectionInteractor::onObjectDeactivated",
           connections->GetNumberOfConnections());
    for (auto& view : views)
        for (vtkVelaStickyLineWidget* w : view.second.lines)
        {
            w->SetEnabled(0);
            w->SetInteractor(nullptr);
        }
    widget->dettachToolBar(toolbar);
}

TPointPairSelectionInteractor::PairEnd
TPointPairSelectionInteractor::pickedEnd(vtkPointPicker* picker) const
{
    PairEnd end;
    TVelaDocument* doc = widget->getDocument();
    vtkAssemblyPath* path = picker->GetPath();
    const int objId =
        path ? widget->getObjId(vtkAssembly::SafeDownCast(path->GetFirstNode()->GetViewProp())) : 0;
    vtkPolyData* data = objId ? doc->getPdgeModelPolyData(objId) : nullptr;
    // A point of the model's own data, not of a glyph drawn with it.
    if (!data || picker->GetDataSet() != data || picker->GetPointId() < 0)
        return end;
    end.objId = objId;
    end.pointId = picker->GetPointId();
    end.pickedData = data;
    return end;
}

void TPointPairSelectionInteractor::handleEndInteractionEventFired(vtkObject*, unsigned long,
                                                                   void* client_data, void*)
{
    const int k = static_cast<int>(reinterpret_cast<quintptr>(client_data));
    if (!widget || !widget->getDocument())
        return;
    qDebug("%s(): line_widget = %d",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired", k);
    const int viewId = k / SlotCount;
    const int slot = k % SlotCount;
    ViewLines* view = k >= 0 ? views.find(viewId) : nullptr;
    // The ends are picked through the camera of the line's own view, whichever view
    // is current.
    vtkRenderer* renderer = widget->getViewRenderer(viewId);
    if (!view || !renderer)
        return;
    vtkLineRepresentation* rep = lineOf(view->lines[slot]);
    double w1[3], w2[3], d1[3], d2[3];
    rep->GetPoint1WorldPosition(w1);
    rep->GetPoint2WorldPosition(w2);
    rep->GetPoint1DisplayPosition(d1);
    rep->GetPoint2DisplayPosition(d2);
    vtkNew<vtkPointPicker> first, second;
    const bool hit1 = first->Pick(d1[0], d1[1], 0, renderer) && first->GetPointId() >= 0;
    const bool hit2 = second->Pick(d2[0], d2[1], 0, renderer) && second->GetPointId() >= 0;
    // The same slot's lines in the other views follow.
    bool followed = false;
    for (auto& other : views)
    {
        if (other.first == viewId)
            continue;
        vtkLineRepresentation* sibling = lineOf(other.second.lines[slot]);
        if (hit1)
            sibling->SetPoint1WorldPosition(w1);
        if (hit2)
            sibling->SetPoint2WorldPosition(w2);
        followed = true;
    }
    if (followed)
        widget->updateWidget();
    if (hit1 && hit2)
    {
        PairSlot& pair = pairs[slot];
        pair[0] = pickedEnd(first);
        pair[1] = pickedEnd(second);
        qDebug("%s(): pd1 = %p, pid = %lld",
               "TPointPairSelectionInteractor::handleEndInteractionEventFired",
               static_cast<void*>(first->GetDataSet()), static_cast<long long>(pair[0].pointId));
        qDebug("%s(): pd2 = %p, pid = %lld",
               "TPointPairSelectionInteractor::handleEndInteractionEventFired",
               static_cast<void*>(second->GetDataSet()), static_cast<long long>(pair[1].pointId));
        widget->updateWidget();
    }
    updateSelections();
}

void TPointPairSelectionInteractor::clearPairsOn(int objId)
{
    for (PairSlot& pair : pairs)
        if (objId == 0 || pair[0].objId == objId || pair[1].objId == objId)
            pair = PairSlot();
}

void TPointPairSelectionInteractor::handleDocumentChanged(TVelaDocument*)
{
    // Ids count within one document only.
    clearPairsOn(0);
}

void TPointPairSelectionInteractor::handlePolyDataGroupUpdated(TVelaDocument* doc,
                                                               TPolyDataGroupSignal sig, int obj_id)
{
    if (obj_id <= 0)
        return;
    if (sig == PDG_ADDED || sig == PDG_DELETED)
    {
        // Ids are reused: a new model must not take over a deleted one's pairs.
        clearPairsOn(obj_id);
        return;
    }
    if (sig != PDG_CHANGED)
        return;
    // New data (replaced, or a baked movement) renumber the points.
    const vtkPolyData* data = doc ? doc->getPdgeModelPolyData(obj_id) : nullptr;
    for (const PairSlot& pair : pairs)
        for (const PairEnd& end : pair)
            if (end.objId == obj_id && end.pickedData != data)
            {
                clearPairsOn(obj_id);
                return;
            }
}

void TPointPairSelectionInteractor::updateSelections()
{
    int idA = 0;
    int idB = 0;
    QList<vtkIdType> idsA, idsB;
    for (const PairSlot& pair : pairs)
    {
        const PairEnd& first = pair[0];
        const PairEnd& second = pair[1];
        if (!first.objId || !second.objId || first.pointId < 0 || second.pointId < 0 ||
            first.objId == second.objId)
            continue;
        if (!idA)
        {
            idA = first.objId;
            idB = second.objId;
        }
        if (first.objId == idA && second.objId == idB)
        {
            idsA.append(first.pointId);
            idsB.append(second.pointId);
        }
        else if (first.objId == idB && second.objId == idA)
        {
            idsA.append(second.pointId);
            idsB.append(first.pointId);
        }
    }
    if (idsA.size() != SlotCount)
        return;
    TVelaDocument* doc = widget->getDocument();
    if (!doc)
        return;
    qDebug("%s(): obj_id1 = %d, obj_id2 = %d",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired", idA, idB);
    if (!doc->getPdge(idA) || !doc->getPdge(idB))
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
    // The view lifecycle made the new view's style and lines; it is the current view.
    if (!widget || !active)
        return;
    const int viewId = widget->getCurrentViewId();
    ViewLines* view = views.find(viewId);
    if (!view)
    {
        qWarning("%s(): view %d has no lines",
                 "TPointPairSelectionInteractor::handleUpdateInteractorAdded", viewId);
        return;
    }
    vtkRenderWindowInteractor* interactor = widget->getMainRenderWindow()->GetInteractor();
    interactor->SetInteractorStyle(view->style);
    // The lines take the ends of the same slot in the view made before it.
    ViewLines* previous = views.at(views.positionOf(viewId) - 1);
    view->placed = previous != nullptr;
    for (int j = 0; j < SlotCount; ++j)
    {
        vtkVelaStickyLineWidget* w = view->lines[j];
        if (previous)
        {
            double p1[3], p2[3];
            lineOf(previous->lines[j])->GetPoint1WorldPosition(p1);
            lineOf(previous->lines[j])->GetPoint2WorldPosition(p2);
            lineOf(w)->SetPoint1WorldPosition(p1);
            lineOf(w)->SetPoint2WorldPosition(p2);
        }
        w->SetInteractor(interactor);
        w->SetCurrentRenderer(widget->getMainRenderer());
        w->SetEnabled(1);
    }
    widget->updateWidget();
}

void TPointPairSelectionInteractor::handleUpdateInteractorRemoved(int)
{
    // The view lifecycle released the closed view's style and lines, connections and
    // all, while the view was closing.
}

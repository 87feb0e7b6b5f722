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

#include <algorithm>
#include <array>

#include <vtkAssembly.h>
#include <vtkEventQtSlotConnect.h>
#include <vtkIdTypeArray.h>
#include <vtkLineRepresentation.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointHandleRepresentation3D.h>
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

// The point ids of a model's one-node selection, in order; empty without one.
QList<vtkIdType> selectedPoints(const TVelaDocument* doc, int objId)
{
    QList<vtkIdType> ids;
    vtkSelection* selection = doc->getPdgeModelSelection(objId);
    vtkSelectionNode* node =
        selection && selection->GetNumberOfNodes() == 1 ? selection->GetNode(0) : nullptr;
    auto* list = node ? vtkIdTypeArray::SafeDownCast(node->GetSelectionList()) : nullptr;
    if (!list || node->GetFieldType() != vtkSelectionNode::POINT ||
        node->GetContentType() != vtkSelectionNode::INDICES)
        return ids;
    for (vtkIdType i = 0; i < list->GetNumberOfTuples(); ++i)
        ids.append(list->GetValue(i));
    return ids;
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
    // A line keeps its connection as long as it exists; the line that ended its drag
    // is found by the widget that reports it.
    ViewLines view;
    view.style = newCameraStyle();
    for (int slot = 0; slot < SlotCount; ++slot)
    {
        PairLine& line = view.lines[slot];
        line.widget = newLineWidget(slot);
        line.viewId = viewId;
        line.slot = slot;
        connections->Connect(
            line.widget, vtkCommand::EndInteractionEvent, this,
            SLOT(handleEndInteractionEventFired(vtkObject*, unsigned long, void*, void*)));
    }
    for (int i = 0; i < 2; ++i)
        view.styleObservers[i] = view.style->AddObserver(
            i == 0 ? vtkCommand::InteractionEvent : vtkCommand::EndInteractionEvent, this,
            &TPointPairSelectionInteractor::handleStyleInteraction);
    return view;
}

void TPointPairSelectionInteractor::releaseView(ViewLines& view)
{
    watchPresses(view, nullptr);
    for (PairLine& line : view.lines)
    {
        connections->Disconnect(line.widget);
        line.widget->SetEnabled(0);
        line.widget->SetInteractor(nullptr);
        line.widget->Delete();
    }
    for (const unsigned long observer : view.styleObservers)
        view.style->RemoveObserver(observer);
    view.style->Delete();
}

void TPointPairSelectionInteractor::watchPresses(ViewLines& view,
                                                 vtkRenderWindowInteractor* interactor)
{
    if (view.pressed == interactor)
        return;
    if (view.pressed)
        for (const unsigned long observer : view.pressObservers)
            view.pressed->RemoveObserver(observer);
    view.pressed = interactor;
    if (!interactor)
        return;
    // Above the line widgets: each of them takes a press its own handles reach, and
    // the first one asked wins, whichever end is nearer.
    const unsigned long presses[3] = {vtkCommand::LeftButtonPressEvent,
                                      vtkCommand::MiddleButtonPressEvent,
                                      vtkCommand::RightButtonPressEvent};
    for (int i = 0; i < 3; ++i)
        view.pressObservers[i] = interactor->AddObserver(
            presses[i], this, &TPointPairSelectionInteractor::handlePress, 1.0f);
}

void TPointPairSelectionInteractor::handlePress(vtkObject* caller, unsigned long, void*)
{
    auto* interactor = vtkRenderWindowInteractor::SafeDownCast(caller);
    if (!interactor || !active)
        return;
    ViewLines* view = nullptr;
    for (auto& entry : views)
        if (entry.second.pressed == interactor)
            view = &entry.second;
    if (!view)
        return;
    const int* at = interactor->GetEventPosition();
    PairLine* nearest = nullptr;
    int nearestEnd = 0;
    double nearestDistance2 = 0;
    for (PairLine& line : view->lines)
    {
        double distance2 = 0;
        const int end = line.widget->EndWithinReach(at[0], at[1], distance2);
        if (end && (!nearest || distance2 < nearestDistance2))
        {
            nearest = &line;
            nearestEnd = end;
            nearestDistance2 = distance2;
        }
    }
    // With no end in reach the press is VTK's: a line's middle or the view's style.
    if (!nearest)
        return;
    for (PairLine& line : view->lines)
        line.widget->TakePressOn(&line == nearest ? nearestEnd : 0);
}

void TPointPairSelectionInteractor::handleStyleInteraction(vtkObject* caller, unsigned long, void*)
{
    // The switch's own keys turn a view to moving models through the matrices every
    // view shares: the other views follow each step, as in the actor mode.
    auto* style = vtkVelaInteractorStyleSwitch::SafeDownCast(caller);
    if (widget && active && style && style->IsMovingActors())
        widget->showModelMotion(style->GetInteractor());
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
        vtkLineRepresentation* rep = lineOf(view.lines[j].widget);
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
        // Every view starts moving its camera, whatever its keys chose last time.
        view->style->SetCurrentStyleToTrackballCamera();
        interactor->SetInteractorStyle(view->style);
        placeLines(*view, renderer);
        showPairs(*view);
        for (PairLine& line : view->lines)
        {
            line.widget->SetInteractor(interactor);
            line.widget->SetCurrentRenderer(renderer);
            line.widget->SetEnabled(1);
        }
        watchPresses(*view, interactor);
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
    {
        watchPresses(view.second, nullptr);
        for (PairLine& line : view.second.lines)
        {
            line.widget->SetEnabled(0);
            line.widget->SetInteractor(nullptr);
        }
    }
    widget->dettachToolBar(toolbar);
}

TPointPairSelectionInteractor::PairLine*
TPointPairSelectionInteractor::findLine(const vtkObject* widget, ViewLines** view)
{
    for (auto& entry : views)
        for (PairLine& line : entry.second.lines)
            if (line.widget == widget)
            {
                *view = &entry.second;
                return &line;
            }
    return nullptr;
}

TPointPairSelectionInteractor::PairEnd
TPointPairSelectionInteractor::drawnOn(const PairLine& line, int end, const double* position) const
{
    auto at = [position](const double* p)
    { return p[0] == position[0] && p[1] == position[1] && p[2] == position[2]; };
    PairEnd found;
    found.placed = true;
    std::copy(position, position + 3, found.position);
    TVelaDocument* doc = widget->getDocument();
    const vtkVelaStickyLineWidget::Snap& snap = line.widget->GetSnap(end);
    if (doc && snap.DataSet && snap.PointId >= 0 && at(snap.Position))
    {
        const int objId = widget->getObjId(vtkAssembly::SafeDownCast(snap.Prop));
        vtkPolyData* data = objId ? doc->getPdgeModelPolyData(objId) : nullptr;
        // A point of the model's present data, not of a glyph drawn with it nor of
        // data an undo took away since.
        if (data && snap.DataSet == data)
        {
            found.objId = objId;
            found.pointId = snap.PointId;
            found.pickedData = data;
            return found;
        }
    }
    // Not dragged this time, or last dragged in another view: what the record names
    // while the end is still where the record puts it, whether it counts now or not.
    const PairEnd& before = pairs[line.slot][end];
    return before.placed && at(before.position) ? before : found;
}

void TPointPairSelectionInteractor::showPairs(ViewLines& view)
{
    for (PairLine& line : view.lines)
    {
        const PairSlot& pair = pairs[line.slot];
        if (pair[0].placed)
            lineOf(line.widget)->SetPoint1WorldPosition(const_cast<double*>(pair[0].position));
        if (pair[1].placed)
            lineOf(line.widget)->SetPoint2WorldPosition(const_cast<double*>(pair[1].position));
        if (pair[0].placed || pair[1].placed)
            line.widget->RefreshHandles();
    }
}

void TPointPairSelectionInteractor::handleEndInteractionEventFired(vtkObject* caller, unsigned long,
                                                                   void*, void*)
{
    if (!widget || !widget->getDocument())
        return;
    ViewLines* view = nullptr;
    PairLine* line = findLine(caller, &view);
    if (!line)
        return;
    qDebug("%s(): line_widget = %p, view = %d, slot = %d",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired",
           static_cast<void*>(caller), line->viewId, line->slot);
    // The ends name what they were drawn on: no pick again, which at whole display
    // pixels can find a neighbouring vertex.
    vtkLineRepresentation* rep = lineOf(line->widget);
    double world[2][3];
    rep->GetPoint1WorldPosition(world[0]);
    rep->GetPoint2WorldPosition(world[1]);
    PairSlot& pair = pairs[line->slot];
    const PairSlot drawn = {drawnOn(*line, 0, world[0]), drawnOn(*line, 1, world[1])};
    pair = drawn;
    pairsDocument = widget->getDocument();
    qDebug("%s(): pd1 = %p, pid = %lld",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired",
           static_cast<void*>(pair[0].pickedData.GetPointer()),
           static_cast<long long>(pair[0].pointId));
    qDebug("%s(): pd2 = %p, pid = %lld",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired",
           static_cast<void*>(pair[1].pickedData.GetPointer()),
           static_cast<long long>(pair[1].pointId));
    // Every view draws the slot from its one record.
    for (auto& other : views)
        if (&other.second != view)
            showPairs(other.second);
    if (views.size() > 1)
        widget->updateWidget();
    updateSelections();
}

void TPointPairSelectionInteractor::dropPairsOn(int objId)
{
    for (PairSlot& pair : pairs)
        for (PairEnd& end : pair)
            if (objId == 0 || end.objId == objId)
            {
                end.objId = 0;
                end.pointId = -1;
                end.pickedData = nullptr;
            }
}

void TPointPairSelectionInteractor::handleDocumentChanged(TVelaDocument* doc)
{
    // Undo and redo replace the document's content, and an end counts again once its
    // model holds its data again; ids name nothing in another document.
    if (doc != pairsDocument)
        dropPairsOn(0);
    pairsDocument = doc;
}

void TPointPairSelectionInteractor::handlePolyDataGroupUpdated(TVelaDocument*,
                                                               TPolyDataGroupSignal sig, int obj_id)
{
    // Ids are reused: a new model must not take over a deleted one's pairs, even with
    // its data. New data under the same id only stop the ends counting.
    if (obj_id > 0 && (sig == PDG_ADDED || sig == PDG_DELETED))
        dropPairsOn(obj_id);
}

TPointPairSelectionInteractor::CountingPairs TPointPairSelectionInteractor::countingPairs() const
{
    CountingPairs counting;
    for (int slot = 0; slot < SlotCount; ++slot)
    {
        const PairEnd* first = countingEnd(slot, 0);
        const PairEnd* second = countingEnd(slot, 1);
        if (!first || !second || first->objId == second->objId)
            continue;
        if (!counting.idA)
        {
            counting.idA = first->objId;
            counting.idB = second->objId;
        }
        if (first->objId == counting.idA && second->objId == counting.idB)
        {
            counting.idsA.append(first->pointId);
            counting.idsB.append(second->pointId);
        }
        else if (first->objId == counting.idB && second->objId == counting.idA)
        {
            counting.idsA.append(second->pointId);
            counting.idsB.append(first->pointId);
        }
    }
    return counting;
}

void TPointPairSelectionInteractor::updateSelections()
{
    const CountingPairs counting = countingPairs();
    if (counting.idsA.size() != SlotCount)
        return;
    qDebug("%s(): obj_id1 = %d, obj_id2 = %d",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired", counting.idA,
           counting.idB);
    if (!writeSelections(counting))
        QMessageBox::information(widget, tr("Point Pair Selection"),
                                 tr("Selected meshes are locked."), QMessageBox::Ok);
}

bool TPointPairSelectionInteractor::writeSelections(const CountingPairs& counting)
{
    TVelaDocument* doc = widget->getDocument();
    const int idA = counting.idA;
    const int idB = counting.idB;
    if (doc->getPdgeLockFlag(idA) || doc->getPdgeLockFlag(idB))
        return false;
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
    // A selection that already names the pairs stays: no change for the views to redraw.
    if (selectedPoints(doc, idA) != counting.idsA)
        select(idA, counting.idsA);
    if (selectedPoints(doc, idB) != counting.idsB)
        select(idB, counting.idsB);
    return true;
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
    // The alignment reads the selections: they must name the pairs the lines show, not
    // what an undo or a model's new data left there.
    const CountingPairs counting = countingPairs();
    if (counting.idsA.size() != SlotCount)
    {
        QMessageBox::information(widget, tr("Point Pair Selection"),
                                 tr("%1 of the 3 point pairs are complete: each pair needs "
                                    "one end on each of the two models.")
                                     .arg(counting.idsA.size()),
                                 QMessageBox::Ok);
        widget->resetMovedAssemblies();
        return;
    }
    // Locked models keep their selections; the filter refuses them itself.
    writeSelections(counting);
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
    watchPresses(*view, interactor);
    // The lines take the ends of the same slot in the view made before it, and what
    // they are drawn on.
    ViewLines* previous = views.at(views.positionOf(viewId) - 1);
    view->placed = previous != nullptr;
    for (int j = 0; j < SlotCount; ++j)
    {
        vtkVelaStickyLineWidget* w = view->lines[j].widget;
        if (previous)
        {
            double p1[3], p2[3];
            lineOf(previous->lines[j].widget)->GetPoint1WorldPosition(p1);
            lineOf(previous->lines[j].widget)->GetPoint2WorldPosition(p2);
            lineOf(w)->SetPoint1WorldPosition(p1);
            lineOf(w)->SetPoint2WorldPosition(p2);
        }
        w->SetInteractor(interactor);
        w->SetCurrentRenderer(widget->getMainRenderer());
        w->SetEnabled(1);
    }
    showPairs(*view);
    widget->updateWidget();
}

void TPointPairSelectionInteractor::handleUpdateInteractorRemoved(int)
{
    // The view lifecycle released the closed view's style and lines, connections and
    // all, while the view was closing.
}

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

#include <vtkActor.h>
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
    watchRenders(view, nullptr);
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

void TPointPairSelectionInteractor::watchRenders(ViewLines& view, vtkRenderer* renderer)
{
    if (view.drawing == renderer)
        return;
    if (view.drawing)
        view.drawing->RemoveObserver(view.drawObserver);
    view.drawing = renderer;
    if (renderer)
        view.drawObserver = renderer->AddObserver(
            vtkCommand::StartEvent, this, &TPointPairSelectionInteractor::handleRenderStart);
}

void TPointPairSelectionInteractor::handleRenderStart(vtkObject* caller, unsigned long, void*)
{
    if (!widget || !active)
        return;
    for (auto& entry : views)
        if (entry.second.drawing == caller)
            showPairs(entry.second);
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
    for (auto& entry : views)
    {
        const ViewLines& other = entry.second;
        if (&other == &view || !other.placed)
            continue;
        view.placed = true;
        for (int j = 0; j < SlotCount; ++j)
        {
            double p[3];
            lineOf(other.lines[j].widget)->GetPoint1WorldPosition(p);
            lineOf(view.lines[j].widget)->SetPoint1WorldPosition(p);
            lineOf(other.lines[j].widget)->GetPoint2WorldPosition(p);
            lineOf(view.lines[j].widget)->SetPoint2WorldPosition(p);
        }
        return;
    }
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
        watchRenders(*view, renderer);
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
    // The shown movement is the operator's; an arrangement stays.
    widget->resetOperatorMovements();
    showPairsInEveryView();
    // Switched off, the lines send nothing; their connections stay with them.
    qDebug("%s(): num_connections = %d", "TPointPairSelectionInteractor::onObjectDeactivated",
           connections->GetNumberOfConnections());
    for (auto& view : views)
    {
        watchPresses(view.second, nullptr);
        watchRenders(view.second, nullptr);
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
TPointPairSelectionInteractor::snappedEnd(const PairLine& line, int end) const
{
    PairEnd found;
    TVelaDocument* doc = widget->getDocument();
    const vtkVelaStickyLineWidget::Snap& snap = line.widget->GetSnap(end);
    if (doc && snap.DataSet && snap.PointId >= 0)
    {
        const int objId = widget->getObjId(vtkAssembly::SafeDownCast(snap.Prop));
        vtkPolyData* data = objId ? doc->getPdgeModelPolyData(objId) : nullptr;
        // A point of the model's present data, not of a glyph drawn with it nor of
        // data an undo took away since.
        if (data && snap.DataSet == data && snap.PointId < data->GetNumberOfPoints())
        {
            found.objId = objId;
            found.pointId = snap.PointId;
            found.pickedData = data;
            return found;
        }
    }
    vtkLineRepresentation* rep = lineOf(line.widget);
    found.dropped = true;
    if (end == 0)
        rep->GetPoint1WorldPosition(found.droppedAt);
    else
        rep->GetPoint2WorldPosition(found.droppedAt);
    return found;
}

bool TPointPairSelectionInteractor::vertexInWorld(int viewId, const PairEnd& named,
                                                  double* world) const
{
    if (!counts(named))
        return false;
    // The view's own props: the model-to-world transform is whatever VTK composes for
    // them, the shown movement included, as the picker used it.
    const int position = widget->getViewIds().indexOf(viewId);
    const TRWActorGroupElement age = widget->getAge(named.objId);
    vtkAssembly* assembly = age.assemblies.value(position);
    if (!assembly)
        return false;
    vtkNew<vtkMatrix4x4> toWorld;
    toWorld->DeepCopy(assembly->GetMatrix());
    if (vtkActor* actor = age.modelActors.value(position))
        vtkMatrix4x4::Multiply4x4(toWorld, actor->GetMatrix(), toWorld);
    double point[4] = {0, 0, 0, 1};
    named.pickedData->GetPoint(named.pointId, point);
    double shown[4];
    toWorld->MultiplyPoint(point, shown);
    if (shown[3] == 0)
        return false;
    for (int c = 0; c < 3; ++c)
        world[c] = shown[3] == 1 ? shown[c] : shown[c] / shown[3];
    return true;
}

bool TPointPairSelectionInteractor::showPairs(ViewLines& view)
{
    bool moved = false;
    for (PairLine& line : view.lines)
    {
        // The hand has it: its record follows when the drag ends.
        if (line.widget->IsDragging())
            continue;
        vtkLineRepresentation* rep = lineOf(line.widget);
        bool set = false;
        for (int end = 0; end < 2; ++end)
        {
            const PairEnd& named = pairs[line.slot][end];
            double place[3], drawn[3];
            const bool onVertex = vertexInWorld(line.viewId, named, place);
            if (!onVertex && !named.dropped)
                continue;
            if (!onVertex)
                std::copy(named.droppedAt, named.droppedAt + 3, place);
            if (end == 0)
                rep->GetPoint1WorldPosition(drawn);
            else
                rep->GetPoint2WorldPosition(drawn);
            if (std::equal(place, place + 3, drawn))
                continue;
            if (end == 0)
                rep->SetPoint1WorldPosition(place);
            else
                rep->SetPoint2WorldPosition(place);
            set = true;
        }
        if (set)
            line.widget->RefreshHandles();
        moved = moved || set;
    }
    return moved;
}

void TPointPairSelectionInteractor::showPairsInEveryView()
{
    bool moved = false;
    for (auto& view : views)
        moved = showPairs(view.second) || moved;
    if (moved && active && widget)
        widget->updateWidget();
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
    // A dragged end names what it snapped to: no pick again, which at whole display
    // pixels can find a neighbouring vertex. The other end keeps its record.
    PairSlot& pair = pairs[line->slot];
    for (int end = 0; end < 2; ++end)
        if (line->widget->GetSnap(end).Dragged)
            pair[end] = snappedEnd(*line, end);
    pairsDocument = widget->getDocument();
    noteModels(pairsDocument);
    qDebug("%s(): pd1 = %p, pid = %lld",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired",
           static_cast<void*>(pair[0].pickedData.GetPointer()),
           static_cast<long long>(pair[0].pointId));
    qDebug("%s(): pd2 = %p, pid = %lld",
           "TPointPairSelectionInteractor::handleEndInteractionEventFired",
           static_cast<void*>(pair[1].pickedData.GetPointer()),
           static_cast<long long>(pair[1].pointId));
    // Every view draws the slot from its one record, this one too: a drag of the
    // line's middle carried the end that kept its record along.
    for (auto& each : views)
        showPairs(each.second);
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

void TPointPairSelectionInteractor::noteModels(const TVelaDocument* doc)
{
    for (SeenModel& seen : seenModels)
        seen.present = false;
    for (int i = 0; doc && i < doc->getNumOfPdges(); ++i)
    {
        const int objId = doc->getPdgeObjId(i);
        SeenModel& seen = seenModels[objId];
        seen.present = true;
        seen.data = doc->getPdgeModelPolyData(objId);
    }
}

void TPointPairSelectionInteractor::handleDocumentChanged(TVelaDocument* doc)
{
    // Ids name nothing in another document. Undo and redo replace this document's
    // content: an end counts again once its model holds its data again, and a model
    // that took the id of one gone, with data it never held, is a new one (an import).
    if (doc != pairsDocument)
    {
        dropPairsOn(0);
        seenModels.clear();
    }
    for (PairSlot& pair : pairs)
        for (PairEnd& end : pair)
        {
            const SeenModel seen = seenModels.value(end.objId);
            vtkPolyData* data = doc && end.objId ? doc->getPdgeModelPolyData(end.objId) : nullptr;
            if (data && !seen.present && data != end.pickedData.GetPointer() && data != seen.data)
                dropPairsOn(end.objId);
        }
    pairsDocument = doc;
    noteModels(doc);
    // The widget made every model's props anew, with no shown movement.
    showPairsInEveryView();
}

void TPointPairSelectionInteractor::handlePolyDataGroupUpdated(TVelaDocument* doc,
                                                               TPolyDataGroupSignal sig, int obj_id)
{
    // Ids are reused: a model added under one never takes over its pairs, even with
    // the same data. A deletion only stops the ends counting, until undo brings the
    // model back.
    if (obj_id > 0 && sig == PDG_ADDED)
        dropPairsOn(obj_id);
    if (doc && doc == pairsDocument)
        noteModels(doc);
    showPairsInEveryView();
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
    widget->resetOperatorMovements();
    showPairsInEveryView();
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
        widget->resetOperatorMovements();
        showPairsInEveryView();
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
    watchRenders(*view, widget->getMainRenderer());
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

/*
 * Extends the VTK line widget so each dragged end lands on the point a point picker finds under
 * the cursor. Three callback commands observe the widget's own start, interaction and end events:
 * the start clears every Snap's Dragged flag, and the other two move one end onto the picked point
 * and record prop, data set, point id and position in Snaps. EndWithinReach, RefreshHandles and
 * TakePressOn let a caller holding several such widgets choose, before a press is handled, which
 * widget and which end it goes to: refresh, ask each widget, then hand the press to one.
 */
#include "vtkVelaStickyLineWidget.h"

#include <QtDebug>

#include <vtkAssemblyNode.h>
#include <vtkAssemblyPath.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDataSet.h>
#include <vtkPointHandleRepresentation3D.h>
#include <vtkHandleWidget.h>
#include <vtkLineRepresentation.h>
#include <vtkObjectFactory.h>
#include <vtkPointPicker.h>
#include <vtkProp.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

vtkStandardNewMacro(vtkVelaStickyLineWidget);

vtkVelaStickyLineWidget::vtkVelaStickyLineWidget()
    : StartInteractionCallback(vtkCallbackCommand::New()),
      InteractionCallback(vtkCallbackCommand::New()),
      EndInteractionCallback(vtkCallbackCommand::New()), Picker(vtkPointPicker::New())
{
    StartInteractionCallback->SetCallback(&vtkVelaStickyLineWidget::StartDrag);
    StartInteractionCallback->SetClientData(this);
    // Moves and the release both snap, so the end also lands on a point where the button comes up.
    InteractionCallback->SetCallback(&vtkVelaStickyLineWidget::StickEnd);
    InteractionCallback->SetClientData(this);
    EndInteractionCallback->SetCallback(&vtkVelaStickyLineWidget::StickEnd);
    EndInteractionCallback->SetClientData(this);
    // Ahead of every other observer: who hears the end of a drag finds the end snapped.
    AddObserver(vtkCommand::StartInteractionEvent, StartInteractionCallback, 1.0);
    AddObserver(vtkCommand::InteractionEvent, InteractionCallback, 1.0);
    AddObserver(vtkCommand::EndInteractionEvent, EndInteractionCallback, 1.0);
    // The point-pair mode alone switches its lines and their handles ('i' would turn
    // one off behind it).
    SetKeyPressActivation(0);
    for (vtkHandleWidget* handle : {Point1Widget, Point2Widget, LineHandle})
        handle->SetKeyPressActivation(0);
}

vtkVelaStickyLineWidget::~vtkVelaStickyLineWidget()
{
    // Observers go before their commands are deleted, so no later event reaches a freed command.
    RemoveObserver(StartInteractionCallback);
    RemoveObserver(InteractionCallback);
    RemoveObserver(EndInteractionCallback);
    StartInteractionCallback->Delete();
    InteractionCallback->Delete();
    EndInteractionCallback->Delete();
    Picker->Delete();
}

int vtkVelaStickyLineWidget::EndWithinReach(int x, int y, double& distance2)
{
    auto* rep = vtkLineRepresentation::SafeDownCast(WidgetRep);
    // A disabled widget reaches no press.
    if (!rep || !Enabled)
        return 0;
    int nearest = 0;
    vtkHandleRepresentation* handles[2] = {rep->GetPoint1Representation(),
                                           rep->GetPoint2Representation()};
    // Handles are rebuilt first so reach is tested where the ends and the camera are now.
    RefreshHandles();
    for (int end = 0; end < 2; ++end)
    {
        // Nearby means the press lies within the handle's picking tolerance.
        if (handles[end]->ComputeInteractionState(x, y, 0) != vtkHandleRepresentation::Nearby)
            continue;
        double d[3];
        handles[end]->GetDisplayPosition(d);
        const double d2 = (d[0] - x) * (d[0] - x) + (d[1] - y) * (d[1] - y);
        // The nearer end wins; distance2 is written only when an end is found, so it comes back
        // unchanged when the result is 0. Ends at 9 and 4 squared pixels return 2 with distance2
        // 4.
        if (!nearest || d2 < distance2)
        {
            nearest = end + 1;
            distance2 = d2;
        }
    }
    return nearest;
}

void vtkVelaStickyLineWidget::RefreshHandles()
{
    auto* rep = vtkLineRepresentation::SafeDownCast(WidgetRep);
    // Without a renderer the handles cannot place themselves on the display, so nothing is
    // rebuilt.
    if (!rep || !rep->GetRenderer())
        return;
    rep->GetPoint1Representation()->BuildRepresentation();
    rep->GetPoint2Representation()->BuildRepresentation();
}

void vtkVelaStickyLineWidget::TakePressOn(int end)
{
    auto* rep = vtkLineRepresentation::SafeDownCast(WidgetRep);
    // Only while no drag is under way; a drag keeps the end it took.
    if (!rep || WidgetState != vtkLineWidget2::Start)
        return;
    // The press goes to the widget whose representation is not outside, and within it
    // to the handle widget switched on: only the chosen end's.
    rep->SetInteractionState(end == 1   ? vtkLineRepresentation::OnP1
                             : end == 2 ? vtkLineRepresentation::OnP2
                                        : vtkLineRepresentation::Outside);
    // End 0 switches both handle widgets off and marks the representation Outside, so the press
    // passes by; LineHandle stays off so no press moves the whole line.
    Point1Widget->SetEnabled(end == 1);
    Point2Widget->SetEnabled(end == 2);
    LineHandle->SetEnabled(0);
}

void vtkVelaStickyLineWidget::StickEnd(vtkObject* caller, unsigned long eventId, void* clientData,
                                       void*)
{
    qDebug("%s(): caller = %p, event_id = %lu", "vtkVelaStickyLineWidget::StickEnd",
           static_cast<void*>(caller), eventId);
    auto* self = static_cast<vtkVelaStickyLineWidget*>(clientData);
    vtkRenderWindowInteractor* interactor = self->Interactor;
    vtkRenderer* renderer = self->CurrentRenderer;
    auto* rep = vtkLineRepresentation::SafeDownCast(self->WidgetRep);
    // Before the widget has a renderer and representation there is nothing to pick in.
    if (!interactor || !renderer || !rep)
        return;
    const int* event = interactor->GetEventPosition();
    // The end the press took: its handle may lag behind a quick hand by a few events,
    // and the other end must not take its place. Otherwise the nearer end.
    const int state = rep->GetInteractionState();
    int end =
        state == vtkLineRepresentation::OnP1 || state == vtkLineRepresentation::TranslatingP1 ? 0
        : state == vtkLineRepresentation::OnP2 || state == vtkLineRepresentation::TranslatingP2
            ? 1
            : -1;
    if (end < 0)
    {
        double p1[3], p2[3];
        rep->GetPoint1DisplayPosition(p1);
        rep->GetPoint2DisplayPosition(p2);
        auto squared = [&](const double* p)
        { return (p[0] - event[0]) * (p[0] - event[0]) + (p[1] - event[1]) * (p[1] - event[1]); };
        // A tie goes to the second end.
        end = squared(p1) < squared(p2) ? 0 : 1;
    }
    Snap& snap = self->Snaps[end];
    // Set even when the pick below misses, so the flag tells a moved end from one left alone.
    snap.Dragged = true;
    vtkPointPicker* picker = self->Picker;
    // A failed pick, or a hit on no point, leaves the end where the handle's drag put it; Position
    // keeps the last snapped value.
    if (!picker->Pick(event[0], event[1], 0, renderer) || picker->GetPointId() < 0)
    {
        // Where the hand left it, on no point.
        snap.Prop = nullptr;
        snap.DataSet = nullptr;
        snap.PointId = -1;
        return;
    }
    vtkAssemblyPath* path = picker->GetPath();
    // The first node of the path is the outermost prop, the assembly itself when the point lies
    // inside one.
    snap.Prop = path ? path->GetFirstNode()->GetViewProp() : nullptr;
    snap.DataSet = picker->GetDataSet();
    snap.PointId = picker->GetPointId();
    picker->GetPickPosition(snap.Position);
    // This replaces the position the handle's own drag gave the end.
    if (end == 0)
        rep->SetPoint1WorldPosition(snap.Position);
    else
        rep->SetPoint2WorldPosition(snap.Position);
}

void vtkVelaStickyLineWidget::StartDrag(vtkObject*, unsigned long, void* clientData, void*)
{
    auto* self = static_cast<vtkVelaStickyLineWidget*>(clientData);
    // Cleared at each drag's start, so after it only the ends that drag moved read true.
    for (Snap& snap : self->Snaps)
        snap.Dragged = false;
}

#include "vtkVelaStickyLineWidget.h"

#include <QtDebug>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkLineRepresentation.h>
#include <vtkObjectFactory.h>
#include <vtkPointPicker.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

vtkStandardNewMacro(vtkVelaStickyLineWidget);

vtkVelaStickyLineWidget::vtkVelaStickyLineWidget()
    : InteractionCallback(vtkCallbackCommand::New()),
      EndInteractionCallback(vtkCallbackCommand::New()), Picker(vtkPointPicker::New())
{
    InteractionCallback->SetCallback(&vtkVelaStickyLineWidget::StickEnd);
    InteractionCallback->SetClientData(this);
    EndInteractionCallback->SetCallback(&vtkVelaStickyLineWidget::StickEnd);
    EndInteractionCallback->SetClientData(this);
    AddObserver(vtkCommand::InteractionEvent, InteractionCallback);
    AddObserver(vtkCommand::EndInteractionEvent, EndInteractionCallback);
    // The point-pair mode alone switches its lines ('i' would turn one off behind it).
    SetKeyPressActivation(0);
}

vtkVelaStickyLineWidget::~vtkVelaStickyLineWidget()
{
    RemoveObserver(InteractionCallback);
    RemoveObserver(EndInteractionCallback);
    InteractionCallback->Delete();
    EndInteractionCallback->Delete();
    Picker->Delete();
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
    if (!interactor || !renderer || !rep)
        return;
    const int* event = interactor->GetEventPosition();
    if (!self->Picker->Pick(event[0], event[1], 0, renderer) || self->Picker->GetPointId() < 0)
        return;
    double p1[3], p2[3];
    rep->GetPoint1DisplayPosition(p1);
    rep->GetPoint2DisplayPosition(p2);
    auto squared = [&](const double* p)
    { return (p[0] - event[0]) * (p[0] - event[0]) + (p[1] - event[1]) * (p[1] - event[1]); };
    if (squared(p1) < squared(p2))
        rep->SetPoint1WorldPosition(self->Picker->GetPickPosition());
    else
        rep->SetPoint2WorldPosition(self->Picker->GetPickPosition());
}

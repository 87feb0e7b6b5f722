/*
 * Lets the operator move models with the mouse in any view of a TPolyDataRenderWidget, then writes
 * those moves into the document's data. Each view has its own actor-trackball style from the
 * styles table, whose maker attaches the interaction observers and whose releaser removes them.
 * Activation installs the styles on each view's interactor, and each actor step is passed on so
 * the other views redraw the moved model. Deactivation bakes each model's operator movement into a
 * transformed copy of its data, takes a snapshot, stores the copy and clears the movement. A left
 * press picks a model and makes it the active one.
 */
#include "TActorInteractor.h"

#include "TDocumentSnapshotMananger.h"
#include "TPolyDataRenderWidget.h"
#include "TVelaDocument.h"
#include "VTKUtil.h"
#include "vtkVelaInteractorStyleSwitch.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QToolBar>
#include <QtDebug>

#include <vtkAssembly.h>
#include <vtkCommand.h>
#include <vtkEventQtSlotConnect.h>
#include <vtkInteractorStyleTrackballActor.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPropPicker.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkTransform.h>

namespace
{
// The caller owns the one reference New gives; the style starts in actor mode, so dragging moves
// props rather than the camera.
vtkInteractorStyleSwitch* newActorStyle()
{
    vtkInteractorStyleSwitch* style = vtkVelaInteractorStyleSwitch::New();
    style->SetCurrentStyleToTrackballActor();
    return style;
}
} // namespace

TActorInteractor::TActorInteractor(QObject* parent)
    : TVelaInteractor(parent), widget(nullptr),
      styles([this](int) { return newViewStyle(); },
             [](int, ViewStyle& entry)
             {
                 // Both observers are removed before the style is deleted, so none of them still
                 // points at this interactor.
                 for (const unsigned long observer : entry.observers)
                     entry.style->RemoveObserver(observer);
                 entry.style->Delete();
             }),
      toolbar(nullptr), label(nullptr), connections(vtkEventQtSlotConnect::New()), active(false)
{
    action->setText(tr("Actor Motion"));
    action->setToolTip(tr("Moves Actors."));
    action->setIcon(QIcon(":/Resources/TActorInteractor.png"));
    // The first view is there before any widget.
    styles.add(0);
}

TActorInteractor::~TActorInteractor()
{
    // Clearing releases every style, and with it the observers that call back into this object,
    // while the object is still whole.
    styles.clear();
    connections->Delete();
}

TActorInteractor::ViewStyle TActorInteractor::newViewStyle()
{
    ViewStyle entry;
    entry.style = newActorStyle();
    // Both events share one handler; the two ids are kept so the releaser can remove them.
    entry.observers[0] = entry.style->AddObserver(vtkCommand::InteractionEvent, this,
                                                  &TActorInteractor::handleStyleInteraction);
    entry.observers[1] = entry.style->AddObserver(vtkCommand::EndInteractionEvent, this,
                                                  &TActorInteractor::handleStyleInteraction);
    return entry;
}

void TActorInteractor::handleStyleInteraction(vtkObject* caller, unsigned long, void*)
{
    // The style renders its own view; every other view shows the same models through
    // the shared matrices and redraws with it, on each step and once the motion ends,
    // so all agree. A camera step changes its own view only: each view has a camera
    // of its own.
    auto* style = vtkVelaInteractorStyleSwitch::SafeDownCast(caller);
    // Only actor motion is passed on; a camera step never reaches showModelMotion.
    if (widget && style && style->IsMovingActors())
        widget->showModelMotion(style->GetInteractor());
}

void TActorInteractor::associateRenderWidget(QObject* object)
{
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
    if (!widget)
        return;
    styles.follow(widget);
    connect(widget, &TPolyDataRenderWidget::updateInteractorAdd, this,
            &TActorInteractor::handleUpdateInteractorAdded);
    connect(widget, &TPolyDataRenderWidget::updateInteractorRemove, this,
            &TActorInteractor::handleUpdateInteractorRemoved);
    // The toolbar belongs to the widget and stays hidden until activation attaches it.
    toolbar = new QToolBar(widget);
    toolbar->hide();
    label = new QLabel(tr("Press 'c' for camera move or 'a' for actor move"), toolbar);
    toolbar->addWidget(label);
}

void TActorInteractor::onObjectActivated()
{
    if (!widget)
        return;
    // Set before the styles are installed, so that views added while the mode is on get their
    // style in handleUpdateInteractorAdded.
    active = true;
    widget->attachToolBar(toolbar);
    for (const int viewId : widget->getViewIds())
    {
        ViewStyle* entry = styles.find(viewId);
        if (!entry)
        {
            qWarning("%s(): view %d has no style", "TActorInteractor::onObjectActivated", viewId);
            continue;
        }
        // A view whose window has no interactor is skipped.
        if (vtkRenderWindowInteractor* interactor =
                widget->getViewRenderer(viewId)->GetRenderWindow()->GetInteractor())
            interactor->SetInteractorStyle(entry->style);
    }
    widget->updateWidget();
    qDebug("%s(): num_connections = %d", "TActorInteractor::onObjectActivated",
           connections->GetNumberOfConnections());
}

void TActorInteractor::onObjectDeactivated()
{
    if (!widget)
        return;
    active = false;
    // Leaving the mode bakes the operator's moves into the data first, so no model stays displaced
    // on screen only.
    handleActionApplyActorMatrixTriggered();
    qDebug("%s(): num_connections = %d", "TActorInteractor::onObjectDeactivated",
           connections->GetNumberOfConnections());
    widget->dettachToolBar(toolbar);
}

void TActorInteractor::handleLeftButtonPressEventFired(vtkObject* caller, unsigned long, void*,
                                                       void*)
{
    auto* interactor = vtkRenderWindowInteractor::SafeDownCast(caller);
    TVelaDocument* doc = widget ? widget->getDocument() : nullptr;
    if (!interactor || !doc)
        return;
    // Picked in the view that was pressed, through its own camera.
    vtkRenderer* renderer = interactor->GetRenderWindow()
                                ? interactor->GetRenderWindow()->GetRenderers()->GetFirstRenderer()
                                : nullptr;
    if (!renderer)
        return;
    vtkNew<vtkPropPicker> picker;
    const int* position = interactor->GetEventPosition();
    picker->Pick(position[0], position[1], 0, renderer);
    // A pick that hits nothing or a prop that is not an assembly gives no model, so objId stays 0
    // and nothing changes.
    const int objId = widget->getObjId(vtkAssembly::SafeDownCast(picker->GetViewProp()));
    // setActivePdge is called only when the picked model is not already the active one.
    if (objId > 0 && doc->getPdge(objId) && doc->getActivePdgeObjId() != objId)
        doc->setActivePdge(objId);
}

void TActorInteractor::handleActionResetActorMatrixTriggered()
{
    // What the operator moved only: an arrangement stays.
    if (widget)
        widget->resetOperatorMovements();
}

void TActorInteractor::handleActionApplyActorMatrixTriggered()
{
    TVelaDocument* doc = widget ? widget->getDocument() : nullptr;
    if (!doc)
        return;
    for (int i = 0; i < doc->getNumOfPdges(); ++i)
    {
        const int objId = doc->getPdgeObjId(i);
        // Only what the operator moved: an arrangement is a placement on screen, never
        // data. An unmoved model keeps its data, its decorators and the undo history.
        vtkNew<vtkMatrix4x4> movement;
        // Models the widget does not show (false) and models with an identity movement are
        // skipped.
        if (!widget->getOperatorMovement(objId, movement) || VTKUtil::isIdentity(movement))
            continue;
        vtkNew<vtkTransform> transform;
        transform->Identity();
        transform->Concatenate(movement);
        // The transform is applied to a copy, so the document changes only through setPdge, after
        // the snapshot, and undo returns the data from before the move.
        TVDPolyDataGroupElement copy = *doc->getPdge(objId);
        QList<vtkObjectBase*> created;
        VTKUtil::applyTransformToPdge(&copy, transform, &created);
        if (TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst())
            snapshots->takeSnapshot("TActorInteractor::handleActionApplyActorMatrixTriggered");
        doc->setPdge(copy);
        // The references applyTransformToPdge returned in created are given up only after setPdge
        // has taken the copy.
        for (vtkObjectBase* object : created)
            object->UnRegister(nullptr);
        // The data now carries the movement, so the display falls back to the arrangement alone;
        // otherwise the model would be moved twice.
        widget->resetOperatorMovement(objId);
    }
    // One redraw after all models are applied.
    widget->updateWidget();
}

void TActorInteractor::handleActionChangeToCameraModeTriggered()
{
    vtkInteractorStyleSwitch* first = styles.empty() ? nullptr : styles.at(0)->style;
    // Returns early if the first style is already in camera mode, so the label is not set again.
    if (!first || vtkInteractorStyleTrackballCamera::SafeDownCast(first->GetCurrentStyle()))
        return;
    first->SetCurrentStyleToTrackballCamera();
    if (label)
        label->setText(tr("Camera Moving Mode"));
}

void TActorInteractor::handleActionChangeToActorModeTriggered()
{
    vtkInteractorStyleSwitch* first = styles.empty() ? nullptr : styles.at(0)->style;
    // Returns early if the first style is already in actor mode.
    if (!first || vtkInteractorStyleTrackballActor::SafeDownCast(first->GetCurrentStyle()))
        return;
    first->SetCurrentStyleToTrackballActor();
    if (label)
        label->setText(tr("Actor Moving Mode"));
}

void TActorInteractor::handleUpdateInteractorAdded()
{
    // The view lifecycle made the new view's style; the new view is the current one.
    if (!widget || !active)
        return;
    ViewStyle* entry = styles.find(widget->getCurrentViewId());
    if (!entry)
    {
        qWarning("%s(): view %d has no style", "TActorInteractor::handleUpdateInteractorAdded",
                 widget->getCurrentViewId());
        return;
    }
    if (vtkRenderWindowInteractor* interactor = widget->getMainRenderWindow()->GetInteractor())
        interactor->SetInteractorStyle(entry->style);
}

void TActorInteractor::handleUpdateInteractorRemoved(int)
{
    // The view lifecycle released the closed view's style while the view was closing.
}

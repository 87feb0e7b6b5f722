/*
 * Gives an interactor a checkable action that carries a pointer back to the interactor. Toggling
 * that action sends the new state through TVelaActivation::change, which runs the on/off hooks and
 * decides whether objectActivated is emitted. The document and update handlers do nothing here.
 */
#include "TVelaInteractor.h"

#include "TVelaActivation.h"

#include <QAction>

TVelaInteractor::TVelaInteractor(QObject* parent)
    : QObject(parent), action(new QAction(this)), activated(false)
{
    action->setCheckable(true);
    // The action's data points back to this object, so code that holds only the action can reach
    // the interactor.
    action->setData(QVariant::fromValue<QObject*>(this));
    connect(action, &QAction::toggled, this, &TVelaInteractor::activateObject);
}

TVelaInteractor::~TVelaInteractor() = default;

QAction* TVelaInteractor::getAction() const
{
    return action;
}

void TVelaInteractor::activateObject(bool activated)
{
    // objectActivated is emitted only when change returns true; the lambda calls onObjectActivated
    // or onObjectDeactivated according to the new state.
    if (TVelaActivation::change(
            this->activated, activated, "TVelaInteractor::activateObject", "Interactor", action,
            [this](bool on) { on ? onObjectActivated() : onObjectDeactivated(); }))
        emit objectActivated(this, activated);
}

// The document-event handlers ignore their arguments and do nothing here.
void TVelaInteractor::handleDocumentChanged(TVelaDocument*) {}

void TVelaInteractor::handlePolyDataGroupUpdated(TVelaDocument*, TPolyDataGroupSignal, int) {}

void TVelaInteractor::handleUpdateInteractorAdded() {}

void TVelaInteractor::handleUpdateInteractorRemoved(int) {}

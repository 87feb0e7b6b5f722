/*
 * Wraps a renderer decorator in a checkable QAction. Toggling the action passes the new state
 * through TVelaActivation::change, which gets the member flag, the action and a callback that runs
 * onObjectActivated or onObjectDeactivated. objectActivated is emitted only when that call returns
 * true.
 */
#include "TVelaRendererDecorator.h"

#include "TVelaActivation.h"

#include <QAction>

TVelaRendererDecorator::TVelaRendererDecorator(QObject* parent)
    : QObject(parent), action(new QAction(this)), activated(false)
{
    action->setCheckable(true);
    // Stores the decorator in the action's data, so code that holds only the action can reach the
    // decorator.
    action->setData(QVariant::fromValue<QObject*>(this));
    connect(action, &QAction::toggled, this, &TVelaRendererDecorator::activateObject);
}

TVelaRendererDecorator::~TVelaRendererDecorator() = default;

QAction* TVelaRendererDecorator::getAction() const
{
    return action;
}

bool TVelaRendererDecorator::getDefaultVisibility() const
{
    return true;
}

void TVelaRendererDecorator::activateObject(bool activated)
{
    // The parameter shadows the member flag, so this->activated is the stored state and activated
    // is the requested one; objectActivated carries the requested state.
    if (TVelaActivation::change(
            this->activated, activated, "TVelaRendererDecorator::activateObject",
            "Renderer Decorator", action,
            [this](bool on) { on ? onObjectActivated() : onObjectDeactivated(); }))
        emit objectActivated(this, activated);
}

void TVelaRendererDecorator::handleUpdateDecoratorAdded() {}

void TVelaRendererDecorator::handleUpdateDecoratorRemoved(int) {}

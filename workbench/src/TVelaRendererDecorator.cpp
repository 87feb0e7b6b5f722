#include "TVelaRendererDecorator.h"

#include <QAction>
#include <QtDebug>

TVelaRendererDecorator::TVelaRendererDecorator(QObject* parent)
    : QObject(parent), action(new QAction(this)), activated(false)
{
    action->setCheckable(true);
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
    if (activated == this->activated)
        return;
    qDebug("%s(): Renderer Decorator '%s' activated = %d", "TVelaRendererDecorator::activateObject",
           action->text().toLocal8Bit().constData(), activated);
    if (activated)
        onObjectActivated();
    else
        onObjectDeactivated();
    this->activated = activated;
    emit objectActivated(this, activated);
}

void TVelaRendererDecorator::handleUpdateDecoratorAdded() {}

void TVelaRendererDecorator::handleUpdateDecoratorRemoved(int) {}

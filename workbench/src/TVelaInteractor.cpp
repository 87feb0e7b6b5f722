#include "TVelaInteractor.h"

#include <QAction>
#include <QtDebug>

TVelaInteractor::TVelaInteractor(QObject* parent)
    : QObject(parent), action(new QAction(this)), activated(false)
{
    action->setCheckable(true);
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
    if (activated == this->activated)
        return;
    qDebug("%s(): Interactor '%s' activated = %d", "TVelaInteractor::activateObject",
           action->text().toLocal8Bit().constData(), activated);
    if (activated)
        onObjectActivated();
    else
        onObjectDeactivated();
    this->activated = activated;
    emit objectActivated(this, activated);
}

void TVelaInteractor::handleDocumentChanged(TVelaDocument*) {}

void TVelaInteractor::handlePolyDataGroupUpdated(TVelaDocument*, TPolyDataGroupSignal, int) {}

void TVelaInteractor::handleUpdateInteractorAdded() {}

void TVelaInteractor::handleUpdateInteractorRemoved(int) {}

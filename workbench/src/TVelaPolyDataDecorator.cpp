/*
 * Base object for a decorator tied to a single poly-data object: it owns an action and records the
 * id of the object it decorates, which is 0 until associateObjId is called.
 */
#include "TVelaPolyDataDecorator.h"

#include <QAction>

TVelaPolyDataDecorator::TVelaPolyDataDecorator(QObject* parent)
    : QObject(parent), action(new QAction(this)), objId(0)
{
}

TVelaPolyDataDecorator::~TVelaPolyDataDecorator() = default;

QAction* TVelaPolyDataDecorator::getAction() const
{
    return action;
}

int TVelaPolyDataDecorator::getObjId() const
{
    return objId;
}

void TVelaPolyDataDecorator::associateObjId(int objId)
{
    // TVelaRenderWidget finds a decorator by this id together with its exact class.
    this->objId = objId;
}

/*
 * Applies an activation change once: it logs, runs the hook while the old state is still stored,
 * then stores the new state and returns true.
 */
#include "TVelaActivation.h"

#include <QAction>
#include <QtDebug>

bool TVelaActivation::change(bool& state, bool activated, const char* where, const char* kind,
                             const QAction* action, const std::function<void(bool)>& hook)
{
    if (activated == state)
        return false;
    qDebug("%s(): %s '%s' activated = %d", where, kind, action->text().toLocal8Bit().constData(),
           activated);
    hook(activated);
    state = activated;
    return true;
}

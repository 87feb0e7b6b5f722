#ifndef BASESTESTLOG_H
#define BASESTESTLOG_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the test toolkit's objects do, in order, kept on the application object so
// that the plug-in and the test program (separate binaries) share one log.
inline void basesLog(const QString& event)
{
    QStringList log = qApp->property("basesTestLog").toStringList();
    log.append(event);
    qApp->setProperty("basesTestLog", log);
}

inline QStringList takeBasesLog()
{
    const QStringList log = qApp->property("basesTestLog").toStringList();
    qApp->setProperty("basesTestLog", QStringList());
    return log;
}

#endif

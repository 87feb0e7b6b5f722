#ifndef PANELSTESTLOG_H
#define PANELSTESTLOG_H

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

// What the test toolkit's objects see, kept on the application object so that the
// test program and the plug-in share it.
inline void panelsLog(const QString& line)
{
    QCoreApplication* app = QCoreApplication::instance();
    app->setProperty("panelsLog", app->property("panelsLog").toStringList() << line);
}

inline QStringList panelsLogLines()
{
    return QCoreApplication::instance()->property("panelsLog").toStringList();
}

inline void clearPanelsLog()
{
    QCoreApplication::instance()->setProperty("panelsLog", QStringList());
}

inline int panelsCounter(const char* name)
{
    return QCoreApplication::instance()->property(name).toInt();
}

inline void addToPanelsCounter(const char* name, int delta)
{
    QCoreApplication* app = QCoreApplication::instance();
    app->setProperty(name, app->property(name).toInt() + delta);
}

#endif

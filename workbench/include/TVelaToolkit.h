#ifndef TVELATOOLKIT_H
#define TVELATOOLKIT_H

#include "TVelaToolkitGlobal.h"
#include "workbench_export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtPlugin>

class QObject;
struct QMetaObject;

// The interface every toolkit plug-in's root object implements. It lists the classes
// the toolkit offers, each under its class id (the class name), and creates them.
// The toolkit objects belong to Qt's plug-in loader, so the interface is never
// deleted through: its destructor is protected and not virtual.
class WORKBENCH_EXPORT TVelaToolkit
{
public:
    // A new instance of the class listed under classId, with that parent; null for
    // an id the toolkit does not list.
    virtual QObject* createObject(const QString& classId, QObject* parent) = 0;

    // Every class id offered with the class's static meta-object, in the toolkit's order.
    virtual QList<QPair<QString, const QMetaObject*>> getClassIdList() = 0;

protected:
    ~TVelaToolkit() = default;
};

Q_DECLARE_INTERFACE(TVelaToolkit, TVelaToolkit_iid)

#endif

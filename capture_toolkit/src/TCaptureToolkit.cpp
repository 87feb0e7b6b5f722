/*
 * A toolkit plug-in that offers no class ids and creates no objects.
 */
#include "TCaptureToolkit.h"

TCaptureToolkit::TCaptureToolkit() : QObject(nullptr) {}

QObject* TCaptureToolkit::createObject(const QString&, QObject*)
{
    return nullptr;
}

QList<QPair<QString, const QMetaObject*>> TCaptureToolkit::getClassIdList()
{
    return {};
}

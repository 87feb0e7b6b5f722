/*
 * A plugin factory that builds a TU3dWriter for the class id "TU3dWriter" and returns null for any
 * other id. It advertises that one id with its meta-object.
 */
#include "TPublishToolkit.h"

#include "TU3dWriter.h"

TPublishToolkit::TPublishToolkit() : QObject(nullptr) {}

QObject* TPublishToolkit::createObject(const QString& classId, QObject* parent)
{
    if (classId == QLatin1String("TU3dWriter"))
        return new TU3dWriter(parent);
    return nullptr;
}

QList<QPair<QString, const QMetaObject*>> TPublishToolkit::getClassIdList()
{
    return {{QStringLiteral("TU3dWriter"), &TU3dWriter::staticMetaObject}};
}

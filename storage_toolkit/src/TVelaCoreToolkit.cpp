/*
 * Exposes the storage readers and writers as a plugin toolkit. One table pairs each class's
 * meta-object with a constructor, and both the class-id list and object creation walk that same
 * table, so a class added to it is at once listed and creatable under its class name.
 */
#include "TVelaCoreToolkit.h"

#include "TBasicFileReader.h"
#include "TBasicFileWriter.h"
#include "TObjReader.h"
#include "TObjWriter.h"
#include "TOrloLineLaserReader.h"
#include "TVszReader.h"
#include "TVszWriter.h"

namespace
{
// Gives each table row a plain function pointer that builds T with the given parent.
template <typename T> QObject* construct(QObject* parent)
{
    return new T(parent);
}

struct ToolkitClass
{
    const QMetaObject* metaObject;
    QObject* (*create)(QObject* parent);
};

// The toolkit's classes in the order of its class-id list; the class id is the
// class name.
const ToolkitClass toolkitClasses[] = {
    {&TBasicFileReader::staticMetaObject, &construct<TBasicFileReader>},
    {&TBasicFileWriter::staticMetaObject, &construct<TBasicFileWriter>},
    {&TOrloLineLaserReader::staticMetaObject, &construct<TOrloLineLaserReader>},
    {&TObjReader::staticMetaObject, &construct<TObjReader>},
    {&TObjWriter::staticMetaObject, &construct<TObjWriter>},
    {&TVszReader::staticMetaObject, &construct<TVszReader>},
    {&TVszWriter::staticMetaObject, &construct<TVszWriter>},
};
} // namespace

QObject* TVelaCoreToolkit::createObject(const QString& classId, QObject* parent)
{
    // Linear, case-sensitive comparison with the class name; an id that matches no row yields
    // null.
    for (const ToolkitClass& c : toolkitClasses)
        if (classId == QLatin1String(c.metaObject->className()))
            return c.create(parent);
    return nullptr;
}

QList<QPair<QString, const QMetaObject*>> TVelaCoreToolkit::getClassIdList()
{
    QList<QPair<QString, const QMetaObject*>> list;
    // Entries keep the table's order.
    for (const ToolkitClass& c : toolkitClasses)
        list.append({QString::fromLatin1(c.metaObject->className()), c.metaObject});
    return list;
}

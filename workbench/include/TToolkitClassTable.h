#ifndef TTOOLKITCLASSTABLE_H
#define TTOOLKITCLASSTABLE_H

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// A toolkit's classes in the order it lists them and matches class ids against: the
// two operations of TVelaToolkit over one table.
//   static const TToolkitClassTable table = TToolkitClassTable().add<TFirst>().add<TSecond>();
class TToolkitClassTable
{
public:
    template <typename T> TToolkitClassTable& add()
    {
        entries.append({&T::staticMetaObject, &construct<T>});
        return *this;
    }

    // A class whose constructor takes another parent type than QObject.
    template <typename T> TToolkitClassTable& add(QObject* (*create)(QObject* parent))
    {
        entries.append({&T::staticMetaObject, create});
        return *this;
    }

    // A new object of the class whose id (its class name) equals classId exactly, with
    // parent as Qt parent; null when no row matches.
    QObject* createObject(const QString& classId, QObject* parent) const
    {
        for (const Entry& e : entries)
            if (classId == QLatin1String(e.metaObject->className()))
                return e.create(parent);
        return nullptr;
    }

    QList<QPair<QString, const QMetaObject*>> classIdList() const
    {
        QList<QPair<QString, const QMetaObject*>> list;
        for (const Entry& e : entries)
            list.append({QString::fromLatin1(e.metaObject->className()), e.metaObject});
        return list;
    }

private:
    struct Entry
    {
        const QMetaObject* metaObject;
        QObject* (*create)(QObject* parent);
    };
    template <typename T> static QObject* construct(QObject* parent) { return new T(parent); }

    QList<Entry> entries;
};

#endif

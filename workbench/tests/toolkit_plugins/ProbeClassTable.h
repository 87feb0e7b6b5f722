#ifndef PROBECLASSTABLE_H
#define PROBECLASSTABLE_H

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// The class list of a test toolkit: each entry creates its class by exact id and
// names the created object after the toolkit, so a probe can tell which toolkit
// made it.
class ProbeClassTable
{
public:
    using Factory = QObject* (*)(QObject*);

    template <typename T> static QObject* make(QObject* parent) { return new T(parent); }

    void add(const QString& id, const QMetaObject* mo, Factory factory)
    {
        entries.append({id, mo, factory});
    }

    QObject* create(const QString& id, QObject* parent, const QString& toolkitName) const
    {
        for (const Entry& e : entries)
        {
            if (e.id == id && e.factory)
            {
                QObject* object = e.factory(parent);
                object->setObjectName(toolkitName);
                return object;
            }
        }
        return nullptr;
    }

    QList<QPair<QString, const QMetaObject*>> classIds() const
    {
        QList<QPair<QString, const QMetaObject*>> list;
        for (const Entry& e : entries)
        {
            list.append(qMakePair(e.id, e.mo));
        }
        return list;
    }

private:
    struct Entry
    {
        QString id;
        const QMetaObject* mo;
        Factory factory;
    };
    QList<Entry> entries;
};

#define PROBE_CLASS(Name, Base)                                                                    \
    Q_OBJECT                                                                                       \
public:                                                                                            \
    explicit Name(QObject* parent = nullptr) : Base(parent) {}

#endif

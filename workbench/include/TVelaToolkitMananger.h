#ifndef TVELATOOLKITMANANGER_H
#define TVELATOOLKITMANANGER_H

#include "workbench_export.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QDir;
class QObject;
class TVelaToolkit;
struct QMetaObject;

// The process-wide registry of toolkits: loads them once at the first getInst(), maps
// every class id to its toolkit and meta-object, creates objects by class id and
// answers queries over the Qt class information of the offered classes. Every list
// query gives its ids in ascending class id order.
class WORKBENCH_EXPORT TVelaToolkitMananger
{
public:
    // The singleton; the first call creates it and loads the toolkits. A call made
    // while loading gets the same, partly filled manager.
    static TVelaToolkitMananger* getInst();

    TVelaToolkitMananger(const TVelaToolkitMananger& other);
    TVelaToolkitMananger& operator=(const TVelaToolkitMananger& other);

    // Null when no toolkit offers classId.
    QObject* createObject(const QString& classId, QObject* parent) const;
    const QMetaObject* getMetaObject(const QString& classId) const;
    TVelaToolkit* getToolkit(const QString& classId) const;

    QStringList listClassIdsByClassInfo(const QString& key, const QString& value) const;
    QStringList listSubclassIds(const QMetaObject* base) const;
    QStringList listSubclassIdsByClassInfo(const QString& key, const QString& value,
                                           const QMetaObject* base) const;
    // USED_BY names the class of user or one of its bases.
    QStringList listClassIdsUsedBy(const QObject* user) const;
    QStringList listClassIdsUsedBy(const QMetaObject* user) const;
    QStringList listSubclassIdsUsedBy(const QObject* user, const QMetaObject* base) const;

    // Class information is inherited; the most derived class declaring key wins.
    static QString getClassInfoValue(const QMetaObject* mo, const QString& key,
                                     const QString& defaultValue);
    static bool checkInheritanceByMetaObject(const QMetaObject* mo, const char* className);
    // Sort predicate: ascending DISPLAY_ORDER of the objects' own classes.
    static bool compareLessThanDisplayOrder(const QObject* a, const QObject* b);

private:
    TVelaToolkitMananger();

    void loadToolkits();
    bool loadToolkitFiles(const QDir& dir);
    void registerClassIds();

    template <typename Accept> QStringList listIds(Accept accept) const;

    QList<TVelaToolkit*> toolkits;
    QMap<QString, const QMetaObject*> metaObjects;
    QMap<QString, TVelaToolkit*> toolkitsById;

    static TVelaToolkitMananger* m_singleton;
};

#endif

/*
 * Finds toolkit plugins and maps each class id they declare to its toolkit and meta object.
 * Toolkits come from statically linked instances and from library files named like "*Toolkit.*"
 * whose plugin IID contains "TVelaToolkit". getInst builds the single process instance and loads
 * everything on its first call. loadToolkits collects all toolkits first, and registerClassIds
 * maps ids only after that. Lookups and list queries then read only those maps, filtering meta
 * objects by class info keys such as DISPLAY_ORDER and USED_BY and by walking superclass chains.
 */
#include "TVelaToolkitMananger.h"

#include "TVelaToolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QObject>
#include <QPluginLoader>
#include <QtDebug>

#include <cstring>

namespace
{
// Every loading message names the public entry point, whichever helper logs it.
const char* const LoadToolkitsName = "TVelaToolkitMananger::loadToolkits";
const char* const ToolkitFileFilter = "*Toolkit.*";
const char* const ToolkitIidText = "TVelaToolkit";
// Order given to an object without DISPLAY_ORDER class info, so such objects sort after those with
// ordinary small orders.
const int DefaultDisplayOrder = 9999;

// A null object or one without DISPLAY_ORDER gets 9999; "3" gives 3.
int displayOrderOf(const QObject* object)
{
    if (!object)
    {
        return DefaultDisplayOrder;
    }
    const QString text = TVelaToolkitMananger::getClassInfoValue(
        object->metaObject(), QStringLiteral("DISPLAY_ORDER"), QString());
    if (text.isNull())
    {
        return DefaultDisplayOrder;
    }
    return text.toInt(); // not a number counts as 0
}

// True when the user's class, or any of its superclasses, has exactly the class name given by
// usedBy.
bool usedByMetaObject(const QMetaObject* user, const QString& usedBy)
{
    return user &&
           TVelaToolkitMananger::checkInheritanceByMetaObject(user, usedBy.toLatin1().constData());
}

bool usedByObject(const QObject* user, const QString& usedBy)
{
    // QObject::inherits also matches the object's own class, so a USED_BY naming that exact class
    // counts as used.
    return user && !usedBy.isNull() && user->inherits(usedBy.toLatin1().constData());
}
} // namespace

TVelaToolkitMananger* TVelaToolkitMananger::m_singleton = nullptr;

TVelaToolkitMananger::TVelaToolkitMananger() = default;

TVelaToolkitMananger::TVelaToolkitMananger(const TVelaToolkitMananger& other) = default;

TVelaToolkitMananger& TVelaToolkitMananger::operator=(const TVelaToolkitMananger& other) = default;

TVelaToolkitMananger* TVelaToolkitMananger::getInst()
{
    if (!m_singleton)
    {
        // Stored before loading, so a toolkit asking for the manager while it is being
        // loaded gets this same instance instead of starting a second load.
        m_singleton = new TVelaToolkitMananger();
        m_singleton->loadToolkits();
    }
    return m_singleton;
}

void TVelaToolkitMananger::loadToolkits()
{
    // Static instances are added before file plugins. Class ids registered later replace earlier
    // ones, so a file toolkit overrides a static one that declares the same id.
    for (QObject* instance : QPluginLoader::staticInstances())
    {
        if (TVelaToolkit* toolkit = qobject_cast<TVelaToolkit*>(instance))
        {
            toolkits.append(toolkit);
            qDebug("%s(): adding static toolkit %p", LoadToolkitsName, static_cast<void*>(toolkit));
        }
    }

    // Without an application object its directory is unknown; searching the current
    // directory instead would load whatever happens to lie there.
    if (!QCoreApplication::instance())
    {
        // Static toolkits are still registered even though file loading is skipped.
        qWarning("%s(): no application object exists, so no toolkit is loaded from files.",
                 LoadToolkitsName);
        registerClassIds();
        return;
    }

    const QDir appDir(QCoreApplication::applicationDirPath());
    QDir pluginDir(appDir);
    const QString dirName = pluginDir.dirName().toLower();
    // A binary inside a build configuration folder looks for plugins one level up, beside that
    // folder.
    if (dirName == QLatin1String("debug") || dirName == QLatin1String("release"))
    {
        pluginDir.cdUp();
    }
    pluginDir.cd(QStringLiteral("plugins")); // stays where it is when there is none

    // The application directory is searched only when the plugins directory gave no toolkit at
    // all.
    if (!loadToolkitFiles(pluginDir))
    {
        loadToolkitFiles(appDir);
    }
    // Ids are registered once all toolkits are known, so the duplicate warning can name both
    // toolkits.
    registerClassIds();
}

bool TVelaToolkitMananger::loadToolkitFiles(const QDir& dir)
{
    // Name order, so that which toolkit wins a shared class id never depends on the
    // order the file system happens to list the files in.
    QStringList fileNames = dir.entryList(QStringList() << QString::fromLatin1(ToolkitFileFilter),
                                          QDir::Files, QDir::NoSort);
    // Example: "AToolkit.dll" and "BToolkit.dll" are tried in that order, so B's entry for a
    // shared id is registered last and wins.
    fileNames.sort(Qt::CaseSensitive);

    bool found = false;
    for (const QString& fileName : fileNames)
    {
        QPluginLoader loader(dir.absoluteFilePath(fileName));
        // metaData reads the plugin's embedded metadata without loading the library, so files that
        // are not toolkits are never loaded.
        const QString iid = loader.metaData().value(QStringLiteral("IID")).toString();
        if (!iid.contains(QLatin1String(ToolkitIidText), Qt::CaseSensitive))
        {
            continue;
        }
        // instance() loads the library; a null result means loading or instantiation failed.
        QObject* instance = loader.instance();
        if (!instance)
        {
            qDebug("%s(): failed in adding toolkit %s", LoadToolkitsName,
                   fileName.toUtf8().constData());
            continue;
        }
        TVelaToolkit* toolkit = qobject_cast<TVelaToolkit*>(instance);
        if (!toolkit)
        {
            continue;
        }
        toolkits.append(toolkit);
        qDebug("%s(): adding toolkit %p (%s)", LoadToolkitsName, static_cast<void*>(toolkit),
               fileName.toUtf8().constData());
        found = true;
    }
    // True when at least one toolkit was added from this directory.
    return found;
}

void TVelaToolkitMananger::registerClassIds()
{
    for (TVelaToolkit* toolkit : toolkits)
    {
        const QList<QPair<QString, const QMetaObject*>> classIds = toolkit->getClassIdList();
        for (const QPair<QString, const QMetaObject*>& entry : classIds)
        {
            const auto previous = toolkitsById.constFind(entry.first);
            if (previous != toolkitsById.constEnd())
            {
                // Only a warning: the insertions below still replace the earlier entry, so the
                // toolkit registered last owns the id.
                qWarning("%s(): toolkit %p and %p have the same class %s.", LoadToolkitsName,
                         static_cast<void*>(toolkit), static_cast<void*>(previous.value()),
                         entry.first.toUtf8().constData());
            }
            metaObjects.insert(entry.first, entry.second);
            toolkitsById.insert(entry.first, toolkit);
        }
    }
}

QObject* TVelaToolkitMananger::createObject(const QString& classId, QObject* parent) const
{
    TVelaToolkit* toolkit = toolkitsById.value(classId, nullptr);
    // An unknown class id gives null without consulting any toolkit.
    return toolkit ? toolkit->createObject(classId, parent) : nullptr;
}

const QMetaObject* TVelaToolkitMananger::getMetaObject(const QString& classId) const
{
    return metaObjects.value(classId, nullptr);
}

TVelaToolkit* TVelaToolkitMananger::getToolkit(const QString& classId) const
{
    return toolkitsById.value(classId, nullptr);
}

template <typename Accept> QStringList TVelaToolkitMananger::listIds(Accept accept) const
{
    QStringList ids;
    for (auto it = metaObjects.constBegin(); it != metaObjects.constEnd(); ++it)
    {
        // Entries whose meta object is null are never listed.
        if (it.value() && accept(it.value()))
        {
            ids.append(it.key());
        }
    }
    return ids;
}

QStringList TVelaToolkitMananger::listClassIdsByClassInfo(const QString& key,
                                                          const QString& value) const
{
    return listIds(
        [&](const QMetaObject* mo)
        {
            const QString found = getClassInfoValue(mo, key, QString());
            // A class without the key gets the null default and is never listed.
            return !found.isNull() && found == value;
        });
}

QStringList TVelaToolkitMananger::listSubclassIds(const QMetaObject* base) const
{
    if (!base)
    {
        return QStringList();
    }
    // The check starts at the class itself, so base is listed too when it is registered under an
    // id.
    return listIds([&](const QMetaObject* mo)
                   { return checkInheritanceByMetaObject(mo, base->className()); });
}

QStringList TVelaToolkitMananger::listSubclassIdsByClassInfo(const QString& key,
                                                             const QString& value,
                                                             const QMetaObject* base) const
{
    if (!base)
    {
        return QStringList();
    }
    return listIds(
        [&](const QMetaObject* mo)
        {
            const QString found = getClassInfoValue(mo, key, QString());
            return !found.isNull() && found == value &&
                   checkInheritanceByMetaObject(mo, base->className());
        });
}

QStringList TVelaToolkitMananger::listClassIdsUsedBy(const QObject* user) const
{
    if (!user)
    {
        return QStringList();
    }
    return listIds(
        [&](const QMetaObject* mo) {
            // USED_BY names a class; the id is listed when user is an instance of that class or of
            // a subclass.
            return usedByObject(user, getClassInfoValue(mo, QStringLiteral("USED_BY"), QString()));
        });
}

QStringList TVelaToolkitMananger::listClassIdsUsedBy(const QMetaObject* user) const
{
    if (!user)
    {
        return QStringList();
    }
    return listIds(
        [&](const QMetaObject* mo)
        {
            const QString usedBy = getClassInfoValue(mo, QStringLiteral("USED_BY"), QString());
            // Same test as above, but it walks the user's meta object chain by class name instead
            // of asking a live object.
            return !usedBy.isNull() && usedByMetaObject(user, usedBy);
        });
}

QStringList TVelaToolkitMananger::listSubclassIdsUsedBy(const QObject* user,
                                                        const QMetaObject* base) const
{
    if (!user || !base)
    {
        return QStringList();
    }
    return listIds(
        [&](const QMetaObject* mo)
        {
            // An id is listed only when both the USED_BY test and the inheritance from base hold.
            return usedByObject(user,
                                getClassInfoValue(mo, QStringLiteral("USED_BY"), QString())) &&
                   checkInheritanceByMetaObject(mo, base->className());
        });
}

QString TVelaToolkitMananger::getClassInfoValue(const QMetaObject* mo, const QString& key,
                                                const QString& defaultValue)
{
    if (!mo)
    {
        return defaultValue;
    }
    // indexOfClassInfo searches the most derived class first, then its bases.
    const int index = mo->indexOfClassInfo(key.toLatin1().constData());
    if (index < 0)
    {
        return defaultValue;
    }
    return QString::fromLatin1(mo->classInfo(index).value());
}

bool TVelaToolkitMananger::checkInheritanceByMetaObject(const QMetaObject* mo,
                                                        const char* className)
{
    if (!className)
    {
        return false;
    }
    // Starts at mo itself and compares exact, fully qualified class names; a null mo gives false.
    for (; mo; mo = mo->superClass())
    {
        if (std::strcmp(mo->className(), className) == 0)
        {
            return true;
        }
    }
    return false;
}

bool TVelaToolkitMananger::compareLessThanDisplayOrder(const QObject* a, const QObject* b)
{
    // Fits sort functions as a less-than: a with DISPLAY_ORDER "2" sorts before b without one,
    // because 2 < 9999.
    return displayOrderOf(a) < displayOrderOf(b);
}

// Loads the toolkits the way a host does and prints what the manager holds, so a test
// can check one loading per process from outside. Every log message is printed as
// "D: " or "W: " followed by its text; each command as "<command> => <result>".
//
//   toolkit_probe [--no-app] command...
//   ids | create:<id> | meta:<id> | toolkit:<id> | byinfo:<key>:<value> | sub:<baseId>
//   subbyinfo:<key>:<value>:<baseId> | usedby-object:<userId> | usedby-meta:<userId>
//   subusedby:<userId>:<baseId> | info:<id>:<key>:<default> | inherits:<id>:<className>
//   less:<idA>:<idB>
#include "TVelaToolkitMananger.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <QtPlugin>

#include <cstdio>
#include <cstring>
#include <memory>

// Registers StaticProbeToolkit, which is linked into this program, as a static Qt plugin.
Q_IMPORT_PLUGIN(StaticProbeToolkit)

namespace
{
// Any type other than debug or warning is printed with E. Flushing after each message keeps the
// lines already printed if the process stops abruptly.
void printMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    const char* prefix = type == QtDebugMsg ? "D" : type == QtWarningMsg ? "W" : "E";
    std::printf("%s: %s\n", prefix, text.toUtf8().constData());
    std::fflush(stdout);
}

// A null pointer prints as "null", which is the answer the tests check for unknown ids.
QString pointerText(const void* p)
{
    return p ? QString::asprintf("%p", p) : QStringLiteral("null");
}

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// f is the command split on ':', and f.value returns an empty string for a missing field, so a
// short command still runs with empty arguments. parent lives on the stack, so objects created
// under it are deleted when run returns.
QString run(TVelaToolkitMananger* manager, const QStringList& f)
{
    const QString& cmd = f.value(0);
    QObject parent;
    if (cmd == "ids")
    {
        // Every class with a meta-object derives from QObject, so this lists every id that has
        // one.
        return manager->listSubclassIds(&QObject::staticMetaObject).join(',');
    }
    if (cmd == "create")
    {
        QObject* object = manager->createObject(f.value(1), &parent);
        if (!object)
        {
            return QStringLiteral("null");
        }
        return QStringLiteral("%1 %2 %3")
            .arg(QLatin1String(object->metaObject()->className()), object->objectName(),
                 object->parent() == &parent ? "parented" : "orphan");
    }
    if (cmd == "meta")
    {
        const QMetaObject* mo = manager->getMetaObject(f.value(1));
        return mo ? QString::fromLatin1(mo->className()) : QStringLiteral("null");
    }
    if (cmd == "toolkit")
    {
        return pointerText(manager->getToolkit(f.value(1)));
    }
    if (cmd == "byinfo")
    {
        return manager->listClassIdsByClassInfo(f.value(1), f.value(2)).join(',');
    }
    if (cmd == "sub")
    {
        // An unknown base id gives a null meta-object, and the tests expect an empty list then.
        return manager->listSubclassIds(manager->getMetaObject(f.value(1))).join(',');
    }
    if (cmd == "subbyinfo")
    {
        return manager
            ->listSubclassIdsByClassInfo(f.value(1), f.value(2), manager->getMetaObject(f.value(3)))
            .join(',');
    }
    if (cmd == "usedby-object")
    {
        // The user object exists only to be queried and is deleted on return; for an unknown id it
        // is null.
        std::unique_ptr<QObject> user(manager->createObject(f.value(1), nullptr));
        return manager->listClassIdsUsedBy(user.get()).join(',');
    }
    if (cmd == "usedby-meta")
    {
        return manager->listClassIdsUsedBy(manager->getMetaObject(f.value(1))).join(',');
    }
    if (cmd == "subusedby")
    {
        std::unique_ptr<QObject> user(manager->createObject(f.value(1), nullptr));
        return manager->listSubclassIdsUsedBy(user.get(), manager->getMetaObject(f.value(2)))
            .join(',');
    }
    if (cmd == "info")
    {
        // f.value(3) is the default returned when the class or the key is missing.
        return TVelaToolkitMananger::getClassInfoValue(manager->getMetaObject(f.value(1)),
                                                       f.value(2), f.value(3));
    }
    if (cmd == "inherits")
    {
        return boolText(TVelaToolkitMananger::checkInheritanceByMetaObject(
            manager->getMetaObject(f.value(1)), f.value(2).toLatin1().constData()));
    }
    if (cmd == "less")
    {
        // Both objects are created without a parent and deleted by unique_ptr; an unknown id
        // passes null.
        std::unique_ptr<QObject> a(manager->createObject(f.value(1), nullptr));
        std::unique_ptr<QObject> b(manager->createObject(f.value(2), nullptr));
        return boolText(TVelaToolkitMananger::compareLessThanDisplayOrder(a.get(), b.get()));
    }
    return QStringLiteral("unknown command");
}
} // namespace

int main(int argc, char** argv)
{
    // The handler is installed first, so messages from creating the application and loading
    // toolkits are printed too.
    qInstallMessageHandler(printMessage);
    // --no-app is recognised only as the first argument.
    const bool withApp = !(argc > 1 && std::strcmp(argv[1], "--no-app") == 0);
    std::unique_ptr<QCoreApplication> app;
    if (withApp)
    {
        // Created before the manager is first fetched. Without it, the manager warns and offers
        // only static toolkits.
        app.reset(new QCoreApplication(argc, argv));
    }

    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    std::printf("same instance => %s\n",
                TVelaToolkitMananger::getInst() == manager ? "true" : "false");
    // Commands start after the program name, and also after --no-app when it is given.
    for (int i = withApp ? 1 : 2; i < argc; ++i)
    {
        const QString command = QString::fromLocal8Bit(argv[i]);
        const QString result = run(manager, command.split(':'));
        std::printf("%s => %s\n", argv[i], result.toUtf8().constData());
    }
    return 0;
}

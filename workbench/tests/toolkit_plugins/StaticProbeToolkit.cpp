// A toolkit linked statically into the probe program.
#include "ProbeClassTable.h"
#include "TVelaToolkit.h"

// Its DISPLAY_ORDER of 5 sits between TProbeOddPage's 0 and the page base's 999 in the sort tests.
class TStaticClass : public QObject
{
    PROBE_CLASS(TStaticClass, QObject)
    Q_CLASSINFO("DISPLAY_ORDER", "5")
};

// Imported with Q_IMPORT_PLUGIN in the probe program. It is therefore offered even when no
// application object exists, and its adding line is the first one logged.
class StaticProbeToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    StaticProbeToolkit()
    {
        table.add("TStaticClass", &TStaticClass::staticMetaObject,
                  &ProbeClassTable::make<TStaticClass>);
    }

    QObject* createObject(const QString& classId, QObject* parent) override
    {
        // Objects made here carry the name StaticProbeToolkit, which every layout case checks for.
        return table.create(classId, parent, "StaticProbeToolkit");
    }

    QList<QPair<QString, const QMetaObject*>> getClassIdList() override { return table.classIds(); }

private:
    ProbeClassTable table;
};

#include "StaticProbeToolkit.moc"

// A toolkit whose library needs a shared library that cannot be found at run time:
// its metadata reads fine but loading it fails.
#include "ProbeClassTable.h"
#include "TVelaToolkit.h"

int probeMissingDependencyValue();

class TBrokenClass : public QObject
{
    PROBE_CLASS(TBrokenClass, QObject)
};

class BrokenToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    BrokenToolkit()
    {
        if (probeMissingDependencyValue() > 0)
        {
            table.add("TBrokenClass", &TBrokenClass::staticMetaObject,
                      &ProbeClassTable::make<TBrokenClass>);
        }
    }

    QObject* createObject(const QString& classId, QObject* parent) override
    {
        return table.create(classId, parent, "BrokenToolkit");
    }

    QList<QPair<QString, const QMetaObject*>> getClassIdList() override { return table.classIds(); }

private:
    ProbeClassTable table;
};

#include "BrokenToolkit.moc"

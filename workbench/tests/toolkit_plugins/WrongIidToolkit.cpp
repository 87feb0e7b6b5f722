// Implements the interface but declares a metadata IID without the toolkit text, so
// the manager must not load it.
#include "ProbeClassTable.h"
#include "TVelaToolkit.h"

class TWrongIidClass : public QObject
{
    PROBE_CLASS(TWrongIidClass, QObject)
};

class WrongIidToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.scanbench.SomethingElse")
    Q_INTERFACES(TVelaToolkit)

public:
    WrongIidToolkit()
    {
        table.add("TWrongIidClass", &TWrongIidClass::staticMetaObject,
                  &ProbeClassTable::make<TWrongIidClass>);
    }

    QObject* createObject(const QString& classId, QObject* parent) override
    {
        return table.create(classId, parent, "WrongIidToolkit");
    }

    QList<QPair<QString, const QMetaObject*>> getClassIdList() override { return table.classIds(); }

private:
    ProbeClassTable table;
};

#include "WrongIidToolkit.moc"

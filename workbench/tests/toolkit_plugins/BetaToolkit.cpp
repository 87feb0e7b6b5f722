// A test toolkit that offers a class id AlphaToolkit offers too.
#include "ProbeClassTable.h"
#include "TVelaToolkit.h"

// A separate class under an id that AlphaToolkit also offers. When both toolkits load, objects
// made here carry the name BetaToolkit.
class TSharedClass : public QObject
{
    PROBE_CLASS(TSharedClass, QObject)
};

class TBetaOnly : public QObject
{
    PROBE_CLASS(TBetaOnly, QObject)
};

// Its IID is not TVelaToolkit_metadata_iid but still contains the toolkit text, and the tests
// expect this toolkit to load.
class BetaToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.example.beta.TVelaToolkit")
    Q_INTERFACES(TVelaToolkit)

public:
    BetaToolkit()
    {
        table.add("TBetaOnly", &TBetaOnly::staticMetaObject, &ProbeClassTable::make<TBetaOnly>);
        table.add("TSharedClass", &TSharedClass::staticMetaObject,
                  &ProbeClassTable::make<TSharedClass>);
    }

    QObject* createObject(const QString& classId, QObject* parent) override
    {
        // The object name tells a probe which of the two toolkits built a TSharedClass.
        return table.create(classId, parent, "BetaToolkit");
    }

    QList<QPair<QString, const QMetaObject*>> getClassIdList() override { return table.classIds(); }

private:
    ProbeClassTable table;
};

#include "BetaToolkit.moc"

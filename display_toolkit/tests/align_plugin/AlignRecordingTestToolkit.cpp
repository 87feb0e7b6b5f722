// Stand-ins for the alignment filters: they record on the document which class ran,
// and with which output policy, and change nothing else.
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkit.h"

// Every run writes two dynamic Qt properties on the document and touches nothing else in it. The
// single boolean check-box row named Flag gives the settings dialog something to show.
class TAlignRecordingFilter : public TVelaFilter
{
    Q_OBJECT

public:
    explicit TAlignRecordingFilter(QObject* parent) : TVelaFilter(parent)
    {
        name = "Alignment Recording";
        // One editable row, so the settings dialog opens.
        auto* flag = new TVelaParameter;
        flag->setName("Flag");
        flag->setDispName("Flag");
        flag->setParamType(TVP_BOOL);
        flag->setParamValBool(true);
        flag->setRepType(TVP_REP_CHECK_BOX);
        paramSet.append(flag);
    }

    // Reports success without reading anything from the document.
    bool updateParamsFromEnv(TVelaDocument*) override { return true; }

    void executeFilter(TVelaDocument* doc) override
    {
        // metaObject() is virtual and each subclass declares Q_OBJECT, so this stores the
        // subclass's own name, as the tests compare it with the class id.
        doc->setProperty("ranFilter", metaObject()->className());
        doc->setProperty("ranReplacing", getOutputPolicy() == TVF_REPLACING);
    }
};

// Adds only its own meta-object. The inherited constructor keeps the name and the Flag row.
class TProcrustesAlignmentFilter : public TAlignRecordingFilter
{
    Q_OBJECT

public:
    using TAlignRecordingFilter::TAlignRecordingFilter;
};

class TAlignmentCompositeFilter : public TAlignRecordingFilter
{
    Q_OBJECT

public:
    using TAlignRecordingFilter::TAlignRecordingFilter;
};

class AlignRecordingTestToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    // Each of the two ids gets a new filter parented to parent. Any other id gives null.
    QObject* createObject(const QString& classId, QObject* parent) override
    {
        if (classId == "TProcrustesAlignmentFilter")
            return new TProcrustesAlignmentFilter(parent);
        if (classId == "TAlignmentCompositeFilter")
            return new TAlignmentCompositeFilter(parent);
        return nullptr;
    }

    // The ids must match createObject's strings exactly, each paired with the meta-object of the
    // class it creates.
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override
    {
        return {{"TProcrustesAlignmentFilter", &TProcrustesAlignmentFilter::staticMetaObject},
                {"TAlignmentCompositeFilter", &TAlignmentCompositeFilter::staticMetaObject}};
    }
};

#include "AlignRecordingTestToolkit.moc"

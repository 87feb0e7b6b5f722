#ifndef TWORKFLOWFILTER_H
#define TWORKFLOWFILTER_H

#include "TToolkitFilter.h"
#include "TVDPolyDataGroupElement.h"
#include "TVelaParameter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the filters of the workflow toolkit add to the Workbench's TToolkitFilter
// (texts, parameter rows, the active-model precondition, the one "no result" rule):
// the steps they borrow from other toolkits by class id. It declares no meta-object of
// its own, so each filter's meta-object derives from TVelaFilter's directly and
// translates in its own context.
//
// A step is only ever used through a StepCall: parameters are set by index (the
// key name at that index is checked) or by name, and the run counts as failed when
// a parameter is missing or the step leaves no output result 0. A failed step is
// logged, naming this filter and the step's class id, and the composite stops.
// Every warning of a composite has one form, the Workbench's "Class::function(): why":
//   TAlignmentCompositeFilter::executeFilter(): step TPclICPAlignmentFilter failed: ...
class TWorkflowFilter : public TToolkitFilter
{
public:
    explicit TWorkflowFilter(QObject* parent);
    // Deletes the life-long steps in creation order.
    ~TWorkflowFilter() override;

    // The class ids of every step a run needs: own life-long and per-run steps and
    // those of nested composites.
    virtual QStringList requiredStepIds() const { return {}; }

    // The Workbench's settings dialog; the steps never show one.
    bool showParamSettingDialog(TVelaDocument* doc, QWidget* parent) override;

protected:
    class StepCall
    {
    public:
        StepCall(TWorkflowFilter* owner, TVelaFilter* step, const char* classId);

        // Parameter `index`, which must carry `key`.
        StepCall& set(int index, const char* key, const QVariant& value);
        // The parameter named `key`.
        StepCall& set(const char* key, const QVariant& value);
        // Runs the step under the owner's output policy; false when anything failed.
        bool run(TVelaDocument* doc);

    private:
        void fail(const QString& why);

        TWorkflowFilter* owner;
        TVelaFilter* step;
        QString classId;
        bool ok;
    };

    // A step living as long as this filter; null (kept in the list) when no loaded
    // toolkit lists the id.
    TVelaFilter* createLifeLongStep(const char* classId);
    // A step for one run; the caller deletes it. Null when no toolkit lists the id.
    TVelaFilter* createRunStep(const char* classId);
    StepCall step(TVelaFilter* s, const char* classId) { return StepCall(this, s, classId); }

    // The first lines of every updateParamsFromEnv: false for a null document, and a
    // warning box naming the missing class ids when a needed step is not offered.
    bool checkDocumentAndSteps(const TVelaDocument* doc) const;

    // Exactly two visible models, the active one visible: parameter 0 = the active
    // one (it moves), parameter 1 = the other.
    bool readMovingAndTarget(const TVelaDocument* doc);

    // The model of output result 0 of a step that ran.
    static TVDPolyDataGroupElement resultPdge(const TVelaFilter* s);
    static QVariant resultValue(const TVelaFilter* s);
    static bool hasMarkerPoints(const TVDPolyDataGroupElement& e);

    QByteArray qualified(const char* function) const;
    // Appends e as the filter's one result, under the rule of appendPdgeResult.
    bool appendResult(const TVDPolyDataGroupElement& e);
    // The result rebuilt from parameter 0's model with the geometry of `from`.
    bool appendRebuiltResult(const TVDPolyDataGroupElement& from);

    // Logs "<Class>::<function>(): why" with this filter's class.
    void warnRun(const QString& why, const char* function = "executeFilter") const;
    // The same for a step: "... step <class id> failed: why".
    void warnStep(const QString& classId, const QString& why) const;

private:
    QList<TVelaFilter*> lifeLongSteps;
};

#endif

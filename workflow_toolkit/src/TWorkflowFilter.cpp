/*
 * Shared machinery of the composite filters. Steps are created by class id through the toolkit
 * manager, either for one run or for the filter's life, and are driven through StepCall, which
 * sets parameters, runs the step under the owner's output policy and stops the chain at the first
 * failure. Before a run, checkDocumentAndSteps confirms that every id from requiredStepIds is
 * offered. Step results are read back through resultPdge and resultValue, and warnings go through
 * warnRun with the runtime class name.
 */
#include "TWorkflowFilter.h"

#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMessageBox>

#include <vtkNew.h>
#include <vtkPolyData.h>

TWorkflowFilter::TWorkflowFilter(QObject* parent) : TToolkitFilter(parent) {}

TWorkflowFilter::~TWorkflowFilter()
{
    for (TVelaFilter* s : lifeLongSteps)
        delete s;
}

bool TWorkflowFilter::showParamSettingDialog(TVelaDocument*, QWidget* parent)
{
    return showSettingDialog(parent);
}

TVelaFilter* TWorkflowFilter::createRunStep(const char* classId)
{
    QObject* object = TVelaToolkitMananger::getInst()->createObject(classId, this);
    auto* s = qobject_cast<TVelaFilter*>(object);
    // An object that is not a TVelaFilter is deleted rather than leaked, and null is returned.
    if (!s)
        delete object;
    return s;
}

TVelaFilter* TWorkflowFilter::createLifeLongStep(const char* classId)
{
    TVelaFilter* s = createRunStep(classId);
    lifeLongSteps.append(s);
    return s;
}

bool TWorkflowFilter::checkDocumentAndSteps(const TVelaDocument* doc) const
{
    if (!doc)
        return false;
    const TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    QStringList missing;
    // Nested composites can repeat an id, so each missing id is listed once, one per line in the
    // box.
    for (const QString& id : requiredStepIds())
        if (!manager->getMetaObject(id) && !missing.contains(id))
            missing.append(id);
    if (missing.isEmpty())
        return true;
    QMessageBox::warning(
        nullptr, name,
        QCoreApplication::translate("TWorkflowFilter",
                                    "These filters are needed but no loaded toolkit offers them:") +
            "\n" + missing.join("\n"),
        QMessageBox::Ok);
    return false;
}

bool TWorkflowFilter::readMovingAndTarget(const TVelaDocument* doc)
{
    if (!checkEnvVisiblePdgeList(doc, 2, 2, true, false, false))
        return false;
    const QList<TVDPolyDataGroupElement> visible = createParamValVisiblePdgeList(doc);
    // When the first visible model is not the active one, the second is taken as the moving one.
    const bool firstActive = visible[0].objId == doc->getActivePdgeObjId();
    paramSet[0]->setParamValPdge(visible[firstActive ? 0 : 1]);
    paramSet[1]->setParamValPdge(visible[firstActive ? 1 : 0]);
    return true;
}

TVDPolyDataGroupElement TWorkflowFilter::resultPdge(const TVelaFilter* s)
{
    const TVelaParameter* result = s ? s->getOutputResult(0) : nullptr;
    // A null step or a missing output result gives a default element, so callers need not check
    // the step first.
    return result ? result->getParamValPdge() : TVDPolyDataGroupElement();
}

QVariant TWorkflowFilter::resultValue(const TVelaFilter* s)
{
    const TVelaParameter* result = s ? s->getOutputResult(0) : nullptr;
    return result ? result->getParamVal() : QVariant();
}

bool TWorkflowFilter::hasMarkerPoints(const TVDPolyDataGroupElement& e)
{
    // A null marker set and an empty one both count as no markers.
    return e.markerPolyData && e.markerPolyData->GetNumberOfPoints() > 0;
}

QByteArray TWorkflowFilter::qualified(const char* function) const
{
    // Uses the runtime meta-object, so a subclass gets its own name, e.g.
    // TVelaTransformByBottomPlaneFilter::executeFilter.
    return QByteArray(metaObject()->className()) + "::" + function;
}

bool TWorkflowFilter::appendResult(const TVDPolyDataGroupElement& e)
{
    return appendPdgeResult(e, qualified("executeFilter").constData());
}

bool TWorkflowFilter::appendRebuiltResult(const TVDPolyDataGroupElement& from)
{
    if (!from.modelPolyData)
    {
        warnRun("the last step gave no model");
        return false;
    }
    vtkNew<vtkPolyData> model;
    // The new polydata shares the arrays of from's model but is an object this filter registers
    // itself.
    model->ShallowCopy(from.modelPolyData);
    registerVtkObject(model);
    return appendResult(createParamValPdge(paramPdge(0), model, nullptr));
}

void TWorkflowFilter::warnRun(const QString& why, const char* function) const
{
    qWarning("%s(): %s", qualified(function).constData(), qPrintable(why));
}

void TWorkflowFilter::warnStep(const QString& classId, const QString& why) const
{
    // Gives e.g. "TVelaTransformByBottomPlaneFilter::executeFilter(): step
    // TVelaMarkerFindPlaneFilter failed: it gave no usable plane".
    warnRun(QString("step %1 failed: %2").arg(classId, why));
}

TWorkflowFilter::StepCall::StepCall(TWorkflowFilter* owner, TVelaFilter* step, const char* classId)
    : owner(owner), step(step), classId(QString::fromLatin1(classId)), ok(true)
{
    // Failing here makes every later set a no-op and makes run return false.
    if (!step)
        fail("no loaded toolkit offers it");
}

TWorkflowFilter::StepCall& TWorkflowFilter::StepCall::set(int index, const char* key,
                                                          const QVariant& value)
{
    if (!ok)
        return *this;
    QList<TVelaParameter*>* params = step->getParamSet();
    // Both the range and the name at the index must match: an index that holds a different key
    // fails the call and leaves the parameter unset.
    if (index < 0 || index >= params->size() || params->at(index)->getName() != key)
        fail(QString("parameter %1 is not \"%2\"").arg(index).arg(key));
    else
        params->at(index)->setParamVal(value);
    return *this;
}

TWorkflowFilter::StepCall& TWorkflowFilter::StepCall::set(const char* key, const QVariant& value)
{
    if (!ok)
        return *this;
    if (TVelaParameter* param = step->getParam(key))
        param->setParamVal(value);
    else
        fail(QString("it has no parameter \"%1\"").arg(key));
    return *this;
}

bool TWorkflowFilter::StepCall::run(TVelaDocument* doc)
{
    if (!ok)
        return false;
    // Results taken over from the step follow the policy the composite runs under.
    step->setOutputPolicy(owner->outputPolicy);
    step->execute(doc);
    // A step that ran but produced nothing also ends the chain.
    if (!step->getOutputResult(0))
        fail("it left no result");
    return ok;
}

void TWorkflowFilter::StepCall::fail(const QString& why)
{
    // Only the first failure is logged, so a chain of set calls after one bad key gives one
    // warning.
    if (ok)
        owner->warnStep(classId, why);
    ok = false;
}

/*
 * Aligns the ticked visible models one after another with a pairwise ICP worker created by class
 * id. updateParamsFromEnv rebuilds the parameter list from scratch, one tick per visible model
 * followed by the ICP settings, so it must run before executeFilter. executeFilter copies six
 * settings into the worker, takes the first ticked model as the reference and aligns each later
 * ticked model onto the latest result. Each result is added to the document as soon as it is made.
 */
#include "TCompleteICP.h"

#include "TVelaToolkitMananger.h"

TCompleteICP::TCompleteICP(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("TOrlo"), 2, tr("Global ICP with graph optimization"),
                   tr("Global ICP with graph optimization"));

    QObject* object = TVelaToolkitMananger::getInst()->createObject("TOrloPairwiseICP", this);
    worker = qobject_cast<TVelaFilter*>(object);
    // An object that is not a TVelaFilter is deleted; worker then stays null, and both entry
    // points warn and stop.
    if (!worker)
        delete object;
}

bool TCompleteICP::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc)
        return false;
    if (!worker)
    {
        qWarning("%s(): no TOrloPairwiseICP worker could be created.",
                 "TCompleteICP::updateParamsFromEnv");
        return false;
    }
    if (!checkEnvActivePdge(doc, true))
        return false;

    // The old parameters are deleted before the list is rebuilt, so the ticks match the models
    // visible now: three visible models give PolyData0 to PolyData2, all ticked.
    qDeleteAll(paramSet);
    paramSet.clear();
    const QList<TVDPolyDataGroupElement> models = createParamValVisiblePdgeList(doc);
    for (int i = 0; i < models.size(); ++i)
        addParam(QString::asprintf("PolyData%d", i), models[i].name, models[i].name, TVP_BOOL, true)
            .checkBox();
    addIcpSettings(1, 1e-6);
    return true;
}

bool TCompleteICP::passSetting(const char* settingName, int workerIndex)
{
    const TVelaParameter* setting = getParam(settingName);
    // QList::value gives null for an index out of range, which is reported as a missing setting.
    TVelaParameter* target = worker->getParamSet()->value(workerIndex);
    if (!setting || !target)
        return false;
    target->setParamVal(setting->getParamVal());
    return true;
}

void TCompleteICP::executeFilter(TVelaDocument* doc)
{
    const char* function = "TCompleteICP::executeFilter";
    if (!worker)
    {
        qWarning("%s(): no TOrloPairwiseICP worker could be created.", function);
        return;
    }
    // Tick i refers to the i-th model of this list, so the visible models must be the ones the
    // ticks were made for.
    const QList<TVDPolyDataGroupElement> models = createParamValVisiblePdgeList(doc);
    // Evaluation stops at the first missing setting; any copies made before it stay in the worker.
    if (!passSetting("IterationLoop", 2) || !passSetting("SamplingDensity", 3) ||
        !passSetting("normspace_sample", 4) || !passSetting("thr_kind", 5) ||
        !passSetting("culling_percentage", 6) || !passSetting("thr_value", 7))
    {
        qWarning("%s(): the ICP settings are missing.", function);
        return;
    }
    worker->setOutputPolicy(outputPolicy);
    QList<TVelaParameter*>& workerParams = *worker->getParamSet();

    bool haveReference = false;
    TVDPolyDataGroupElement reference;
    for (int i = 0; i < models.size(); ++i)
    {
        const TVelaParameter* tick = getParam(QString::asprintf("PolyData%d", i));
        if (!tick || !tick->getParamValBool())
            continue;
        if (!haveReference)
        {
            reference = models[i];
            haveReference = true;
            continue;
        }
        workerParams[1]->setParamValPdge(reference);
        workerParams[0]->setParamValPdge(models[i]);
        worker->execute(doc);
        // A step without a result leaves the reference where it was.
        if (const TVelaParameter* result = worker->getOutputResult(0))
        {
            worker->applyOutputResultsToEnv(doc);
            // With A, B and C ticked, B is aligned onto A, and its result B' then serves as the
            // reference for C.
            reference = result->getParamValPdge();
        }
        // Clearing here stops this step's result from being read as result 0 of the next step.
        worker->clearOutputResults();
    }
}

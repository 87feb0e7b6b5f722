/*
 * Builds one new model from all visible models. An append step joins them, and only when the
 * joined model carries marker points do a marker-merge step and then the bottom-plane composite
 * follow, each fed the previous step's result. The Accuracy parameter scales the tolerances of
 * both later steps, with floors that small values cannot go below. Whichever step ran last
 * supplies the result.
 */
#include "TVelaMergeAndTransformByBottomPlaneFilter.h"

#include "WorkflowStepIds.h"

#include "PlaneFinderParams.h"
#include "TVelaTransformByBottomPlaneFilter.h"

#include <algorithm>

TVelaMergeAndTransformByBottomPlaneFilter::TVelaMergeAndTransformByBottomPlaneFilter(
    QObject* parent)
    : TWorkflowFilter(parent)
{
    setFilterTexts(tr("VelaMergeAndTransformByBottomPlaneFilter"), 0,
                   tr("Merge point clouds and transform it on the bottom plane."),
                   tr("Merge point clouds and transform it on the bottom plane. (long)"));
    // Created once here and reused on every run; any of them may be null, and the step call then
    // fails at run time with a warning naming the class id.
    append = createLifeLongStep(StepId::append);
    markerMerge = createLifeLongStep(StepId::markerMerge);
    bottomPlane = createLifeLongStep(StepId::bottomPlane);
    // Declared as one model, it holds the list of visible models.
    addModelParam("InputPolyData", tr("InputPolyData"), tr("Input PolyData"));
    addParam("Accuracy", tr("Accuracy"), tr("Accuracy (desc)"), TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1000.0);
}

QStringList TVelaMergeAndTransformByBottomPlaneFilter::requiredStepIds() const
{
    // bottomPlane is itself a composite, so its finder step must be offered too.
    return QStringList{StepId::append, StepId::markerMerge, StepId::bottomPlane} +
           TVelaTransformByBottomPlaneFilter::stepIds();
}

bool TVelaMergeAndTransformByBottomPlaneFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!checkDocumentAndSteps(doc) || !checkEnvVisiblePdgeList(doc, 1, 999, false, false, false))
        return false;
    paramSet[0]->setParamValPdgeList(createParamValVisiblePdgeList(doc));
    return true;
}

void TVelaMergeAndTransformByBottomPlaneFilter::executeFilter(TVelaDocument* doc)
{
    const double accuracy = paramSet[1]->getParamValDouble();
    if (!step(append, StepId::append).set("PolyDataList", paramSet[0]->getParamVal()).run(doc))
        return;
    TVelaFilter* current = append;
    // Without marker points there is no plane to find, so the appended model becomes the result
    // untransformed.
    if (hasMarkerPoints(resultPdge(append)))
    {
        // Accuracy 0.5 gives tolerance 3 and inlier threshold 2, the floors; accuracy 2 gives 6
        // and 4.
        if (!step(markerMerge, StepId::markerMerge)
                 .set("InputPolyData", resultValue(append))
                 .set("Tolerance", std::max(3.0, 3.0 * accuracy))
                 .run(doc) ||
            !step(bottomPlane, StepId::bottomPlane)
                 .set("InputPolyData", resultValue(markerMerge))
                 .set(PlaneFinderParams::InlierThreshold, std::max(2.0, 2.0 * accuracy))
                 .set(PlaneFinderParams::MinimumInlierPoints, 7)
                 .run(doc))
            return;
        current = bottomPlane;
    }
    TVDPolyDataGroupElement result = resultPdge(current);
    // Cleared so that the added model does not carry the step result's selection.
    result.modelSelection = nullptr;
    appendResult(result);
    // The merged model is always a new model.
    outputPolicy = TVF_ADDING;
}

/*
 * Aligns one model onto another by point-to-point ICP, then appends the moved copy and the unmoved
 * target into one model, which is its only result. TPclMultiRegistration drives it step by step by
 * setting the two model parameters directly.
 */
#include "TpclICPandMerge.h"

#include "TVelaDocument.h"
#include "TVelaParameter.h"

#include <vtkAppendPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <climits>

TpclICPandMerge::TpclICPandMerge(QObject* parent) : TCloudFilter(parent)
{
    setFilterTexts(tr("pclICPandMerge"), 2, tr("pcl ICP and Merge"),
                   tr("Align two polyData using pcl ICP and then merge"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("PolyData to be aligned.")).label();
    addModelParam("Target", tr("Target"),
                  tr("PolyData to be a target. This polydata doesn't move."))
        .label();
    addPointToPointSettings(1.0, 200, 2.0, 200);
}

bool TpclICPandMerge::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc || !checkEnvActivePdge(doc, true) ||
        !checkEnvVisiblePdgeList(doc, 2, INT_MAX, true, false, false))
        return false;
    const QList<TVDPolyDataGroupElement> visible = createParamValVisiblePdgeList(doc);
    paramSet[0]->setParamValPdge(visible[0]);
    paramSet[1]->setParamValPdge(visible[1]);
    return true;
}

void TpclICPandMerge::executeFilter(TVelaDocument*)
{
    const char* function = "TpclICPandMerge::executeFilter";
    TVDPolyDataGroupElement merged;
    if (!alignPointToPoint(2, merged, function))
        return;
    vtkNew<vtkAppendPolyData> append;
    append->AddInputData(merged.modelPolyData);
    append->AddInputData(paramPdge(1).modelPolyData);
    if (!updateAlgorithm(append, function))
        return;
    // The moved copy belongs to this filter alone, so it can take the merged geometry.
    merged.modelPolyData->ShallowCopy(append->GetOutput());
    // The old selection referred to the unmerged geometry, so it is dropped.
    merged.modelSelection = nullptr;
    appendPdgeResult(merged, function);
}

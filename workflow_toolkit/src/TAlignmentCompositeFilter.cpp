/*
 * Aligns the moving model onto a fixed target with two runs of the ICP step, each on its own step
 * instance created once in the constructor and kept for the filter's life. The second run takes
 * the first run's result as its input. It uses the same target and settings except LeafSize. Only
 * the second run's result is appended, and only when both runs succeed.
 */
#include "TAlignmentCompositeFilter.h"

#include "WorkflowStepIds.h"

TAlignmentCompositeFilter::TAlignmentCompositeFilter(QObject* parent) : TWorkflowFilter(parent)
{
    setFilterTexts(tr("AlignmentCompositeFilter"), 0,
                   tr("Align point clouds by a series of ICP filters"),
                   tr("Align PolyData by ICPs. (long)"));
    // Each pass has its own ICP step, so the coarse result stays readable through
    // resultValue(icp1) while the fine pass is set up.
    icp1 = createLifeLongStep(StepId::icp);
    icp2 = createLifeLongStep(StepId::icp);
    // Parameter 0 is the moving model and parameter 1 the target; executeFilter reads them by
    // these indices.
    addModelParam("InputPolyData", tr("InputPolyData"), tr("PolyData to be aligned.")).label();
    addModelParam("Target", tr("Target"),
                  tr("PolyData to be a target. This polydata doesn't move."))
        .label();
}

QStringList TAlignmentCompositeFilter::requiredStepIds() const
{
    return {StepId::icp};
}

bool TAlignmentCompositeFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    // Short-circuit: the moving and target models are read only after the document and the
    // required steps pass the check.
    return checkDocumentAndSteps(doc) && readMovingAndTarget(doc);
}

void TAlignmentCompositeFilter::executeFilter(TVelaDocument* doc)
{
    // The same pass twice, first on a coarse voxel grid, then on a fine one.
    const bool coarse = step(icp1, StepId::icp)
                            .set(0, "InputPolyData", paramSet[0]->getParamVal())
                            .set(1, "Target", paramSet[1]->getParamVal())
                            .set(2, "LeafSize", 8.0)
                            .set(3, "MaximumIterations", 300)
                            .set(4, "MaxCorrespondenceDistance", 4.0)
                            .set(5, "MaximumSamples", 200)
                            .run(doc);
    // The fine pass runs only when the coarse one returned true. It starts from the coarse result
    // against the same target, and only LeafSize changes, from 8.0 to 1.0.
    if (!coarse || !step(icp2, StepId::icp)
                        .set(0, "InputPolyData", resultValue(icp1))
                        .set(1, "Target", paramSet[1]->getParamVal())
                        .set(2, "LeafSize", 1.0)
                        .set(3, "MaximumIterations", 300)
                        .set(4, "MaxCorrespondenceDistance", 4.0)
                        .set(5, "MaximumSamples", 200)
                        .run(doc))
        return;
    // On any failure the method has returned before this, so nothing is appended.
    appendResult(resultPdge(icp2));
}

/*
 * Builds floor-shaped points from the active model. A projection step runs with ProjectPlane 2,
 * and a quantize step then merges the projected points on a grid of 3 units per axis. The
 * quantized result is appended with appendRebuiltResult. Both steps are created for each run and
 * deleted when executeFilter returns.
 */
#include "TVelaCreateFloorPointsSimplyFilter.h"

#include "WorkflowStepIds.h"

#include <memory>

TVelaCreateFloorPointsSimplyFilter::TVelaCreateFloorPointsSimplyFilter(QObject* parent)
    : TWorkflowFilter(parent)
{
    setFilterTexts(tr("CreateFloorPointsProjectedToXZ_Plane"), 4, tr("Create Floor Points Simply"),
                   tr("Project Input Points to XZ Plane and return projected voxelized points."));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
}

QStringList TVelaCreateFloorPointsSimplyFilter::requiredStepIds() const
{
    return {StepId::projection, StepId::quantize};
}

bool TVelaCreateFloorPointsSimplyFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return checkDocumentAndSteps(doc) && readActiveModel(doc, false);
}

void TVelaCreateFloorPointsSimplyFilter::executeFilter(TVelaDocument* doc)
{
    // Owned by the unique_ptr, so the step is deleted on every return path.
    std::unique_ptr<TVelaFilter> projection(createRunStep(StepId::projection));
    if (!step(projection.get(), StepId::projection)
             .set("InputPolyData", paramSet[0]->getParamVal())
             .set("ProjectPlane", 2)
             .run(doc))
        return;
    std::unique_ptr<TVelaFilter> quantize(createRunStep(StepId::quantize));
    // A relative tolerance of 0, no conversion of lines, polygons or strips, and point merging on.
    // The QFactor of 3 on each axis sets the grid spacing.
    if (!step(quantize.get(), StepId::quantize)
             .set("InputPolyData", resultValue(projection.get()))
             .set("ToleranceIsAbsolute", false)
             .set("Tolerance", 0.0)
             .set("AbsoluteTolerance", 1.0)
             .set("ConvertLinesToPoints", false)
             .set("ConvertPolysToLines", false)
             .set("ConvertStripsToPolys", false)
             .set("PointMerging", true)
             .set("QFactorX", 3.0)
             .set("QFactorY", 3.0)
             .set("QFactorZ", 3.0)
             .run(doc))
        return;
    // Reached only when both steps succeeded.
    appendRebuiltResult(resultPdge(quantize.get()));
}

#include "TVelaCreateFloorPointsSimplyFilter.h"

#include <memory>

namespace
{
const char* const projectionId = "TProjectPointsToPlaneFilter";
const char* const quantizeId = "TVelaQuantizePolyDataPointsFilter";
} // namespace

TVelaCreateFloorPointsSimplyFilter::TVelaCreateFloorPointsSimplyFilter(QObject* parent)
    : TWorkflowFilter(parent)
{
    setFilterTexts(tr("CreateFloorPointsProjectedToXZ_Plane"), 4, tr("Create Floor Points Simply"),
                   tr("Project Input Points to XZ Plane and return projected voxelized points."));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
}

QStringList TVelaCreateFloorPointsSimplyFilter::requiredStepIds() const
{
    return {projectionId, quantizeId};
}

bool TVelaCreateFloorPointsSimplyFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return checkDocumentAndSteps(doc) && readActiveModel(doc, false);
}

void TVelaCreateFloorPointsSimplyFilter::executeFilter(TVelaDocument* doc)
{
    std::unique_ptr<TVelaFilter> projection(createRunStep(projectionId));
    if (!step(projection.get(), projectionId)
             .set("InputPolyData", paramSet[0]->getParamVal())
             .set("ProjectPlane", 2)
             .run(doc))
        return;
    std::unique_ptr<TVelaFilter> quantize(createRunStep(quantizeId));
    if (!step(quantize.get(), quantizeId)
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
    appendRebuiltResult(resultPdge(quantize.get()));
}

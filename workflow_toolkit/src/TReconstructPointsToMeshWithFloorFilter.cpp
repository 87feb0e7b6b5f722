/*
 * Adds a floor to a cloud before reconstructing it. A floor-points step builds points on a plane
 * with normal (0, 1, 0) through the origin, and an append step joins them with the input model.
 * The joined points go through the shared quantize-and-Poisson reconstruction. Both steps are
 * created for each run and deleted when executeFilter returns.
 */
#include "TReconstructPointsToMeshWithFloorFilter.h"

#include "WorkflowStepIds.h"

#include <memory>

TReconstructPointsToMeshWithFloorFilter::TReconstructPointsToMeshWithFloorFilter(QObject* parent)
    : TReconstructionFilter(parent)
{
    setFilterTexts(tr(" ReconstructionMeshWithFloorFilter"), 0,
                   tr("Reconstruction Mesh with Floor "),
                   tr("unify and quantize selected points and then estimate normals and "
                      "reconstruct with floor - long"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addReconstructionParams(tr("VoxelSize"), tr("VoxelSize (desc)"), tr("Smoothness"),
                            tr("Smoothness (desc)"));
}

QStringList TReconstructPointsToMeshWithFloorFilter::requiredStepIds() const
{
    // Its own floor and append steps, plus the base's quantize and Poisson steps.
    return QStringList{StepId::floorPoints, StepId::append} +
           TReconstructionFilter::requiredStepIds();
}

bool TReconstructPointsToMeshWithFloorFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return checkDocumentAndSteps(doc) && readActiveModel(doc, true);
}

void TReconstructPointsToMeshWithFloorFilter::executeFilter(TVelaDocument* doc)
{
    // Owned by the unique_ptr, so the step is deleted on every return path.
    std::unique_ptr<TVelaFilter> floor(createRunStep(StepId::floorPoints));
    if (!step(floor.get(), StepId::floorPoints)
             .set("InputPolyData", paramSet[0]->getParamVal())
             .set("FloorNormalX", 0.0)
             .set("FloorNormalY", 1.0)
             .set("FloorNormalZ", 0.0)
             .set("FloorOriginX", 0.0)
             .set("FloorOriginY", 0.0)
             .set("FloorOriginZ", 0.0)
             .set("Resolution", 100)
             .run(doc))
        return;
    // The input model comes first and the generated floor second.
    const QList<TVDPolyDataGroupElement> models = {paramPdge(0), resultPdge(floor.get())};
    std::unique_ptr<TVelaFilter> append(createRunStep(StepId::append));
    if (!step(append.get(), StepId::append)
             .set("PolyDataList", QVariant::fromValue(models))
             .run(doc))
        return;
    // Reconstruction quantizes the joined points and appends the Poisson surface.
    reconstruct(resultValue(append.get()), doc);
}

/*
 * Holds the shared tail of the surface reconstructions. Subclass constructors add the model as
 * parameter 0 and then call addReconstructionParams, because reconstruct reads VoxelSize as
 * parameter 1 and Smoothness as parameter 2. reconstruct quantizes the given points, builds a
 * Poisson surface from them and appends it with appendRebuiltResult. Both steps are created for
 * each call and deleted when it returns.
 */
#include "TReconstructionFilter.h"

#include "WorkflowStepIds.h"

#include <memory>

TReconstructionFilter::TReconstructionFilter(QObject* parent) : TWorkflowFilter(parent) {}

QStringList TReconstructionFilter::requiredStepIds() const
{
    return {StepId::quantize, StepId::poisson};
}

void TReconstructionFilter::addReconstructionParams(const QString& voxelText,
                                                    const QString& voxelDesc,
                                                    const QString& smoothText,
                                                    const QString& smoothDesc)
{
    // Indices 1 and 2 hold only when the model parameter was added first.
    addParam("VoxelSize", voxelText, voxelDesc, TVP_DOUBLE, 1.0).doubleLineEdit(0.0, 1000.0);
    addParam("Smoothness", smoothText, smoothDesc, TVP_FLOAT, 2.0f).floatLineEdit(0.1f, 100.0f);
}

void TReconstructionFilter::reconstruct(const QVariant& points, TVelaDocument* doc)
{
    // The same voxel value quantizes all three axes.
    const QVariant voxel = paramSet[1]->getParamVal();
    std::unique_ptr<TVelaFilter> quantize(createRunStep(StepId::quantize));
    if (!step(quantize.get(), StepId::quantize)
             .set("InputPolyData", points)
             .set("QFactorX", voxel)
             .set("QFactorY", voxel)
             .set("QFactorZ", voxel)
             .run(doc))
        return;
    std::unique_ptr<TVelaFilter> poisson(createRunStep(StepId::poisson));
    // Smoothness is passed as "Sample Per Node"; every other Poisson setting is fixed, with tree
    // depth 10.
    if (!step(poisson.get(), StepId::poisson)
             .set("InputPolyData", resultValue(quantize.get()))
             .set("Tree Depth", 10)
             .set("Solver Divide", 6)
             .set("Iso Divide", 6)
             .set("Point Weight", 1.5f)
             .set("Scale", 1.25f)
             .set("Sample Per Node", paramSet[2]->getParamValFloat())
             .set("Set Manifold", true)
             .run(doc))
        return;
    // Any failed step has returned before this, leaving no result.
    appendRebuiltResult(resultPdge(poisson.get()));
}

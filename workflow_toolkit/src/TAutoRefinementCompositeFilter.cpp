/*
 * Turns a raw scanned cloud into a mesh through a fixed chain of steps, each created once in the
 * constructor. The variable current names the step whose result feeds the next step when a step is
 * optional. Quantizing runs only for a voxel size above the threshold, and marker merging only
 * when the result carries marker points. Between triangulation and object finding, the input
 * cloud's point data is copied onto the mesh. Any step that returns false ends the run with no
 * result.
 */
#include "TAutoRefinementCompositeFilter.h"

#include "WorkflowStepIds.h"

#include "TVelaFindObjectAndCorrectNormalOrientationFilter.h"
#include "VTKUtil.h"

#include <vtkPolyData.h>

#include <algorithm>

namespace
{
// Voxel sizes up to the single-precision 1e-6 mean "no unification".
const double smallestVoxelSize = static_cast<double>(1e-6f);
} // namespace

TAutoRefinementCompositeFilter::TAutoRefinementCompositeFilter(QObject* parent)
    : TWorkflowFilter(parent)
{
    setFilterTexts(tr("AutoRefinementCompositeFilter"), 0,
                   tr("Auto-refine a point cloud by removing outliers and estimationg normals"),
                   tr("Auto-refine a point cloud by removing outliers and estimationg normals "
                      "(long)"));
    outlierA = createLifeLongStep(StepId::outlier);
    quantize = createLifeLongStep(StepId::quantize);
    outlierB = createLifeLongStep(StepId::outlier);
    normals = createLifeLongStep(StepId::normals);
    triangulate = createLifeLongStep(StepId::triangulate);
    faceFlip = createLifeLongStep(StepId::faceFlip);
    findObject = createLifeLongStep(StepId::findObject);
    markerMerge = createLifeLongStep(StepId::markerMerge);
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("VoxelSize", tr("VoxelSize"), tr("VoxelSize (desc)"), TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1000.0);
}

QStringList TAutoRefinementCompositeFilter::requiredStepIds() const
{
    // The find-object step is a composite of its own.
    return QStringList{StepId::outlier,     StepId::quantize, StepId::normals,
                       StepId::triangulate, StepId::faceFlip, StepId::findObject,
                       StepId::markerMerge} +
           TVelaFindObjectAndCorrectNormalOrientationFilter::stepIds();
}

bool TAutoRefinementCompositeFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return checkDocumentAndSteps(doc) && readActiveModel(doc, true);
}

void TAutoRefinementCompositeFilter::executeFilter(TVelaDocument* doc)
{
    // Parameter 1, editor range 0 to 1000; it sets the quantize grid and scales the triangulation
    // radius and the merge tolerance.
    const double voxel = paramSet[1]->getParamValDouble();
    // The first outlier pass works on the raw input, using 40 neighbours.
    if (!step(outlierA, StepId::outlier)
             .set(0, "InputPolyData", paramSet[0]->getParamVal())
             .set(1, "Neighbor Size ", 40)
             .set(2, "Standard Deviation Threshold ", 1.0)
             .run(doc))
        return;
    TVelaFilter* current = outlierA;
    // Voxel 0 skips quantizing, and the second outlier pass then reads outlierA's result. Voxel
    // 0.5 quantizes with 0.5 on all three axes.
    if (voxel > smallestVoxelSize)
    {
        if (!step(quantize, StepId::quantize)
                 .set(0, "InputPolyData", resultValue(current))
                 .set(8, "QFactorX", voxel)
                 .set(9, "QFactorY", voxel)
                 .set(10, "QFactorZ", voxel)
                 .run(doc))
            return;
        current = quantize;
    }
    // Short-circuit chain: each step runs only if the previous one succeeded. The second outlier
    // pass uses 200 neighbours. SearchRadius is max(3, 3 * voxel): voxel 0.5 gives 3, and voxel 2
    // gives 6.
    if (!step(outlierB, StepId::outlier)
             .set(0, "InputPolyData", resultValue(current))
             .set(1, "Neighbor Size ", 200)
             .set(2, "Standard Deviation Threshold ", 1.0)
             .run(doc) ||
        !step(normals, StepId::normals)
             .set(0, "InputPolyData", resultValue(outlierB))
             .set(1, "Set the Mode to Estimate the Plane", 0)
             .set(2, "Insert Neighbor Points Number", 40)
             .run(doc) ||
        !step(triangulate, StepId::triangulate)
             .set(0, "InputPolyData", resultValue(normals))
             .set(1, "SearchRadius", std::max(3.0, 3.0 * voxel))
             .set(7, "NormalConsistency", false)
             .run(doc))
        return;

    // The mesh takes the scan's per-point data ("ctw_indices" among them) from the
    // nearest input point, so that the find-object step can correct its normals.
    vtkPolyData* mesh = resultPdge(triangulate).modelPolyData;
    // The cloud is parameter 0, the unfiltered input, not any intermediate result.
    vtkPolyData* cloud = paramPdge(0).modelPolyData;
    // A null mesh or a null input cloud stops the run before the copy.
    if (!mesh || !cloud)
    {
        warnStep(StepId::triangulate, "it gave no model");
        return;
    }
    VTKUtil::copyPointDataByDistance(mesh, cloud);

    // Object finding runs on the triangulated mesh, and the face flip runs on its result.
    if (!step(findObject, StepId::findObject)
             .set(0, "InputPolyData", resultValue(triangulate))
             .run(doc) ||
        !step(faceFlip, StepId::faceFlip).set(0, "InputPolyData", resultValue(findObject)).run(doc))
        return;
    current = faceFlip;
    if (hasMarkerPoints(resultPdge(current)))
    {
        // Tolerance is max(2.5, 2.5 * voxel): voxel 0.5 gives 2.5, and voxel 4 gives 10.
        if (!step(markerMerge, StepId::markerMerge)
                 .set("InputPolyData", resultValue(current))
                 .set("Tolerance", std::max(2.5, 2.5 * voxel))
                 .run(doc))
            return;
        current = markerMerge;
    }
    TVDPolyDataGroupElement result = resultPdge(current);
    // The result is appended without a selection.
    result.modelSelection = nullptr;
    appendResult(result);
}

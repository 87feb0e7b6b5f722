#include "TAutoRefinementCompositeFilter.h"

#include "TVelaFindObjectAndCorrectNormalOrientationFilter.h"
#include "VTKUtil.h"

#include <vtkPolyData.h>

#include <algorithm>

namespace
{
const char* const outlierId = "TPclPointOutlierRemovalFilter";
const char* const quantizeId = "TVelaQuantizePolyDataPointsFilter";
const char* const normalsId = "TPointSetNormalEstimation";
const char* const triangulateId = "TFastTriangulationMRB09Filter";
const char* const faceFlipId = "TVelaFlipFaceNormalConsistentWithPointNormalFilter";
const char* const findObjectId = "TVelaFindObjectAndCorrectNormalOrientationFilter";
const char* const markerMergeId = "TVelaMarkerWeightedPointMergeFilter";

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
    outlierA = createLifeLongStep(outlierId);
    quantize = createLifeLongStep(quantizeId);
    outlierB = createLifeLongStep(outlierId);
    normals = createLifeLongStep(normalsId);
    triangulate = createLifeLongStep(triangulateId);
    faceFlip = createLifeLongStep(faceFlipId);
    findObject = createLifeLongStep(findObjectId);
    markerMerge = createLifeLongStep(markerMergeId);
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("VoxelSize", tr("VoxelSize"), tr("VoxelSize (desc)"), TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1000.0);
}

QStringList TAutoRefinementCompositeFilter::requiredStepIds() const
{
    // The find-object step is a composite of its own.
    return QStringList{outlierId,  quantizeId,   normalsId,    triangulateId,
                       faceFlipId, findObjectId, markerMergeId} +
           TVelaFindObjectAndCorrectNormalOrientationFilter::stepIds();
}

bool TAutoRefinementCompositeFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return checkDocumentAndSteps(doc) && readActiveModel(doc, true);
}

void TAutoRefinementCompositeFilter::executeFilter(TVelaDocument* doc)
{
    const double voxel = paramSet[1]->getParamValDouble();
    if (!step(outlierA, outlierId)
             .set(0, "InputPolyData", paramSet[0]->getParamVal())
             .set(1, "Neighbor Size ", 40)
             .set(2, "Standard Deviation Threshold ", 1.0)
             .run(doc))
        return;
    TVelaFilter* current = outlierA;
    if (voxel > smallestVoxelSize)
    {
        if (!step(quantize, quantizeId)
                 .set(0, "InputPolyData", resultValue(current))
                 .set(8, "QFactorX", voxel)
                 .set(9, "QFactorY", voxel)
                 .set(10, "QFactorZ", voxel)
                 .run(doc))
            return;
        current = quantize;
    }
    if (!step(outlierB, outlierId)
             .set(0, "InputPolyData", resultValue(current))
             .set(1, "Neighbor Size ", 200)
             .set(2, "Standard Deviation Threshold ", 1.0)
             .run(doc) ||
        !step(normals, normalsId)
             .set(0, "InputPolyData", resultValue(outlierB))
             .set(1, "Set the Mode to Estimate the Plane", 0)
             .set(2, "Insert Neighbor Points Number", 40)
             .run(doc) ||
        !step(triangulate, triangulateId)
             .set(0, "InputPolyData", resultValue(normals))
             .set(1, "SearchRadius", std::max(3.0, 3.0 * voxel))
             .set(7, "NormalConsistency", false)
             .run(doc))
        return;

    // The mesh takes the scan's per-point data ("ctw_indices" among them) from the
    // nearest input point, so that the find-object step can correct its normals.
    vtkPolyData* mesh = resultPdge(triangulate).modelPolyData;
    vtkPolyData* cloud = paramPdge(0).modelPolyData;
    if (!mesh || !cloud)
    {
        warnRun("the triangulation gave no model");
        return;
    }
    VTKUtil::copyPointDataByDistance(mesh, cloud);

    if (!step(findObject, findObjectId)
             .set(0, "InputPolyData", resultValue(triangulate))
             .run(doc) ||
        !step(faceFlip, faceFlipId).set(0, "InputPolyData", resultValue(findObject)).run(doc))
        return;
    current = faceFlip;
    if (hasMarkerPoints(resultPdge(current)))
    {
        if (!step(markerMerge, markerMergeId)
                 .set("InputPolyData", resultValue(current))
                 .set("Tolerance", std::max(2.5, 2.5 * voxel))
                 .run(doc))
            return;
        current = markerMerge;
    }
    TVDPolyDataGroupElement result = resultPdge(current);
    result.modelSelection = nullptr;
    appendResult(result);
}

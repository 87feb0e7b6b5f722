#ifndef WORKFLOWSTEPIDS_H
#define WORKFLOWSTEPIDS_H

// The class ids of every filter that a composite of this toolkit runs as a step:
// those of the shape and cloud toolkits and the composites nested in others.
namespace StepId
{
constexpr const char* append = "TAppendPolyDataFilter";
constexpr const char* bottomPlane = "TVelaTransformByBottomPlaneFilter";
constexpr const char* correct = "TVelaCorrectPointNormalOrientationFilter";
constexpr const char* faceFlip = "TVelaFlipFaceNormalConsistentWithPointNormalFilter";
constexpr const char* findObject = "TVelaFindObjectAndCorrectNormalOrientationFilter";
constexpr const char* finder = "TVelaMarkerFindPlaneFilter";
constexpr const char* floorPoints = "TCreateFloorPointsAndNormalFilter";
constexpr const char* icp = "TPclICPAlignmentFilter";
constexpr const char* markerMerge = "TVelaMarkerWeightedPointMergeFilter";
constexpr const char* normals = "TPointSetNormalEstimation";
constexpr const char* outlier = "TPclPointOutlierRemovalFilter";
constexpr const char* poisson = "TPclPoissionReconstructionFilter";
constexpr const char* procrustes = "TProcrustesAlignmentFilter";
constexpr const char* projection = "TProjectPointsToPlaneFilter";
constexpr const char* quantize = "TVelaQuantizePolyDataPointsFilter";
constexpr const char* triangulate = "TFastTriangulationMRB09Filter";
} // namespace StepId

#endif

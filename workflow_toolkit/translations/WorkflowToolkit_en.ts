<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TAlignmentCompositeFilter</name>
    <message>
        <source>AlignmentCompositeFilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align point clouds by a series of ICP filters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align PolyData by ICPs. (long)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PolyData to be aligned.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PolyData to be a target. This polydata doesn&apos;t move.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAlignmentVICPPairFilter</name>
    <message>
        <source>TAlignmentVICPPairFilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align point clouds based on VICPs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align point clouds based on VICPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PolyData to be aligned.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PolyData to be a target. This polydata doesn&apos;t move.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recursion Num</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recursion Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Both models should have points.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAutoRefinementCompositeFilter</name>
    <message>
        <source>AutoRefinementCompositeFilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-refine a point cloud by removing outliers and estimationg normals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-refine a point cloud by removing outliers and estimationg normals (long)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VoxelSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VoxelSize (desc)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TBasicVtkPolyDataProperty</name>
    <message>
        <source>Model Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows a basic information on the model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source># Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source># Vertices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source># Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source># Polys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source># Strips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagonal Length</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TInitialAlignmentCompositeFilter</name>
    <message>
        <source>InitialAlignmentCompositeFilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align PolyData by Procrustes and PCL ICP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align PolyData by Procrustes and PCL ICP.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source PolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PolyData to be aligned.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target PolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PolyData to be a target. This polydata doesn&apos;t move.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>StartFromCentroid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>StartFromCentroid - desc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transformation Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TransformationMode - desc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LeafSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MaximumIterations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MaxCorrespondenceDistance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RANSACOutlierRejectionThreshold</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPackingReconstuction</name>
    <message>
        <source>Packing Reconstruction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unify and estimate normals and reconstruction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unify and estimate normals and reconstruction - long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VoxelSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VoxelSize (desc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoothness (desc)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TReconstructPointsToMeshWithFloorFilter</name>
    <message>
        <source> ReconstructionMeshWithFloorFilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconstruction Mesh with Floor </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unify and quantize selected points and then estimate normals and reconstruct with floor - long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VoxelSize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VoxelSize (desc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoothness (desc)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVelaCreateFloorPointsSimplyFilter</name>
    <message>
        <source>CreateFloorPointsProjectedToXZ_Plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Floor Points Simply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project Input Points to XZ Plane and return projected voxelized points.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVelaFilter</name>
    <message>
        <source>No unlocked active model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some visible models have no selection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The active model has no marker.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The active model is not visible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too few or too many visible models.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVelaFindObjectAndCorrectNormalOrientationFilter</name>
    <message>
        <source>VelaFindObjectAndCorrectNormalOrientationFilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the largest mesh and Correct Normals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the largest mesh meaningful to the user heuristically and correct normals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input PolyData</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVelaMergeAndTransformByBottomPlaneFilter</name>
    <message>
        <source>VelaMergeAndTransformByBottomPlaneFilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge point clouds and transform it on the bottom plane.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge point clouds and transform it on the bottom plane. (long)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input PolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accuracy (desc)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVelaTransformByBottomPlaneFilter</name>
    <message>
        <source>VelaTransformByBottomPlaneFilter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Bottom and Transform Model on the Plane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find the bottom plane and transform the model on the plane.-long desc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InlierThreshold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify a threshold.A point is regarded as an inlier for the plane fitting if its distance is shorter than this parameter.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MinimumInlierPoints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify the minimum numbers of inliers for a plane.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FindMultiplePlanes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specify whether it finds multiple planes or not.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InlierShareRatio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InlierShareRatio - long desc</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWorkflowFilter</name>
    <message>
        <source>These filters are needed but no loaded toolkit offers them:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

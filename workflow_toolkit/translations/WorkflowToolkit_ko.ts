<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>TAlignmentCompositeFilter</name>
    <message>
        <source>AlignmentCompositeFilter</source>
        <translation>정렬 복합 필터</translation>
    </message>
    <message>
        <source>Align point clouds by a series of ICP filters</source>
        <translation>여러 ICP 필터를 차례로 적용하여 점군 정렬</translation>
    </message>
    <message>
        <source>Align PolyData by ICPs. (long)</source>
        <translation>ICP 기반 정렬을 차례로 실행하여 점군을 정렬합니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>PolyData to be aligned.</source>
        <translation>정렬할 폴리데이터입니다.</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>대상</translation>
    </message>
    <message>
        <source>PolyData to be a target. This polydata doesn&apos;t move.</source>
        <translation>기준이 되는 폴리데이터입니다. 이 폴리데이터는 움직이지 않습니다.</translation>
    </message>
</context>
<context>
    <name>TAlignmentVICPPairFilter</name>
    <message>
        <source>TAlignmentVICPPairFilter</source>
        <translation>VICP 쌍 정렬 필터</translation>
    </message>
    <message>
        <source>Align point clouds based on VICPs</source>
        <translation>VICP 방식으로 점군 정렬</translation>
    </message>
    <message>
        <source>Align point clouds based on VICPS</source>
        <translation>VICP 방식으로 점군을 정렬합니다</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>PolyData to be aligned.</source>
        <translation>정렬할 폴리데이터입니다.</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>대상</translation>
    </message>
    <message>
        <source>PolyData to be a target. This polydata doesn&apos;t move.</source>
        <translation>기준이 되는 폴리데이터입니다. 이 폴리데이터는 움직이지 않습니다.</translation>
    </message>
    <message>
        <source>Recursion Num</source>
        <translation>반복 횟수</translation>
    </message>
    <message>
        <source>Recursion Times</source>
        <translation>반복 횟수</translation>
    </message>
    <message>
        <source>Both models should have points.</source>
        <translation>두 모델 모두 점이 있어야 합니다.</translation>
    </message>
</context>
<context>
    <name>TAutoRefinementCompositeFilter</name>
    <message>
        <source>AutoRefinementCompositeFilter</source>
        <translation>자동 정제 복합 필터</translation>
    </message>
    <message>
        <source>Auto-refine a point cloud by removing outliers and estimationg normals</source>
        <translation>이상점 제거와 법선 추정으로 점군 자동 정제</translation>
    </message>
    <message>
        <source>Auto-refine a point cloud by removing outliers and estimationg normals (long)</source>
        <translation>이상점을 제거하고 점의 법선을 계산한 뒤 삼각화하여 점군을 자동으로 정제합니다</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>VoxelSize</source>
        <translation>복셀 크기</translation>
    </message>
    <message>
        <source>VoxelSize (desc)</source>
        <translation>복셀 크기(mm)입니다. 점군의 점들을 이 크기의 복셀마다 하나로 합칩니다. 스캐너의 정확도와 해상도 중 큰 값이 알맞으며, 0이면 합치지 않습니다.</translation>
    </message>
</context>
<context>
    <name>TBasicVtkPolyDataProperty</name>
    <message>
        <source>Model Info</source>
        <translation>모델 정보</translation>
    </message>
    <message>
        <source>Shows a basic information on the model.</source>
        <translation>모델의 기본 정보를 보여 줍니다.</translation>
    </message>
    <message>
        <source># Points</source>
        <translation># Points</translation>
    </message>
    <message>
        <source># Vertices</source>
        <translation># Vertices</translation>
    </message>
    <message>
        <source># Lines</source>
        <translation># Lines</translation>
    </message>
    <message>
        <source># Polys</source>
        <translation># Polys</translation>
    </message>
    <message>
        <source># Strips</source>
        <translation># Strips</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>메모리</translation>
    </message>
    <message>
        <source>Min X</source>
        <translation>Min X</translation>
    </message>
    <message>
        <source>Max X</source>
        <translation>Max X</translation>
    </message>
    <message>
        <source>Min Y</source>
        <translation>Min Y</translation>
    </message>
    <message>
        <source>Max Y</source>
        <translation>Max Y</translation>
    </message>
    <message>
        <source>Min Z</source>
        <translation>Min Z</translation>
    </message>
    <message>
        <source>Max Z</source>
        <translation>Max Z</translation>
    </message>
    <message>
        <source>Center X</source>
        <translation>Center X</translation>
    </message>
    <message>
        <source>Center Y</source>
        <translation>Center Y</translation>
    </message>
    <message>
        <source>Center Z</source>
        <translation>Center Z</translation>
    </message>
    <message>
        <source>Diagonal Length</source>
        <translation>대각선 길이</translation>
    </message>
</context>
<context>
    <name>TInitialAlignmentCompositeFilter</name>
    <message>
        <source>InitialAlignmentCompositeFilter</source>
        <translation>초기 정렬 복합 필터</translation>
    </message>
    <message>
        <source>Align PolyData by Procrustes and PCL ICP</source>
        <translation>Procrustes와 PCL ICP로 폴리데이터 정렬</translation>
    </message>
    <message>
        <source>Align PolyData by Procrustes and PCL ICP.</source>
        <translation>Procrustes와 PCL ICP로 폴리데이터를 정렬합니다.</translation>
    </message>
    <message>
        <source>Source PolyData</source>
        <translation>입력 데이터</translation>
    </message>
    <message>
        <source>PolyData to be aligned.</source>
        <translation>정렬할 폴리데이터입니다.</translation>
    </message>
    <message>
        <source>Target PolyData</source>
        <translation>기준 모델</translation>
    </message>
    <message>
        <source>PolyData to be a target. This polydata doesn&apos;t move.</source>
        <translation>기준이 되는 폴리데이터입니다. 이 폴리데이터는 움직이지 않습니다.</translation>
    </message>
    <message>
        <source>StartFromCentroid</source>
        <translation>무게중심에서 시작</translation>
    </message>
    <message>
        <source>StartFromCentroid - desc</source>
        <translation>무게중심을 맞춘 상태에서 시작합니다.</translation>
    </message>
    <message>
        <source>Transformation Mode</source>
        <translation>변환 방식</translation>
    </message>
    <message>
        <source>TransformationMode - desc</source>
        <translation>강체, 닮음 또는 아핀 변환을 고릅니다.</translation>
    </message>
    <message>
        <source>LeafSize</source>
        <translation>복셀 크기(mm)입니다. 이보다 가까운 점들은 하나로 합쳐집니다.</translation>
    </message>
    <message>
        <source>MaximumIterations</source>
        <translation>ICP 반복 횟수의 최댓값입니다.</translation>
    </message>
    <message>
        <source>MaxCorrespondenceDistance</source>
        <translation>두 점을 여전히 한 쌍으로 볼 수 있는 최대 거리입니다.</translation>
    </message>
    <message>
        <source>RANSACOutlierRejectionThreshold</source>
        <translation>이 거리보다 먼 점은 이상점으로 보고 오차 계산에서 뺍니다.</translation>
    </message>
</context>
<context>
    <name>TPackingReconstuction</name>
    <message>
        <source>Packing Reconstruction</source>
        <translation>패킹 재구성</translation>
    </message>
    <message>
        <source>unify and estimate normals and reconstruction</source>
        <translation>법선이 있는 일반 점군의 표면 재구성</translation>
    </message>
    <message>
        <source>unify and estimate normals and reconstruction - long</source>
        <translation>법선 벡터가 있는 일반 점군의 표면을 재구성합니다</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>VoxelSize</source>
        <translation>복셀 크기</translation>
    </message>
    <message>
        <source>VoxelSize (desc)</source>
        <translation>복셀 크기(mm)입니다. 점군의 점들을 이 크기의 복셀마다 하나로 합칩니다. 스캐너의 정확도와 해상도 중 큰 값이 알맞으며, 0이면 합치지 않습니다.</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>매끄러움</translation>
    </message>
    <message>
        <source>Smoothness (desc)</source>
        <translation>1이면 점에 가까운 날카로운 표면을, 값이 클수록 점에서 먼 더 매끄러운 표면을 만듭니다.</translation>
    </message>
</context>
<context>
    <name>TReconstructPointsToMeshWithFloorFilter</name>
    <message>
        <source> ReconstructionMeshWithFloorFilter</source>
        <translation> 바닥 포함 메쉬 재구성 필터</translation>
    </message>
    <message>
        <source>Reconstruction Mesh with Floor </source>
        <translation>바닥을 만들고 표면을 재구성합니다</translation>
    </message>
    <message>
        <source>unify and quantize selected points and then estimate normals and reconstruct with floor - long</source>
        <translation>바닥이 없는 점군에 바닥을 만들고 표면을 재구성합니다. 바닥을 나타내는 마커가 있어야 합니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>VoxelSize</source>
        <translation>복셀 크기</translation>
    </message>
    <message>
        <source>VoxelSize (desc)</source>
        <translation>복셀 크기(mm)입니다. 점군의 점들을 이 크기의 복셀마다 하나로 합칩니다. 스캐너의 정확도와 해상도 중 큰 값이 알맞으며, 0이면 합치지 않습니다.</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>매끄러움</translation>
    </message>
    <message>
        <source>Smoothness (desc)</source>
        <translation>1이면 점에 가까운 날카로운 표면을, 값이 클수록 점에서 먼 더 매끄러운 표면을 만듭니다.</translation>
    </message>
</context>
<context>
    <name>TVelaCreateFloorPointsSimplyFilter</name>
    <message>
        <source>CreateFloorPointsProjectedToXZ_Plane</source>
        <translation>XZ 평면에 투영한 바닥 점 만들기</translation>
    </message>
    <message>
        <source>Create Floor Points Simply</source>
        <translation>간단히 바닥 점 만들기</translation>
    </message>
    <message>
        <source>Project Input Points to XZ Plane and return projected voxelized points.</source>
        <translation>입력 점을 XZ 평면에 투영하고 복셀 단위로 합친 점을 돌려줍니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TVelaFilter</name>
    <message>
        <source>No unlocked active model.</source>
        <translation>잠금 해제된 활성 모델이 없습니다.</translation>
    </message>
    <message>
        <source>Some visible models have no selection.</source>
        <translation>보이는 모델 중 선택 영역이 없는 모델이 있습니다.</translation>
    </message>
    <message>
        <source>The active model has no marker.</source>
        <translation>활성 모델에 마커가 없습니다.</translation>
    </message>
    <message>
        <source>The active model is not visible.</source>
        <translation>활성 모델이 보이지 않습니다.</translation>
    </message>
    <message>
        <source>Too few or too many visible models.</source>
        <translation>보이는 모델이 너무 적거나 너무 많습니다.</translation>
    </message>
</context>
<context>
    <name>TVelaFindObjectAndCorrectNormalOrientationFilter</name>
    <message>
        <source>VelaFindObjectAndCorrectNormalOrientationFilter</source>
        <translation>물체 찾기 및 법선 방향 보정 필터</translation>
    </message>
    <message>
        <source>Select the largest mesh and Correct Normals</source>
        <translation>가장 큰 메쉬를 골라 법선 보정</translation>
    </message>
    <message>
        <source>Select the largest mesh meaningful to the user heuristically and correct normals</source>
        <translation>사용자에게 의미 있는 가장 큰 메쉬를 경험적으로 골라 법선을 보정합니다</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Input PolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TVelaMergeAndTransformByBottomPlaneFilter</name>
    <message>
        <source>VelaMergeAndTransformByBottomPlaneFilter</source>
        <translation>병합 후 바닥 평면 변환 필터</translation>
    </message>
    <message>
        <source>Merge point clouds and transform it on the bottom plane.</source>
        <translation>점군을 병합하고 바닥 평면 위로 변환합니다.</translation>
    </message>
    <message>
        <source>Merge point clouds and transform it on the bottom plane. (long)</source>
        <translation>보이는 점군을 하나로 병합하고 마커를 합친 뒤 바닥 평면 위로 변환합니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Input PolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>정확도</translation>
    </message>
    <message>
        <source>Accuracy (desc)</source>
        <translation>정확도(mm)입니다. 스캐너의 정확도를 입력합니다.</translation>
    </message>
</context>
<context>
    <name>TVelaTransformByBottomPlaneFilter</name>
    <message>
        <source>VelaTransformByBottomPlaneFilter</source>
        <translation>바닥 평면 변환 필터</translation>
    </message>
    <message>
        <source>Find Bottom and Transform Model on the Plane</source>
        <translation>바닥면을 찾아 모델을 평면 위로 변환</translation>
    </message>
    <message>
        <source>Find the bottom plane and transform the model on the plane.-long desc</source>
        <translation>마커로 바닥 평면을 찾고 모델을 그 평면 위에 세웁니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>InlierThreshold</source>
        <translation>인라이어 임계값</translation>
    </message>
    <message>
        <source>Specify a threshold.A point is regarded as an inlier for the plane fitting if its distance is shorter than this parameter.</source>
        <translation>임계값을 지정합니다. 평면까지의 거리가 이 값보다 짧은 점은 평면 맞춤의 인라이어로 봅니다.</translation>
    </message>
    <message>
        <source>MinimumInlierPoints</source>
        <translation>최소 인라이어 점 수</translation>
    </message>
    <message>
        <source>Specify the minimum numbers of inliers for a plane.</source>
        <translation>한 평면에 필요한 인라이어의 최소 개수를 지정합니다.</translation>
    </message>
    <message>
        <source>FindMultiplePlanes</source>
        <translation>여러 평면 찾기</translation>
    </message>
    <message>
        <source>Specify whether it finds multiple planes or not.</source>
        <translation>여러 평면을 찾을지 지정합니다.</translation>
    </message>
    <message>
        <source>InlierShareRatio</source>
        <translation>인라이어 공유 비율</translation>
    </message>
    <message>
        <source>InlierShareRatio - long desc</source>
        <translation>평면에 속하는 인라이어의 비율입니다.</translation>
    </message>
</context>
<context>
    <name>TWorkflowFilter</name>
    <message>
        <source>These filters are needed but no loaded toolkit offers them:</source>
        <translation>다음 필터가 필요하지만 불러온 툴킷 중 제공하는 것이 없습니다:</translation>
    </message>
</context>
</TS>

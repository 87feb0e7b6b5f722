<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>TVelaQuantizePolyDataPointsFilter</name>
    <message>
        <source>Vela PolyData Points Quantization Filter</source>
        <translation>Vela 폴리데이터 점 양자화 필터</translation>
    </message>
    <message>
        <source>Quantizes x,y,z coordinates of points by voxel-griding</source>
        <translation>복셀 격자로 점의 x,y,z 좌표를 양자화합니다</translation>
    </message>
    <message>
        <source>Quantizes x,y,z coordinates of points by calculating centroids within a voxel - long</source>
        <translation>복셀 안의 무게중심을 계산하여 점의 x,y,z 좌표를 양자화합니다 - 자세히</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>ToleranceIsAbsolute</source>
        <translation>절대 허용오차 사용</translation>
    </message>
    <message>
        <source>AbsoluteTolerance is used instead of Tolerance when adding points to locator (merging) if true.</source>
        <translation>참이면 로케이터에 점을 추가(병합)할 때 허용오차 대신 절대 허용오차를 사용합니다.</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>허용오차</translation>
    </message>
    <message>
        <source>Specify tolerance in terms of fraction of bounding box length.</source>
        <translation>허용오차를 경계 상자 길이에 대한 비율로 지정합니다.</translation>
    </message>
    <message>
        <source>AbsoluteTolerance</source>
        <translation>절대 허용오차</translation>
    </message>
    <message>
        <source>Specify tolerance in absolute terms.</source>
        <translation>허용오차를 절대값으로 지정합니다.</translation>
    </message>
    <message>
        <source>ConvertLinesToPoints</source>
        <translation>선을 점으로 변환</translation>
    </message>
    <message>
        <source>Turn on/off conversion of degenerate lines to points.</source>
        <translation>퇴화된 선을 점으로 변환하는 기능을 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>ConvertPolysToLines</source>
        <translation>다각형을 선으로 변환</translation>
    </message>
    <message>
        <source>Turn on/off conversion of degenerate polys to lines.</source>
        <translation>퇴화된 다각형을 선으로 변환하는 기능을 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>ConvertStripsToPolys</source>
        <translation>스트립을 다각형으로 변환</translation>
    </message>
    <message>
        <source>Turn on/off conversion of degenerate strips to polys.</source>
        <translation>퇴화된 스트립을 다각형으로 변환하는 기능을 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>PointMerging</source>
        <translation>점 병합</translation>
    </message>
    <message>
        <source>Controls whether point merging is performed.</source>
        <translation>점 병합을 수행할지 정합니다.</translation>
    </message>
    <message>
        <source>QFactorX</source>
        <translation>X축 양자화 크기</translation>
    </message>
    <message>
        <source>Specify quantization grain size about X-axis.</source>
        <translation>X축 방향의 양자화 격자 크기를 지정합니다.</translation>
    </message>
    <message>
        <source>QFactorY</source>
        <translation>Y축 양자화 크기</translation>
    </message>
    <message>
        <source>Specify quantization grain size about Y-axis.</source>
        <translation>Y축 방향의 양자화 격자 크기를 지정합니다.</translation>
    </message>
    <message>
        <source>QFactorZ</source>
        <translation>Z축 양자화 크기</translation>
    </message>
    <message>
        <source>Specify quantization grain size about Z-axis.</source>
        <translation>Z축 방향의 양자화 격자 크기를 지정합니다.</translation>
    </message>
</context>
<context>
    <name>TQuantizePolyDataPointsFilter</name>
    <message>
        <source>PolyData Points Quantization Filter</source>
        <translation>폴리데이터 점 양자화 필터</translation>
    </message>
    <message>
        <source>Quantizes x,y,z coordinates of points</source>
        <translation>점의 x,y,z 좌표를 양자화합니다</translation>
    </message>
    <message>
        <source>with the addition that it quantizes the point coordinates before inserting into the point list. </source>
        <translation>점 목록에 넣기 전에 점 좌표를 양자화하는 기능이 더해졌습니다. </translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>ToleranceIsAbsolute</source>
        <translation>절대 허용오차 사용</translation>
    </message>
    <message>
        <source>AbsoluteTolerance is used instead of Tolerance when adding points to locator (merging) if true.</source>
        <translation>참이면 로케이터에 점을 추가(병합)할 때 허용오차 대신 절대 허용오차를 사용합니다.</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>허용오차</translation>
    </message>
    <message>
        <source>Specify tolerance in terms of fraction of bounding box length.</source>
        <translation>허용오차를 경계 상자 길이에 대한 비율로 지정합니다.</translation>
    </message>
    <message>
        <source>AbsoluteTolerance</source>
        <translation>절대 허용오차</translation>
    </message>
    <message>
        <source>Specify tolerance in absolute terms.</source>
        <translation>허용오차를 절대값으로 지정합니다.</translation>
    </message>
    <message>
        <source>ConvertLinesToPoints</source>
        <translation>선을 점으로 변환</translation>
    </message>
    <message>
        <source>Turn on/off conversion of degenerate lines to points.</source>
        <translation>퇴화된 선을 점으로 변환하는 기능을 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>ConvertPolysToLines</source>
        <translation>다각형을 선으로 변환</translation>
    </message>
    <message>
        <source>Turn on/off conversion of degenerate polys to lines.</source>
        <translation>퇴화된 다각형을 선으로 변환하는 기능을 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>ConvertStripsToPolys</source>
        <translation>스트립을 다각형으로 변환</translation>
    </message>
    <message>
        <source>Turn on/off conversion of degenerate strips to polys.</source>
        <translation>퇴화된 스트립을 다각형으로 변환하는 기능을 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>PointMerging</source>
        <translation>점 병합</translation>
    </message>
    <message>
        <source>Controls whether point merging is performed.</source>
        <translation>점 병합을 수행할지 정합니다.</translation>
    </message>
    <message>
        <source>QFactor</source>
        <translation>양자화 크기</translation>
    </message>
    <message>
        <source>Specify quantization grain size.</source>
        <translation>양자화 격자 크기를 지정합니다.</translation>
    </message>
</context>
<context>
    <name>TOrloPairwiseICP</name>
    <message>
        <source>TOrloPairwiseICP</source>
        <translation>Orlo 쌍별 ICP</translation>
    </message>
    <message>
        <source>Pairwise ICP with graph optimization</source>
        <translation>그래프 최적화를 사용한 쌍별 ICP</translation>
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
        <source>PolyData to be a target. This polydata doesn't move.</source>
        <translation>대상이 되는 폴리데이터입니다. 이 폴리데이터는 움직이지 않습니다.</translation>
    </message>
    <message>
        <source>IterationLoop</source>
        <translation>반복 횟수</translation>
    </message>
    <message>
        <source>Sampling Density</source>
        <translation>샘플링 밀도</translation>
    </message>
    <message>
        <source>normal-space sampling</source>
        <translation>법선 공간 샘플링</translation>
    </message>
    <message>
        <source>edge threshold kind</source>
        <translation>거리 임계값 종류</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>상대</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>절대</translation>
    </message>
    <message>
        <source>culling percentage</source>
        <translation>제거 비율</translation>
    </message>
    <message>
        <source>edge threshold value</source>
        <translation>거리 임계값</translation>
    </message>
</context>
<context>
    <name>TCompleteICP</name>
    <message>
        <source>TOrlo</source>
        <translation>Orlo 전체 ICP</translation>
    </message>
    <message>
        <source>Global ICP with graph optimization</source>
        <translation>그래프 최적화를 사용한 전역 ICP</translation>
    </message>
    <message>
        <source>IterationLoop</source>
        <translation>반복 횟수</translation>
    </message>
    <message>
        <source>Sampling Density</source>
        <translation>샘플링 밀도</translation>
    </message>
    <message>
        <source>normal-space sampling</source>
        <translation>법선 공간 샘플링</translation>
    </message>
    <message>
        <source>edge threshold kind</source>
        <translation>거리 임계값 종류</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>상대</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>절대</translation>
    </message>
    <message>
        <source>culling percentage</source>
        <translation>제거 비율</translation>
    </message>
    <message>
        <source>edge threshold value</source>
        <translation>거리 임계값</translation>
    </message>
</context>
<context>
    <name>TExtractPointCloudFilter</name>
    <message>
        <source>ExtractPointCloudFilter</source>
        <translation>점군 추출 필터</translation>
    </message>
    <message>
        <source>Extract point cloud</source>
        <translation>점군 추출</translation>
    </message>
    <message>
        <source>Do Extract point cloud from a Mesh.</source>
        <translation>메시에서 점군을 추출합니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TAppendPolyDataFilter</name>
    <message>
        <source>AppendPolyDataFilter</source>
        <translation>폴리데이터 병합 필터</translation>
    </message>
    <message>
        <source>Merge Visible Polygonal Models</source>
        <translation>보이는 폴리곤 모델 병합</translation>
    </message>
    <message>
        <source>Appends one or more polygonal datasets into a single polygonal dataset.</source>
        <translation>하나 이상의 폴리곤 데이터셋을 하나의 폴리곤 데이터셋으로 합칩니다.</translation>
    </message>
    <message>
        <source>PolyDataList</source>
        <translation>폴리데이터 목록</translation>
    </message>
    <message>
        <source>merged</source>
        <translation>병합됨</translation>
    </message>
</context>
<context>
    <name>TPointNormalFlip</name>
    <message>
        <source>Flip Point Normals Filter</source>
        <translation>점 법선 뒤집기 필터</translation>
    </message>
    <message>
        <source>Flip Point Normals</source>
        <translation>점 법선 뒤집기</translation>
    </message>
    <message>
        <source>Do Flip Point Normals.</source>
        <translation>점 법선을 뒤집습니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TPointNormalOrientation</name>
    <message>
        <source>Consistent Point Normal Orientation Filter</source>
        <translation>점 법선 방향 일관화 필터</translation>
    </message>
    <message>
        <source>Consistent Point Normal Orientation</source>
        <translation>점 법선 방향 일관화</translation>
    </message>
    <message>
        <source>Do Consistent Point Normal Orientation.</source>
        <translation>점 법선의 방향을 일관되게 맞춥니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Neighbor Points Num</source>
        <translation>이웃 점 수</translation>
    </message>
    <message>
        <source>Neighbor Points Num.</source>
        <translation>이웃 점의 수.</translation>
    </message>
    <message>
        <source>Active polygonal mesh has no normals for points. Calculate point normals first.</source>
        <translation>활성 폴리곤 메시에 점 법선이 없습니다. 먼저 점 법선을 계산하십시오.</translation>
    </message>
</context>
<context>
    <name>TSampleFilter</name>
    <message>
        <source>Parameter Setting Sample Filter</source>
        <translation>매개변수 설정 예제 필터</translation>
    </message>
    <message>
        <source>Show Various Parameter Options</source>
        <translation>여러 가지 매개변수 옵션 보기</translation>
    </message>
    <message>
        <source>Show various parameter setting options.

We know all. to give crisp (rendered) surface definition.</source>
        <translation>여러 가지 매개변수 설정 옵션을 보여 줍니다.

또렷한 (렌더링된) 표면 정의를 위해 모두 알고 있습니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>ComputePointNormals</source>
        <translation>점 법선 계산</translation>
    </message>
    <message>
        <source>Turn on/off the computation of point normals.</source>
        <translation>점 법선 계산을 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>ComputeCellNormals</source>
        <translation>셀 법선 계산</translation>
    </message>
    <message>
        <source>Turn on/off the computation of cell normals.</source>
        <translation>셀 법선 계산을 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>Splitting</source>
        <translation>분할</translation>
    </message>
    <message>
        <source>Turn on/off the splitting of sharp edges.</source>
        <translation>날카로운 모서리의 분할을 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>FeatureAngle</source>
        <translation>특징 각도</translation>
    </message>
    <message>
        <source>If the difference in angle across neighboring polygons is greater than this value, the shared edge is considered &quot;sharp&quot;.</source>
        <translation>이웃한 폴리곤 사이의 각도 차이가 이 값보다 크면 공유 모서리를 &quot;날카롭다&quot;고 봅니다.</translation>
    </message>
    <message>
        <source>Consistency</source>
        <translation>일관성</translation>
    </message>
    <message>
        <source>Turn on/off the enforcement of consistent polygon ordering.</source>
        <translation>폴리곤 순서의 일관성 강제를 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>AutoOrientNormals</source>
        <translation>법선 자동 방향 설정</translation>
    </message>
    <message>
        <source>This assumes a completely closed surface (i.e. no boundary edges) and no non-manifold edges. If these constraints do not hold, all bets are off.</source>
        <translation>완전히 닫힌 표면(경계 모서리 없음)과 비다양체 모서리가 없음을 가정합니다. 이 조건이 맞지 않으면 결과를 보장할 수 없습니다.</translation>
    </message>
    <message>
        <source>Value 1</source>
        <translation>값 1</translation>
    </message>
    <message>
        <source>Value 2</source>
        <translation>값 2</translation>
    </message>
    <message>
        <source>Value 3</source>
        <translation>값 3</translation>
    </message>
    <message>
        <source>Value 4</source>
        <translation>값 4</translation>
    </message>
    <message>
        <source>YELLOW</source>
        <translation>노랑</translation>
    </message>
    <message>
        <source>BLACK</source>
        <translation>검정</translation>
    </message>
    <message>
        <source>WHITE</source>
        <translation>흰색</translation>
    </message>
</context>
<context>
    <name>TVtkHoleFillingFilter</name>
    <message>
        <source>Mesh Hole Filling Filter</source>
        <translation>메시 구멍 메우기 필터</translation>
    </message>
    <message>
        <source>Hole Filling</source>
        <translation>구멍 메우기</translation>
    </message>
    <message>
        <source>Hole Filling using VTK.</source>
        <translation>VTK로 구멍을 메웁니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Set Hole Size</source>
        <translation>구멍 크기 설정</translation>
    </message>
    <message>
        <source>Specify the maximum hole size to fill.</source>
        <translation>메울 구멍의 최대 크기를 지정합니다.</translation>
    </message>
</context>
<context>
    <name>TRenderNonManifoldFaceFilter</name>
    <message>
        <source>Render NonManifold Face Filter</source>
        <translation>비다양체 면 표시 필터</translation>
    </message>
    <message>
        <source>Render NonManifold Face</source>
        <translation>비다양체 면 표시</translation>
    </message>
    <message>
        <source>To Render non-manifold faces.</source>
        <translation>비다양체 면을 표시합니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TVelaFlipFaceNormalConsistentWithPointNormalFilter</name>
    <message>
        <source>VelaFlipFaceNormalConsistentWithPointNormalFilter</source>
        <translation>점 법선에 맞춘 면 법선 뒤집기 필터</translation>
    </message>
    <message>
        <source>Flip Face Normal with Point Normal</source>
        <translation>점 법선에 맞춰 면 법선 뒤집기</translation>
    </message>
    <message>
        <source>Flip Face Normal with Point Noraml</source>
        <translation>점 법선에 맞춰 면 법선을 뒤집습니다</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TVelaFlipNormals</name>
    <message>
        <source>Flip Normals Filter</source>
        <translation>법선 뒤집기 필터</translation>
    </message>
    <message>
        <source>Flip Normals</source>
        <translation>법선 뒤집기</translation>
    </message>
    <message>
        <source>Do Flip Point Normals and Face Normals.</source>
        <translation>점 법선과 면 법선을 뒤집습니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TVelaFindPlaneFilter</name>
    <message>
        <source>FindPlaneFilter</source>
        <translation>평면 찾기 필터</translation>
    </message>
    <message>
        <source>Find a best-fit plane</source>
        <translation>가장 잘 맞는 평면 찾기</translation>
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
        <translation>임계값을 지정합니다. 평면까지의 거리가 이 값보다 짧은 점은 평면 맞춤의 인라이어로 간주됩니다.</translation>
    </message>
    <message>
        <source>MinimumInlierPoints</source>
        <translation>최소 인라이어 점 수</translation>
    </message>
    <message>
        <source>Specify the minimum numbers of inliers for a plane.</source>
        <translation>평면 하나에 필요한 인라이어의 최소 개수를 지정합니다.</translation>
    </message>
    <message>
        <source>FindMultiplePlanes</source>
        <translation>여러 평면 찾기</translation>
    </message>
    <message>
        <source>Specify whether it finds multiple planes or not.</source>
        <translation>여러 개의 평면을 찾을지 여부를 지정합니다.</translation>
    </message>
    <message>
        <source>InlierShareRatio</source>
        <translation>인라이어 공유 비율</translation>
    </message>
    <message>
        <source>InlierShareRatio - long desc</source>
        <translation>인라이어 공유 비율 - 자세한 설명</translation>
    </message>
</context>
<context>
    <name>TVelaMarkerFindPlaneFilter</name>
    <message>
        <source>FindPlaneFilter</source>
        <translation>평면 찾기 필터</translation>
    </message>
    <message>
        <source>Find a best-fit plane for markers</source>
        <translation>마커에 가장 잘 맞는 평면 찾기</translation>
    </message>
    <message>
        <source>Input PolyData</source>
        <translation>입력 폴리데이터</translation>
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
        <translation>임계값을 지정합니다. 평면까지의 거리가 이 값보다 짧은 점은 평면 맞춤의 인라이어로 간주됩니다.</translation>
    </message>
    <message>
        <source>MinimumInlierPoints</source>
        <translation>최소 인라이어 점 수</translation>
    </message>
    <message>
        <source>Specify the minimum numbers of inliers for a plane.</source>
        <translation>평면 하나에 필요한 인라이어의 최소 개수를 지정합니다.</translation>
    </message>
    <message>
        <source>FindMultiplePlanes</source>
        <translation>여러 평면 찾기</translation>
    </message>
    <message>
        <source>Specify whether it finds multiple planes or not.</source>
        <translation>여러 개의 평면을 찾을지 여부를 지정합니다.</translation>
    </message>
    <message>
        <source>InlierShareRatio</source>
        <translation>인라이어 공유 비율</translation>
    </message>
    <message>
        <source>InlierShareRatio - long desc</source>
        <translation>인라이어 공유 비율 - 자세한 설명</translation>
    </message>
</context>
<context>
    <name>TVelaWeightedPointMergeFilter</name>
    <message>
        <source>VelaWeightedPointMergeFilter</source>
        <translation>가중 점 병합 필터</translation>
    </message>
    <message>
        <source>Merge points within specific radius</source>
        <translation>지정한 반경 안의 점 병합</translation>
    </message>
    <message>
        <source>Merge points within specific radius into their centroid</source>
        <translation>지정한 반경 안의 점들을 무게중심으로 병합합니다</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>허용오차</translation>
    </message>
    <message>
        <source>Specify absolute tolerance for performing geometric operations.</source>
        <translation>기하 연산에 쓰는 절대 허용오차를 지정합니다.</translation>
    </message>
</context>
<context>
    <name>TVelaMarkerWeightedPointMergeFilter</name>
    <message>
        <source>VelaMarkerWeightedPointMergeFilter</source>
        <translation>마커 가중 점 병합 필터</translation>
    </message>
    <message>
        <source>Merge points within specific radius for marker models</source>
        <translation>마커 모델에서 지정한 반경 안의 점 병합</translation>
    </message>
    <message>
        <source>Merge points within specific radius into their centroid for marker models</source>
        <translation>마커 모델에서 지정한 반경 안의 점들을 무게중심으로 병합합니다</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>허용오차</translation>
    </message>
    <message>
        <source>Specify absolute tolerance for performing geometric operations.</source>
        <translation>기하 연산에 쓰는 절대 허용오차를 지정합니다.</translation>
    </message>
</context>
<context>
    <name>TProjectPointsToPlaneFilter</name>
    <message>
        <source>ProjectPointsToXZPlane</source>
        <translation>점을 XZ 평면에 투영</translation>
    </message>
    <message>
        <source>Project Points to XZ Plane Filter</source>
        <translation>점을 XZ 평면에 투영하는 필터</translation>
    </message>
    <message>
        <source>Project Points to XZ Plane.
</source>
        <translation>점을 XZ 평면에 투영합니다.
</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Select The Specific Plane To Project.</source>
        <translation>투영할 평면을 선택하십시오.</translation>
    </message>
    <message>
        <source>XY Plane</source>
        <translation>XY 평면</translation>
    </message>
    <message>
        <source>XZ Plane</source>
        <translation>XZ 평면</translation>
    </message>
    <message>
        <source>YZ Plane</source>
        <translation>YZ 평면</translation>
    </message>
</context>
<context>
    <name>TVelaCorrectPointNormalOrientationFilter</name>
    <message>
        <source>VelaCorrectPointNormalOrientationFilter</source>
        <translation>점 법선 방향 보정 필터</translation>
    </message>
    <message>
        <source>Correct Point Normal Orientation</source>
        <translation>점 법선 방향 보정</translation>
    </message>
    <message>
        <source>Correct Point Normal Orientations considering the sensor origin (long)</source>
        <translation>센서 원점을 고려하여 점 법선 방향을 보정합니다 (자세히)</translation>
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
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>TCreateFloorPointsAndNormalFilter</name>
    <message>
        <source> CreateFloorPointsAndNormalFilter</source>
        <translation> 바닥 점 및 법선 생성 필터</translation>
    </message>
    <message>
        <source>Create Floor Points And Normal </source>
        <translation>바닥 점 및 법선 생성 </translation>
    </message>
    <message>
        <source>create floor points and Estimate the points Normals - long</source>
        <translation>바닥 점을 만들고 점의 법선을 추정합니다 - 자세히</translation>
    </message>
    <message>
        <source>FloorNormalX</source>
        <translation>바닥 법선 X</translation>
    </message>
    <message>
        <source>Specify Floor plane Normal vector X .</source>
        <translation>바닥 평면 법선 벡터의 X 성분을 지정합니다 .</translation>
    </message>
    <message>
        <source>FloorNormalY</source>
        <translation>바닥 법선 Y</translation>
    </message>
    <message>
        <source>Specify Floor plane Normal vector Y.</source>
        <translation>바닥 평면 법선 벡터의 Y 성분을 지정합니다.</translation>
    </message>
    <message>
        <source>FloorNormalZ</source>
        <translation>바닥 법선 Z</translation>
    </message>
    <message>
        <source>Specify Floor plane Normal vector Z.</source>
        <translation>바닥 평면 법선 벡터의 Z 성분을 지정합니다.</translation>
    </message>
    <message>
        <source>FloorOriginX</source>
        <translation>바닥 원점 X</translation>
    </message>
    <message>
        <source>Specify Floor plane Origin Point X.</source>
        <translation>바닥 평면 원점의 X 좌표를 지정합니다.</translation>
    </message>
    <message>
        <source>FloorOriginY</source>
        <translation>바닥 원점 Y</translation>
    </message>
    <message>
        <source>Specify Floor plane Origin Point Y.</source>
        <translation>바닥 평면 원점의 Y 좌표를 지정합니다.</translation>
    </message>
    <message>
        <source>FloorOriginZ</source>
        <translation>바닥 원점 Z</translation>
    </message>
    <message>
        <source>Specify Floor plane Origin Point Z.</source>
        <translation>바닥 평면 원점의 Z 좌표를 지정합니다.</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>해상도</translation>
    </message>
    <message>
        <source>Specify Resolution of Axis.</source>
        <translation>축의 해상도를 지정합니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Active polygonal mesh has no normals for points. Calculate point normals first.</source>
        <translation>활성 폴리곤 메시에 점 법선이 없습니다. 먼저 점 법선을 계산하십시오.</translation>
    </message>
</context>
<context>
    <name>TFastTriangulationMRB09Filter</name>
    <message>
        <source>FastTriangulationMRB09Filter</source>
        <translation>빠른 삼각분할 MRB09 필터</translation>
    </message>
    <message>
        <source>Fast triangulation</source>
        <translation>빠른 삼각분할</translation>
    </message>
    <message>
        <source>Run a greedy surface triangulation algorithm on a PointCloud with normals, to obtain a triangle mesh based on projections of the local neighborhoods.

</source>
        <translation>법선이 있는 점군에 탐욕적 표면 삼각분할 알고리즘을 실행하여, 국소 이웃의 투영을 바탕으로 삼각형 메시를 얻습니다.

</translation>
    </message>
    <message>
        <source>SearchRadius</source>
        <translation>탐색 반경</translation>
    </message>
    <message>
        <source>Maximum edge length for every triangle.

This has to be set by the user such that to allow for the biggest triangles that should be possible.</source>
        <translation>모든 삼각형의 최대 모서리 길이입니다.

만들어질 수 있어야 하는 가장 큰 삼각형을 허용하도록 사용자가 설정해야 합니다.</translation>
    </message>
    <message>
        <source>Mu</source>
        <translation>뮤(Mu)</translation>
    </message>
    <message>
        <source>Maximum acceptable distance for a point to be considered</source>
        <translation>점을 고려하기 위한 최대 허용 거리</translation>
    </message>
    <message>
        <source>MaximumNearestNeighbors</source>
        <translation>최대 최근접 이웃 수</translation>
    </message>
    <message>
        <source>Number of Neighbors. How many neighbors are searched for?</source>
        <translation>이웃의 수. 몇 개의 이웃을 탐색합니까?</translation>
    </message>
    <message>
        <source>MaximumSurfaceAngle</source>
        <translation>최대 표면 각도</translation>
    </message>
    <message>
        <source>MinimumAngle</source>
        <translation>최소 각도</translation>
    </message>
    <message>
        <source>Minimum angle in each triangle. This is not guaranteed.</source>
        <translation>각 삼각형의 최소 각도입니다. 보장되지 않습니다.</translation>
    </message>
    <message>
        <source>MaximumAngle</source>
        <translation>최대 각도</translation>
    </message>
    <message>
        <source>Maximum angle in each triangle. This is guaranteed.</source>
        <translation>각 삼각형의 최대 각도입니다. 보장됩니다.</translation>
    </message>
    <message>
        <source>NormalConsistency</source>
        <translation>법선 일관성</translation>
    </message>
    <message>
        <source>Are they consistently oriented normals?</source>
        <translation>법선의 방향이 일관되게 정렬되어 있습니까?</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Active polygonal mesh has no normals for points. Calculate point normals first.</source>
        <translation>활성 폴리곤 메시에 점 법선이 없습니다. 먼저 점 법선을 계산하십시오.</translation>
    </message>
</context>
<context>
    <name>TMeshFindHoleFilter</name>
    <message>
        <source>Find Hole Filter</source>
        <translation>구멍 찾기 필터</translation>
    </message>
    <message>
        <source>Find holes and Filtering the holes</source>
        <translation>구멍을 찾고 구멍을 걸러냅니다</translation>
    </message>
    <message>
        <source>Find holes and Filtering the holes using threshold</source>
        <translation>임계값을 사용하여 구멍을 찾고 구멍을 걸러냅니다</translation>
    </message>
    <message>
        <source>Ref PolyData</source>
        <translation>기준 폴리데이터</translation>
    </message>
    <message>
        <source>Points in Polydata is Reference.</source>
        <translation>폴리데이터의 점이 기준이 됩니다.</translation>
    </message>
    <message>
        <source>Min Points Number in Hole</source>
        <translation>구멍 안의 최소 점 개수</translation>
    </message>
    <message>
        <source>This determine whether a cell is hole or not.</source>
        <translation>셀이 구멍인지 아닌지를 결정합니다.</translation>
    </message>
    <message>
        <source>Extract the groups in specific order</source>
        <translation>지정한 순서까지의 그룹 추출</translation>
    </message>
    <message>
        <source>This determine whether cell groups are in specific order.</source>
        <translation>셀 그룹이 지정한 순서 안에 드는지를 결정합니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TPcdReader</name>
    <message>
        <source>Point Cloud Library File</source>
        <translation>Point Cloud Library 파일</translation>
    </message>
</context>
<context>
    <name>TPcdWriter</name>
    <message>
        <source>Point Cloud Library File</source>
        <translation>Point Cloud Library 파일</translation>
    </message>
    <message>
        <source>There is no active model.</source>
        <translation>활성 모델이 없습니다.</translation>
    </message>
    <message>
        <source>The active model should be visible.</source>
        <translation>활성 모델이 보이는 상태여야 합니다.</translation>
    </message>
</context>
<context>
    <name>TPclICPAlignmentFilter</name>
    <message>
        <source>PclICPAlignmentFilter</source>
        <translation>PCL ICP 정렬 필터</translation>
    </message>
    <message>
        <source>Align PolyData by PCL ICP</source>
        <translation>PCL ICP로 폴리데이터 정렬</translation>
    </message>
    <message>
        <source>Do Align PolyData by PCL ICP</source>
        <translation>PCL ICP로 폴리데이터를 정렬합니다</translation>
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
        <translation>대상이 될 폴리데이터입니다. 이 폴리데이터는 움직이지 않습니다.</translation>
    </message>
    <message>
        <source>LeafSize</source>
        <translation>리프 크기</translation>
    </message>
    <message>
        <source>LeafSize (desc)</source>
        <translation>ICP 전에 점을 솎아내는 복셀 격자의 크기입니다.</translation>
    </message>
    <message>
        <source>MaximumIterations</source>
        <translation>최대 반복 횟수</translation>
    </message>
    <message>
        <source>MaximumIterations (desc)</source>
        <translation>ICP의 최대 반복 횟수입니다.</translation>
    </message>
    <message>
        <source>MaxCorrespondenceDistance</source>
        <translation>최대 대응 거리</translation>
    </message>
    <message>
        <source>MaxCorrespondenceDistance (desc)</source>
        <translation>대응점 쌍으로 인정하는 최대 거리입니다.</translation>
    </message>
    <message>
        <source>MaximumSamples</source>
        <translation>최대 표본 수</translation>
    </message>
    <message>
        <source>MaximumSamples (desc)</source>
        <translation>대응점 쌍에서 뽑는 최대 표본 수입니다.</translation>
    </message>
</context>
<context>
    <name>TPclIterativeClosestPointWithNormals</name>
    <message>
        <source>PclIterativeClosestPointWithNormals</source>
        <translation>법선을 쓰는 PCL 반복 최근접점 필터</translation>
    </message>
    <message>
        <source>Align PolyData by PCL ICP with normals</source>
        <translation>법선을 쓰는 PCL ICP로 폴리데이터 정렬</translation>
    </message>
    <message>
        <source>Do Align PolyData by PCL ICP with normals</source>
        <translation>법선을 쓰는 PCL ICP로 폴리데이터를 정렬합니다</translation>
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
        <translation>대상이 될 폴리데이터입니다. 이 폴리데이터는 움직이지 않습니다.</translation>
    </message>
    <message>
        <source>CorrespondenceEstimationMethod</source>
        <translation>대응점 추정 방법</translation>
    </message>
    <message>
        <source>CorrespondenceEstimationMethod (desc)</source>
        <translation>대응점을 추정하는 방법입니다.</translation>
    </message>
    <message>
        <source>CorrespondenceEstimationThreshold</source>
        <translation>대응점 추정 임계값</translation>
    </message>
    <message>
        <source>CorrespondenceEstimationThreshold (desc)</source>
        <translation>대응점으로 인정하는 최대 거리입니다.</translation>
    </message>
    <message>
        <source>CorrespondenceRejectionMethod</source>
        <translation>대응점 제거 방법</translation>
    </message>
    <message>
        <source>CorrespondenceRejectionMethod (desc)</source>
        <translation>잘못된 대응점을 제거하는 방법입니다.</translation>
    </message>
    <message>
        <source>CorrespondenceRejectionThreshold</source>
        <translation>대응점 제거 임계값</translation>
    </message>
    <message>
        <source>CorrespondenceRejectionThreshold (desc)</source>
        <translation>대응점 제거 방법의 임계값입니다 (표면 법선은 코사인, -1 … 1).</translation>
    </message>
    <message>
        <source>MaximumIterations</source>
        <translation>최대 반복 횟수</translation>
    </message>
</context>
<context>
    <name>TPclMultiRegistration</name>
    <message>
        <source>PclMultiRegistration</source>
        <translation>PCL 다중 정합</translation>
    </message>
    <message>
        <source>Multi-registration</source>
        <translation>다중 정합</translation>
    </message>
    <message>
        <source>Registration of multi-view data using PCL ICP</source>
        <translation>PCL ICP를 사용한 다시점 데이터 정합</translation>
    </message>
    <message>
        <source>LeafSize</source>
        <translation>리프 크기</translation>
    </message>
    <message>
        <source>LeafSize (desc)</source>
        <translation>ICP 전에 점을 솎아내는 복셀 격자의 크기입니다.</translation>
    </message>
    <message>
        <source>MaximumIterations</source>
        <translation>최대 반복 횟수</translation>
    </message>
    <message>
        <source>MaximumIterations (desc)</source>
        <translation>ICP의 최대 반복 횟수입니다.</translation>
    </message>
    <message>
        <source>MaxCorrespondenceDistance</source>
        <translation>최대 대응 거리</translation>
    </message>
    <message>
        <source>MaxCorrespondenceDistance (desc)</source>
        <translation>대응점 쌍으로 인정하는 최대 거리입니다.</translation>
    </message>
    <message>
        <source>MaximumSamples</source>
        <translation>최대 표본 수</translation>
    </message>
    <message>
        <source>MaximumSamples (desc)</source>
        <translation>대응점 쌍에서 뽑는 최대 표본 수입니다.</translation>
    </message>
</context>
<context>
    <name>TPclPointOutlierRemovalFilter</name>
    <message>
        <source>Point Outlier Removal Filter</source>
        <translation>이상점 제거 필터</translation>
    </message>
    <message>
        <source>Point Outlier Removal</source>
        <translation>이상점 제거</translation>
    </message>
    <message>
        <source>Point Outlier Removal by auto.</source>
        <translation>이상점을 자동으로 제거합니다.</translation>
    </message>
    <message>
        <source>Set Neighbor Size</source>
        <translation>이웃 크기 설정</translation>
    </message>
    <message>
        <source>Specify Neighbor Size.</source>
        <translation>이웃의 크기를 지정합니다.</translation>
    </message>
    <message>
        <source>Set Standard Deviation Threshold</source>
        <translation>표준편차 임계값 설정</translation>
    </message>
    <message>
        <source>Standard Deviation Threshold for outliers.</source>
        <translation>이상점을 가르는 표준편차 임계값입니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TPclPoissionReconstructionFilter</name>
    <message>
        <source>Poisson Reconstruction using PCL Filter</source>
        <translation>PCL 푸아송 재구성 필터</translation>
    </message>
    <message>
        <source>Poisson Reconstruction using PCL</source>
        <translation>PCL 푸아송 재구성</translation>
    </message>
    <message>
        <source>Do Poisson Reconstruction using PCL.</source>
        <translation>PCL로 푸아송 재구성을 합니다.</translation>
    </message>
    <message>
        <source>Tree Depth</source>
        <translation>트리 깊이</translation>
    </message>
    <message>
        <source>Tree Depth.</source>
        <translation>트리 깊이입니다.</translation>
    </message>
    <message>
        <source>Solver Divide</source>
        <translation>솔버 분할</translation>
    </message>
    <message>
        <source>Solver Divide.</source>
        <translation>솔버 분할 깊이입니다.</translation>
    </message>
    <message>
        <source>Iso Divide</source>
        <translation>등위면 분할</translation>
    </message>
    <message>
        <source>Iso Divide.</source>
        <translation>등위면 분할 깊이입니다.</translation>
    </message>
    <message>
        <source>Point Weight</source>
        <translation>점 가중치</translation>
    </message>
    <message>
        <source>Point Weight.</source>
        <translation>점 가중치입니다.</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>배율</translation>
    </message>
    <message>
        <source>Scale.</source>
        <translation>배율입니다.</translation>
    </message>
    <message>
        <source>Sample Per Node</source>
        <translation>노드당 표본 수</translation>
    </message>
    <message>
        <source>Sample Per Node.</source>
        <translation>노드당 표본 수입니다.</translation>
    </message>
    <message>
        <source>Set Manifold</source>
        <translation>매니폴드 설정</translation>
    </message>
    <message>
        <source>Turn on/off Manifold.</source>
        <translation>매니폴드를 켜거나 끕니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
    <message>
        <source>Active polygonal mesh has no normals for points. Calculate point normals first.</source>
        <translation>활성 폴리곤 메시에 점 법선이 없습니다. 먼저 점 법선을 계산하십시오.</translation>
    </message>
</context>
<context>
    <name>TPointSetNormalEstimation</name>
    <message>
        <source>Estimate Point Normals Filter</source>
        <translation>점 법선 추정 필터</translation>
    </message>
    <message>
        <source>Estimate Point Normals</source>
        <translation>점 법선 추정</translation>
    </message>
    <message>
        <source>Estimate Point Normals ( Consistent Normal Orientation)</source>
        <translation>점 법선 추정 ( 일관된 법선 방향)</translation>
    </message>
    <message>
        <source>Set the Mode to Estimate the Plane</source>
        <translation>평면 추정 방식 설정</translation>
    </message>
    <message>
        <source>To Estimate the plane, Set the Mode FIXED_NUMBER(0) or RADIUS(1).</source>
        <translation>평면을 추정하려면 방식을 FIXED_NUMBER(0) 또는 RADIUS(1)로 설정합니다.</translation>
    </message>
    <message>
        <source>Insert Neighbor Points Number</source>
        <translation>이웃 점 개수 입력</translation>
    </message>
    <message>
        <source>The Number of neighbors to use to estimate the plane if the mode is FIXED_NUMBER.</source>
        <translation>방식이 FIXED_NUMBER일 때 평면 추정에 쓰는 이웃의 수입니다.</translation>
    </message>
    <message>
        <source>Insert Radius</source>
        <translation>반경 입력</translation>
    </message>
    <message>
        <source>The Radius to use to find neighbors to estimate the plane if the mode is RADIUS.</source>
        <translation>방식이 RADIUS일 때 평면 추정용 이웃을 찾는 반경입니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TRenderNonPointsFaceFilter</name>
    <message>
        <source>Render NonPoints Face Filter</source>
        <translation>점 없는 면 표시 필터</translation>
    </message>
    <message>
        <source>Render NonPoints Face</source>
        <translation>점 없는 면 표시</translation>
    </message>
    <message>
        <source>To Render non-NonPoints faces.</source>
        <translation>점이 없는 면을 표시합니다.</translation>
    </message>
    <message>
        <source>Reference Point PolyData</source>
        <translation>기준 점 폴리데이터</translation>
    </message>
    <message>
        <source>Points in Polydata is Reference.</source>
        <translation>폴리데이터의 점이 기준이 됩니다.</translation>
    </message>
    <message>
        <source>Min Points Number in Hole</source>
        <translation>구멍 안의 최소 점 개수</translation>
    </message>
    <message>
        <source>This determine whether a cell is hole or not.</source>
        <translation>셀이 구멍인지 아닌지를 결정합니다.</translation>
    </message>
    <message>
        <source>InputPolyData</source>
        <translation>입력 폴리데이터</translation>
    </message>
</context>
<context>
    <name>TpclICPandMerge</name>
    <message>
        <source>pclICPandMerge</source>
        <translation>PCL ICP 및 병합</translation>
    </message>
    <message>
        <source>pcl ICP and Merge</source>
        <translation>PCL ICP 후 병합</translation>
    </message>
    <message>
        <source>Align two polyData using pcl ICP and then merge</source>
        <translation>PCL ICP로 두 폴리데이터를 정렬한 뒤 병합합니다</translation>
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
        <translation>대상이 될 폴리데이터입니다. 이 폴리데이터는 움직이지 않습니다.</translation>
    </message>
    <message>
        <source>LeafSize</source>
        <translation>리프 크기</translation>
    </message>
    <message>
        <source>LeafSize (desc)</source>
        <translation>ICP 전에 점을 솎아내는 복셀 격자의 크기입니다.</translation>
    </message>
    <message>
        <source>MaximumIterations</source>
        <translation>최대 반복 횟수</translation>
    </message>
    <message>
        <source>MaximumIterations (desc)</source>
        <translation>ICP의 최대 반복 횟수입니다.</translation>
    </message>
    <message>
        <source>MaxCorrespondenceDistance</source>
        <translation>최대 대응 거리</translation>
    </message>
    <message>
        <source>MaxCorrespondenceDistance (desc)</source>
        <translation>대응점 쌍으로 인정하는 최대 거리입니다.</translation>
    </message>
    <message>
        <source>MaximumSamples</source>
        <translation>최대 표본 수</translation>
    </message>
    <message>
        <source>MaximumSamples (desc)</source>
        <translation>대응점 쌍에서 뽑는 최대 표본 수입니다.</translation>
    </message>
</context>
</TS>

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
</TS>

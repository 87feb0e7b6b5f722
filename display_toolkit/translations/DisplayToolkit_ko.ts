<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>T3DAxisRendererDecorator</name>
    <message>
        <source>3D Axis</source>
        <translation>3D 축</translation>
    </message>
    <message>
        <source>Show/Hide 3D Axis</source>
        <translation>3D 축 보이기/숨기기</translation>
    </message>
</context>
<context>
    <name>TActorInteractor</name>
    <message>
        <source>Actor Motion</source>
        <translation>액터 이동</translation>
    </message>
    <message>
        <source>Moves Actors.</source>
        <translation>액터를 움직입니다.</translation>
    </message>
    <message>
        <source>Actor Moving Mode</source>
        <translation>액터 이동 모드</translation>
    </message>
    <message>
        <source>Camera Moving Mode</source>
        <translation>카메라 이동 모드</translation>
    </message>
</context>
<context>
    <name>TCameraInteractor</name>
    <message>
        <source>Camera Motion</source>
        <translation>카메라 이동</translation>
    </message>
    <message>
        <source>Moves the camera.</source>
        <translation>카메라를 움직입니다.</translation>
    </message>
    <message>
        <source>Camera Reset</source>
        <translation>카메라 초기화</translation>
    </message>
    <message>
        <source>Reset camera to show all models.</source>
        <translation>모든 모델이 보이도록 카메라를 초기화합니다.</translation>
    </message>
    <message>
        <source>Front View</source>
        <translation>정면 보기</translation>
    </message>
    <message>
        <source>Show the front of an object.</source>
        <translation>물체의 정면을 보여 줍니다.</translation>
    </message>
    <message>
        <source>Rear View</source>
        <translation>후면 보기</translation>
    </message>
    <message>
        <source>Show the rear of an object.</source>
        <translation>물체의 후면을 보여 줍니다.</translation>
    </message>
    <message>
        <source>Left Side View</source>
        <translation>왼쪽 측면 보기</translation>
    </message>
    <message>
        <source>Show the left side of an object.</source>
        <translation>물체의 왼쪽 측면을 보여 줍니다.</translation>
    </message>
    <message>
        <source>Right Side View</source>
        <translation>오른쪽 측면 보기</translation>
    </message>
    <message>
        <source>Show the right side of an object.</source>
        <translation>물체의 오른쪽 측면을 보여 줍니다.</translation>
    </message>
    <message>
        <source>Top View</source>
        <translation>윗면 보기</translation>
    </message>
    <message>
        <source>Show the top of an object.</source>
        <translation>물체의 윗면을 보여 줍니다.</translation>
    </message>
    <message>
        <source>Bottom Side View</source>
        <translation>아랫면 보기</translation>
    </message>
    <message>
        <source>Show the bottom of an object.</source>
        <translation>물체의 아랫면을 보여 줍니다.</translation>
    </message>
    <message>
        <source>Reset Zoom</source>
        <translation>확대/축소 초기화</translation>
    </message>
    <message>
        <source>Reset the camera zoom by default.</source>
        <translation>카메라 확대/축소를 기본값으로 되돌립니다.</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>확대</translation>
    </message>
    <message>
        <source>Zoom in the camera.</source>
        <translation>카메라를 확대합니다.</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>축소</translation>
    </message>
    <message>
        <source>Zoom out the camera.</source>
        <translation>카메라를 축소합니다.</translation>
    </message>
    <message>
        <source>All Point Selection</source>
        <translation>모든 점 선택</translation>
    </message>
    <message>
        <source>Switch into all point selection mode.</source>
        <translation>모든 점 선택 모드로 전환합니다.</translation>
    </message>
    <message>
        <source>All Cell Selection</source>
        <translation>모든 셀 선택</translation>
    </message>
    <message>
        <source>Switch into all cell selection mode.</source>
        <translation>모든 셀 선택 모드로 전환합니다.</translation>
    </message>
    <message>
        <source>Visible Point Selection</source>
        <translation>보이는 점 선택</translation>
    </message>
    <message>
        <source>Switch into only visible point selection mode.</source>
        <translation>보이는 점만 선택하는 모드로 전환합니다.</translation>
    </message>
    <message>
        <source>Visible Cell Selection</source>
        <translation>보이는 셀 선택</translation>
    </message>
    <message>
        <source>Switch into only visible cell selection mode.</source>
        <translation>보이는 셀만 선택하는 모드로 전환합니다.</translation>
    </message>
    <message>
        <source>Invert Selection</source>
        <translation>선택 반전</translation>
    </message>
    <message>
        <source>Invert the selection</source>
        <translation>선택을 반전합니다</translation>
    </message>
    <message>
        <source>Camera Motion Interactor</source>
        <translation>카메라 이동 인터랙터</translation>
    </message>
    <message>
        <source>The current mesh is locked.</source>
        <translation>현재 메시가 잠겨 있습니다.</translation>
    </message>
</context>
<context>
    <name>TCentral3DAxisRendererDecorator</name>
    <message>
        <source>Central 3D Axis</source>
        <translation>중앙 3D 축</translation>
    </message>
    <message>
        <source>Show/Hide Central 3D Axis</source>
        <translation>중앙 3D 축 보이기/숨기기</translation>
    </message>
</context>
<context>
    <name>TFloorGridRendererDecorator</name>
    <message>
        <source>Floor Grid</source>
        <translation>바닥 격자</translation>
    </message>
    <message>
        <source>Show/Hide a floor grid</source>
        <translation>바닥 격자 보이기/숨기기</translation>
    </message>
</context>
<context>
    <name>TPDArrangeRendererDecorator</name>
    <message>
        <source>Arrange Polygonal Meshes</source>
        <translation>폴리곤 메시 나란히 배치</translation>
    </message>
</context>
<context>
    <name>TPointPairSelectionInteractor</name>
    <message>
        <source>Point Pair Selection</source>
        <translation>점 쌍 선택</translation>
    </message>
    <message>
        <source>Only 2 visible models are allowed.</source>
        <translation>보이는 모델은 2개만 허용됩니다.</translation>
    </message>
    <message>
        <source>Selected meshes are locked.</source>
        <translation>선택한 메시가 잠겨 있습니다.</translation>
    </message>
</context>
<context>
    <name>TPolyDataRenderWidget</name>
    <message>
        <source>Basic Mesh View Widget</source>
        <translation>기본 메시 보기 위젯</translation>
    </message>
</context>
</TS>

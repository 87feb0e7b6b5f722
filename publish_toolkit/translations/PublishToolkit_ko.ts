<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>TU3dWriter</name>
    <message>
        <source>Universal 3D File</source>
        <translation>유니버설 3D 파일</translation>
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
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>TOrloScanner1RenderWidget</name>
    <message>
        <source>ORLO Hand-held Scanner Widget</source>
        <translation>ORLO 핸드헬드 스캐너 위젯</translation>
    </message>
    <message>
        <source>launches ORLO Hand-held Scanner Widget</source>
        <translation>ORLO 핸드헬드 스캐너 위젯을 엽니다</translation>
    </message>
</context>
</TS>

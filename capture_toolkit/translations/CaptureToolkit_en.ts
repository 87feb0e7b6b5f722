<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TOrloScanner1RenderWidget</name>
    <message>
        <source>ORLO Hand-held Scanner Widget</source>
        <translation>ORLO Hand-held Scanner Widget</translation>
    </message>
    <message>
        <source>launches ORLO Hand-held Scanner Widget</source>
        <translation>launches ORLO Hand-held Scanner Widget</translation>
    </message>
</context>
</TS>

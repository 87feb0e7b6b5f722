<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>TU3dWriter</name>
    <message>
        <source>Universal 3D File</source>
        <translation>Universal 3D File</translation>
    </message>
    <message>
        <source>There is no active model.</source>
        <translation>There is no active model.</translation>
    </message>
    <message>
        <source>The active model should be visible.</source>
        <translation>The active model should be visible.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Captions</name>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Compare A/B</source>
        <translation>A/B 比较</translation>
    </message>
    <message>
        <source>Copy A to B</source>
        <translation>复制 A 到 B</translation>
    </message>
    <message>
        <source>Copy B to A</source>
        <translation>复制 B 到 A</translation>
    </message>
    <message>
        <source>Revert to Unit</source>
        <translation>还原为机器设置</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近的文件</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Set A</source>
        <translation>A 组</translation>
    </message>
    <message>
        <source>Set B</source>
        <translation>B 组</translation>
    </message>
    <message>
        <source>The settings have unsaved changes.</source>
        <translation>设置有未保存的修改。</translation>
    </message>
    <message>
        <source>Save them to a preset file first?</source>
        <translation>先保存到预设文件吗？</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(无)</translation>
    </message>
</context>
</TS>

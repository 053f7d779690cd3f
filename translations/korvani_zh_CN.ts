<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Korvani</name>
    <message>
        <location filename="../src/app/commands/OfflineCommands.h" line="21"/>
        <source>You are choosing to work Offline!</source>
        <translation>您选择了脱机工作！脱机时，网页只能从本机打开，不会连接网络。</translation>
    </message>
    <message>
        <location filename="../src/app/commands/OfflineCommands.h" line="23"/>
        <source>You are choosing to work Online</source>
        <translation>您选择了联机工作。网页将重新从网络打开。</translation>
    </message>
    <message>
        <location filename="../src/app/commands/OfflineCommands.cpp" line="38"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../src/app/commands/OfflineCommands.cpp" line="39"/>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <location filename="../src/app/commands/SaveCommands.h" line="26"/>
        <source>My dear friend, I am sending you this web page please have a look.</source>
        <translation>亲爱的朋友，我给您发来这个网页，请看一看。</translation>
    </message>
    <message>
        <location filename="../src/app/commands/SaveCommands.h" line="29"/>
        <source>Hi,

with best regards</source>
        <translation>您好，

此致
敬礼</translation>
    </message>
    <message>
        <location filename="../src/core/PageSharing.cpp" line="12"/>
        <source>I found %1    In: %2   Please Have A look</source>
        <translation>我发现了“%1”，网址：%2，请看一看。</translation>
    </message>
    <message>
        <location filename="../src/core/PageSharing.cpp" line="16"/>
        <source>Check this site</source>
        <translation>看看这个网站</translation>
    </message>
    <message>
        <location filename="../src/app/commands/PageCommands.cpp" line="117"/>
        <source>We can not locate the file, sorry.
Please use &quot;Open URL&quot; in the toolbar to locate the file</source>
        <translation>对不起，找不到这个文件。
请用“文件”菜单中的“打开”找到它。</translation>
    </message>
    <message>
        <location filename="../src/app/commands/PageCommands.h" line="23"/>
        <source>Browser Open Dialog - Internet Files and Url Shortcuts</source>
        <translation>打开 - 网页文件和网址快捷方式</translation>
    </message>
    <message>
        <location filename="../src/app/commands/PageCommands.h" line="25"/>
        <source>Internet Files and Url Shortcuts</source>
        <translation>网页文件和网址快捷方式</translation>
    </message>
    <message>
        <location filename="../src/app/commands/PageCommands.cpp" line="146"/>
        <source>Cannot create file %1</source>
        <translation>无法创建文件 %1</translation>
    </message>
    <message>
        <location filename="../src/about/U_FrmAbout.cpp" line="55"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../src/sidebar/U_SideBar.cpp" line="93"/>
        <source>FrmSideBar</source>
        <translation>侧栏</translation>
    </message>
</context>
</TS>

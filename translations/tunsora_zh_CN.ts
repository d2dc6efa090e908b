<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Editor for the four-channel digital vocal and music processor of KTV rooms, over a serial port.</source>
        <translation>KTV 包房四通道数字人声及音乐处理器的编辑软件,通过串口连接。</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>Version %1, build %2</source>
        <translation>版本 %1,构建 %2</translation>
    </message>
</context>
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
<context>
    <name>ControlNames</name>
    <message>
        <source>Mic</source>
        <translation>话筒</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>音乐</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>主输出</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>中置</translation>
    </message>
    <message>
        <source>Woofer</source>
        <translation>低音</translation>
    </message>
    <message>
        <source>Aux</source>
        <translation>辅助</translation>
    </message>
    <message>
        <source>Effect return</source>
        <translation>效果返回</translation>
    </message>
    <message>
        <source>%1 level</source>
        <translation>%1音量</translation>
    </message>
    <message>
        <source>%1 BGM level</source>
        <translation>%1 BGM 音量</translation>
    </message>
    <message>
        <source>%1 DVD level</source>
        <translation>%1 DVD 音量</translation>
    </message>
    <message>
        <source>%1 limit</source>
        <translation>%1限制器</translation>
    </message>
    <message>
        <source>%1 left delay</source>
        <translation>%1左延时</translation>
    </message>
    <message>
        <source>%1 right delay</source>
        <translation>%1右延时</translation>
    </message>
    <message>
        <source>%1 delay</source>
        <translation>%1延时</translation>
    </message>
    <message>
        <source>Echo delay</source>
        <translation>回声延时</translation>
    </message>
    <message>
        <source>Echo double</source>
        <translation>回声厚度</translation>
    </message>
    <message>
        <source>Echo repeat</source>
        <translation>回声重复</translation>
    </message>
    <message>
        <source>Reverb stereo</source>
        <translation>混响环绕</translation>
    </message>
    <message>
        <source>Echo level</source>
        <translation>回声量</translation>
    </message>
    <message>
        <source>Reverb level</source>
        <translation>混响量</translation>
    </message>
    <message>
        <source>Reverb pre-delay</source>
        <translation>混响预延时</translation>
    </message>
    <message>
        <source>Reverb time</source>
        <translation>混响时间</translation>
    </message>
    <message>
        <source>Exciter</source>
        <translation>激励</translation>
    </message>
    <message>
        <source>Effect level</source>
        <translation>效果音量</translation>
    </message>
    <message>
        <source>Effect limit</source>
        <translation>效果限制器</translation>
    </message>
    <message>
        <source>%1 balance</source>
        <translation>%1比例</translation>
    </message>
    <message>
        <source>%1 low cut</source>
        <translation>%1低切</translation>
    </message>
    <message>
        <source>%1 high cut</source>
        <translation>%1高切</translation>
    </message>
    <message>
        <source>Reverb high cut</source>
        <translation>混响高切</translation>
    </message>
    <message>
        <source>%1 limiter threshold</source>
        <translation>%1压缩阀值</translation>
    </message>
    <message>
        <source>%1 attack</source>
        <translation>%1启动时间</translation>
    </message>
    <message>
        <source>%1 release</source>
        <translation>%1恢复时间</translation>
    </message>
    <message>
        <source>%1 ratio</source>
        <translation>%1比率</translation>
    </message>
    <message>
        <source>%1 AGC</source>
        <translation>%1衰减值</translation>
    </message>
    <message>
        <source>%1: %2 to %3</source>
        <translation>%1:%2 至 %3</translation>
    </message>
    <message>
        <source>Up/Down: 1 step; PageUp/PageDown: %1 steps; the wheel after a click or Tab</source>
        <translation>上/下键:1 格;PageUp/PageDown:%1 格;点击或 Tab 后可用滚轮</translation>
    </message>
    <message>
        <source>Up/Down or the arrows: 1 step; the wheel after a click or Tab</source>
        <translation>上/下键或箭头:1 格;点击或 Tab 后可用滚轮</translation>
    </message>
    <message>
        <source>Type a value and press Enter or Tab; Esc puts the value back</source>
        <translation>输入数值后按 Enter 或 Tab;Esc 恢复原值</translation>
    </message>
    <message>
        <source>Up/Down: the next item; the wheel after a click or Tab</source>
        <translation>上/下键:下一项;点击或 Tab 后可用滚轮</translation>
    </message>
    <message>
        <source>%1 type</source>
        <translation>%1种类</translation>
    </message>
    <message>
        <source>Space ticks and unticks it</source>
        <translation>空格键勾选或取消</translation>
    </message>
    <message>
        <source>The arrow keys choose among the items</source>
        <translation>用箭头键选择</translation>
    </message>
    <message>
        <source>Mic polarity: ticked inverts it</source>
        <translation>话筒极性:勾选即反相</translation>
    </message>
    <message>
        <source>Echo polarity: ticked inverts it</source>
        <translation>回声极性:勾选即反相</translation>
    </message>
    <message>
        <source>Reverb polarity: ticked inverts it</source>
        <translation>混响极性:勾选即反相</translation>
    </message>
    <message>
        <source>Main polarity: ticked inverts it</source>
        <translation>主输出极性:勾选即反相</translation>
    </message>
    <message>
        <source>Center polarity: ticked inverts it</source>
        <translation>中置极性:勾选即反相</translation>
    </message>
    <message>
        <source>Woofer polarity: ticked inverts it</source>
        <translation>低音极性:勾选即反相</translation>
    </message>
    <message>
        <source>Center mic effect: ticked sends the mic effect to the center</source>
        <translation>中置话筒效果:勾选即将话筒效果送到中置</translation>
    </message>
    <message>
        <source>Mic feedback suppression: Normal, Level 1 to Level 6</source>
        <translation>话筒反馈抑制:Normal、Level 1 至 Level 6</translation>
    </message>
    <message>
        <source>Music source: AUTO, DVD or BGM</source>
        <translation>音乐来源:AUTO、DVD 或 BGM</translation>
    </message>
    <message>
        <source>Mute: mic and music off while pressed</source>
        <translation>静音:按下时话筒和音乐静音</translation>
    </message>
</context>
<context>
    <name>DialogButtons</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>EqEditor</name>
    <message>
        <source>Band %1: %2  %3  Q %4</source>
        <translation>第 %1 段:%2  %3  Q %4</translation>
    </message>
    <message>
        <source>Low cut: %1</source>
        <translation>低切:%1</translation>
    </message>
    <message>
        <source>High cut: %1</source>
        <translation>高切:%1</translation>
    </message>
</context>
<context>
    <name>PresetList</name>
    <message>
        <source>Store Preset</source>
        <translation>存储预设</translation>
    </message>
    <message>
        <source>Recall Preset</source>
        <translation>调用预设</translation>
    </message>
    <message>
        <source>Preset Select</source>
        <translation>选择预设</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(空)</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Show Details...</source>
        <translation>显示详情...</translation>
    </message>
    <message>
        <source>Hide Details...</source>
        <translation>隐藏详情...</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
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
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>SessionText</name>
    <message>
        <source>COM Port Error!!</source>
        <translation>COM 口错误!!</translation>
    </message>
    <message>
        <source>You Must Connect First !!</source>
        <translation>请先连接!!</translation>
    </message>
    <message>
        <source>The Control Unit's Type is UnMatched!!</source>
        <translation>机器型号不符!!</translation>
    </message>
    <message>
        <source>The Control Unit's Version is UnMatched!!</source>
        <translation>机器版本不符!!</translation>
    </message>
    <message>
        <source>No Saving Preset Exist!!</source>
        <translation>没有已存储的预设!!</translation>
    </message>
    <message>
        <source>Are you Sure to Reset Unit to Factory Default?</source>
        <translation>确定要将机器恢复出厂设置吗?</translation>
    </message>
    <message>
        <source>Download replaces every user preset and the running settings of the unit. Go on?</source>
        <translation>下传会替换机器的所有用户预设和当前设置。要继续吗?</translation>
    </message>
    <message>
        <source>Password Error!!</source>
        <translation>密码错误!!</translation>
    </message>
    <message>
        <source>Check Time Out!</source>
        <translation>检查超时!</translation>
    </message>
    <message>
        <source>Upload preset now , please wait...</source>
        <translation>正在上传预设,请稍候...</translation>
    </message>
    <message>
        <source>Download preset now , please wait...</source>
        <translation>正在下传预设,请稍候...</translation>
    </message>
    <message>
        <source>No COM Port Found.</source>
        <translation>找不到 COM 口。</translation>
    </message>
    <message>
        <source>No Device found.</source>
        <translation>找不到机器。</translation>
    </message>
    <message>
        <source>The unit file holds no stored preset: nothing to restore.</source>
        <translation>整机文件中没有已存储的预设,无可恢复。</translation>
    </message>
    <message>
        <source>The download was interrupted.</source>
        <translation>下传已中断。</translation>
    </message>
    <message>
        <source> The unit type is unmatched!! </source>
        <translation> 机器型号不符!! </translation>
    </message>
    <message>
        <source> The file can not be loaded all presets !! </source>
        <translation> 文件无法载入全部预设!! </translation>
    </message>
    <message>
        <source> The file not match the machine !! </source>
        <translation> 文件与机器不符!! </translation>
    </message>
    <message>
        <source>USB Hardware Error!! 
 Enter Demo Mode.</source>
        <translation>USB 硬件错误!! 
 进入演示模式。</translation>
    </message>
    <message>
        <source>Scaning Port %1 ......</source>
        <translation>正在扫描 %1 ......</translation>
    </message>
</context>
<context>
    <name>TMyPEQHpLp</name>
    <message>
        <source>EQ</source>
        <translation>段</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q值</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>ByPass</source>
        <translation>旁通</translation>
    </message>
    <message>
        <source>Band %1 frequency</source>
        <translation>第 %1 段频率</translation>
    </message>
    <message>
        <source>Band %1 Q</source>
        <translation>第 %1 段 Q 值</translation>
    </message>
    <message>
        <source>Band %1 gain</source>
        <translation>第 %1 段增益</translation>
    </message>
    <message>
        <source>Band %1 type</source>
        <translation>第 %1 段类型</translation>
    </message>
    <message>
        <source>Band %1 bypass: the band is heard flat while ticked</source>
        <translation>第 %1 段旁通:勾选时此段不起作用</translation>
    </message>
    <message>
        <source>Space ticks and unticks it</source>
        <translation>空格键勾选或取消</translation>
    </message>
    <message>
        <source>%1: %2 to %3</source>
        <translation>%1:%2 至 %3</translation>
    </message>
</context>
<context>
    <name>TfmBackups</name>
    <message>
        <source>(unreadable)</source>
        <translation>(无法读取)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>download</source>
        <translation>下传</translation>
    </message>
    <message>
        <source>factory default</source>
        <translation>恢复出厂</translation>
    </message>
    <message>
        <source>store %1</source>
        <translation>存储 %1</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>整机数据备份</translation>
    </message>
    <message>
        <source>Taken before each download, factory default and store over a stored preset; the newest %1 are kept.</source>
        <translation>每次下传、恢复出厂设置及覆盖已存储预设之前自动备份;保留最新的 %1 份。</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Unit version</source>
        <translation>机器版本</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>备份原因</translation>
    </message>
    <message>
        <source>Stored presets</source>
        <translation>已存储的预设</translation>
    </message>
    <message>
        <source>Restore...</source>
        <translation>恢复...</translation>
    </message>
</context>
<context>
    <name>TfmCom</name>
    <message>
        <source>COM Setup</source>
        <translation>COM口设置</translation>
    </message>
    <message>
        <source>COM Port</source>
        <translation>COM 口</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>房间</translation>
    </message>
    <message>
        <source>Other port:</source>
        <translation>其他端口:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TfmDoctor</name>
    <message>
        <source>Connection help</source>
        <translation>连接帮助</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>再检查一次</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Connection help…</source>
        <translation>连接帮助…</translation>
    </message>
    <message>
        <source>Checking the connection…</source>
        <translation>正在检查连接…</translation>
    </message>
    <message>
        <source>Verdict: %1</source>
        <translation>结论:%1</translation>
    </message>
    <message>
        <source>a unit answers on %1.</source>
        <translation>%1 上的机器有响应。</translation>
    </message>
    <message>
        <source>no unit answered. Nothing else looks wrong: check the unit and its cable.</source>
        <translation>没有机器响应。其他都正常:请检查机器及连接线。</translation>
    </message>
    <message>
        <source>no unit answered. First problem: %1</source>
        <translation>没有机器响应。第一个问题:%1</translation>
    </message>
</context>
<context>
    <name>TfmLevel</name>
    <message>
        <source>Level Meter</source>
        <translation>音量表</translation>
    </message>
</context>
<context>
    <name>TfmLockPassWord</name>
    <message>
        <source>UnLock</source>
        <translation>解锁</translation>
    </message>
    <message>
        <source>UnLock Password</source>
        <translation>解锁密码</translation>
    </message>
</context>
<context>
    <name>TfmLockSetup</name>
    <message>
        <source>The unit is locked. Its password will be asked for at the next connection.</source>
        <translation>机器已上锁。下次连接时会要求输入密码。</translation>
    </message>
    <message>
        <source>Lock Setup</source>
        <translation>操作锁</translation>
    </message>
    <message>
        <source>Lock Password</source>
        <translation>锁定密码</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>显示密码</translation>
    </message>
</context>
<context>
    <name>TfmMain</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Text presets (*.json)</source>
        <translation>文本预设 (*.json)</translation>
    </message>
    <message>
        <source>Preset or unit files (*.prs *.unt)</source>
        <translation>预设或整机文件 (*.prs *.unt)</translation>
    </message>
    <message>
        <source>Read back: the unit holds every preset as sent.</source>
        <translation>读回核对:机器的所有预设与发送的一致。</translation>
    </message>
    <message>
        <source>Read back: the unit did not keep every preset as sent.</source>
        <translation>读回核对:机器有预设与发送的不一致。</translation>
    </message>
    <message>
        <source>No backup of the unit could be written, so nothing was changed.</source>
        <translation>无法写入机器的备份,所以没有做任何修改。</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>备份:%1</translation>
    </message>
    <message>
        <source>The download replaces these values of the unit (they are in the backup just taken):</source>
        <translation>下传会替换机器的以下数值(已在刚才的备份中):</translation>
    </message>
    <message>
        <source>The file cannot be written as text.</source>
        <translation>此文件无法写成文本。</translation>
    </message>
    <message>
        <source>Cannot save %1</source>
        <translation>无法保存 %1</translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <translation>无法读取 %1</translation>
    </message>
    <message>
        <source>The text preset was not imported; nothing was written.</source>
        <translation>文本预设未导入,没有写入任何内容。</translation>
    </message>
    <message>
        <source>Preset files (*.prs)</source>
        <translation>预设文件 (*.prs)</translation>
    </message>
    <message>
        <source>Unit files (*.unt)</source>
        <translation>整机文件 (*.unt)</translation>
    </message>
    <message>
        <source>Room sheets (*.pdf)</source>
        <translation>房间设定表 (*.pdf)</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要替换它吗?</translation>
    </message>
    <message>
        <source>Applying this file changes these values of the unit:</source>
        <translation>应用此文件会修改机器的以下数值:</translation>
    </message>
    <message>
        <source>Read back: the unit holds the file's values.</source>
        <translation>读回核对:机器的数值与文件一致。</translation>
    </message>
    <message>
        <source>Read back: the unit did not keep every value of the file.</source>
        <translation>读回核对:机器有数值与文件不一致。</translation>
    </message>
    <message>
        <source>Start tunsora-editor --demo to try every feature with a simulated unit.</source>
        <translation>运行 tunsora-editor --demo,可用模拟机器试用所有功能。</translation>
    </message>
    <message>
        <source>Serial ports belong to the group dialout. Add yourself with
    sudo usermod -aG dialout $USER
then log out and in again.</source>
        <translation>串口属于 dialout 组。用以下命令加入:
    sudo usermod -aG dialout $USER
然后注销再重新登录。</translation>
    </message>
    <message>
        <source>The rooms file cannot be used.</source>
        <translation>房间文件无法使用。</translation>
    </message>
    <message>
        <source>The file holds values outside their range; nothing was changed.</source>
        <translation>文件中有超出范围的数值,没有做任何修改。</translation>
    </message>
    <message>
        <source>The unit holds %1 (shown at the nearest, never sent back): %2</source>
        <translation>机器中有%1(以最接近的值显示,不会发回):%2</translation>
    </message>
    <message>
        <source>Download the unit file again with File &gt; Download.</source>
        <translation>请用“文件 &gt; 由PC下传整机数据”再次下传整机文件。</translation>
    </message>
    <message>
        <source>To put it back, choose File &gt; Backups..., select the backup of %1 and click Restore.</source>
        <translation>要恢复,请选“文件 &gt; 整机数据备份...”,选择 %1 的备份,再按“恢复...”。</translation>
    </message>
    <message>
        <source>The backup is no longer in %1.</source>
        <translation>备份已不在 %1 中。</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>This backup was taken on %1 from a unit of version %2; the editor is connected to %3, a unit of version %4.</source>
        <translation>此备份取自 %1,机器版本 %2;编辑器当前连接的是 %3,机器版本 %4。</translation>
    </message>
    <message>
        <source>Export as text: the working set or a file?</source>
        <translation>导出为文本:当前的设置还是文件?</translation>
    </message>
    <message>
        <source>The working set is written as the window shows it; a preset or unit file as it is on disk.</source>
        <translation>当前的设置按窗口显示的数值写出;预设或整机文件按磁盘上的内容写出。</translation>
    </message>
    <message>
        <source>&amp;Working set</source>
        <translation>当前的设置(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;File...</source>
        <translation>文件(&amp;F)...</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>打开 %1</translation>
    </message>
    <message>
        <source>Download %1 into the unit?</source>
        <translation>要把 %1 下传到机器吗?</translation>
    </message>
    <message>
        <source>Connect to try again.</source>
        <translation>按“连线”再试一次。</translation>
    </message>
    <message>
        <source>When %1 is back, the editor's settings are sent to it.</source>
        <translation>%1 恢复后,会把编辑器的设置发送过去。</translation>
    </message>
    <message>
        <source>When %1 is back, asks whether to send the changes made off line or take the unit's settings.</source>
        <translation>%1 恢复后,会询问要发送离线时的修改,还是读取机器的设置。</translation>
    </message>
    <message>
        <source>Reconnects by itself when %1 is back.</source>
        <translation>%1 恢复后会自动重新连接。</translation>
    </message>
    <message>
        <source>The user manual was not found.</source>
        <translation>找不到用户手册。</translation>
    </message>
    <message>
        <source>It was looked for in:
%1</source>
        <translation>已在以下位置查找:
%1</translation>
    </message>
    <message>
        <source>No browser could open the user manual.</source>
        <translation>没有浏览器能打开用户手册。</translation>
    </message>
    <message>
        <source>Open this file yourself:
%1</source>
        <translation>请自行打开此文件:
%1</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>用户手册(&amp;M)</translation>
    </message>
</context>
<context>
    <name>TfmNetwork</name>
    <message>
        <source>Device Scan</source>
        <translation>扫描机器</translation>
    </message>
    <message>
        <source>Start Scan</source>
        <translation>开始扫描</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Scan stopped.</source>
        <translation>扫描已停止。</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
</context>
<context>
    <name>TfmPhaser</name>
    <message>
        <source>Phaser Setting</source>
        <translation>移相器设置</translation>
    </message>
    <message>
        <source>Bypass</source>
        <translation>旁通</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TfmProcess</name>
    <message>
        <source>Process</source>
        <translation>处理中</translation>
    </message>
</context>
<context>
    <name>TfmReverb</name>
    <message>
        <source>Reverb Setting</source>
        <translation>混响设置</translation>
    </message>
</context>
<context>
    <name>TfmStoreName</name>
    <message>
        <source>Preset Name</source>
        <translation>预设名称</translation>
    </message>
</context>
</TS>

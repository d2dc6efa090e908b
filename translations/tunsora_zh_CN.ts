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
    <name>ConnectionDoctor</name>
    <message>
        <source>unit answers</source>
        <translation>机器响应</translation>
    </message>
    <message>
        <source>identified as </source>
        <translation>识别为 </translation>
    </message>
    <message>
        <source>a unit answered as &apos;%1&apos;: %2</source>
        <translation>有机器响应为 &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>this editor speaks to %1 only</source>
        <translation>本编辑软件只与 %1 通信</translation>
    </message>
    <message>
        <source>no answer to the identify request</source>
        <translation>识别请求没有响应</translation>
    </message>
    <message>
        <source>check that the unit is switched on, that the cable is in at both ends and that no other program talks to the unit</source>
        <translation>请检查机器已开机、连接线两端已插好,且没有其他程序在与机器通信</translation>
    </message>
    <message>
        <source>serial ports</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>this system offers none</source>
        <translation>本系统没有任何串口</translation>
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
    <message>
        <source>ok       </source>
        <translation>正常     </translation>
    </message>
    <message>
        <source>PROBLEM  </source>
        <translation>问题     </translation>
    </message>
    <message>
        <source>; fix: </source>
        <translation>; 处理: </translation>
    </message>
    <message>
        <source>Serial ports of this system:</source>
        <translation>本系统的串口:</translation>
    </message>
    <message>
        <source>  none</source>
        <translation>  无</translation>
    </message>
    <message>
        <source>Checks:</source>
        <translation>检查:</translation>
    </message>
    <message>
        <source>Verdict: </source>
        <translation>结论: </translation>
    </message>
    <message>
        <source>no USB ids</source>
        <translation>无 USB 识别码</translation>
    </message>
    <message>
        <source>no description</source>
        <translation>无说明</translation>
    </message>
    <message>
        <source>sudo usermod -aG %1 $USER, then log out and back in</source>
        <translation>sudo usermod -aG %1 $USER,然后注销再重新登录</translation>
    </message>
    <message>
        <source>opens read-write</source>
        <translation>可读写打开</translation>
    </message>
    <message>
        <source>see the access check below</source>
        <translation>见下面的权限检查</translation>
    </message>
    <message>
        <source>another program has it open; close that program</source>
        <translation>另一个程序正在使用它;请关闭该程序</translation>
    </message>
    <message>
        <source>the device is gone or not ready; plug the adapter in again</source>
        <translation>设备不在或未就绪;请重新插上转换器</translation>
    </message>
    <message>
        <source>name the serial device itself, e.g. /dev/ttyUSB0</source>
        <translation>请指定串口设备本身,例如 /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>not held by another program</source>
        <translation>没有被其他程序占用</translation>
    </message>
    <message>
        <source>held by %1</source>
        <translation>被 %1 占用</translation>
    </message>
    <message>
        <source>close that program, or end it: kill %1</source>
        <translation>关闭该程序,或结束它: kill %1</translation>
    </message>
    <message>
        <source>no process that could be looked at holds it (%1 of other users could not be looked at; run as root to see them)</source>
        <translation>可查看的进程都没有占用它(其他用户的 %1 个进程无法查看;以 root 运行才能看到)</translation>
    </message>
    <message>
        <source>no other process has it open</source>
        <translation>没有其他进程打开它</translation>
    </message>
    <message>
        <source>not running</source>
        <translation>未运行</translation>
    </message>
    <message>
        <source>running (PID %1); it probes new USB-serial adapters for modems and holds them meanwhile</source>
        <translation>运行中(PID %1);它会把新插入的 USB 串口转换器当调制解调器探测,探测期间占用它</translation>
    </message>
    <message>
        <source>the tunsora package&apos;s /usr/lib/udev/rules.d/60-tunsora-serial.rules tells it to leave the common adapters alone (replug after installing); for another adapter copy that file to /etc/udev/rules.d/, add a line with its ids from the list above (ATTRS{idVendor}==&quot;VVVV&quot;, ATTRS{idProduct}==&quot;PPPP&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;), run sudo udevadm control --reload-rules and replug; with no modem to serve: sudo systemctl disable --now ModemManager</source>
        <translation>tunsora 软件包的 /usr/lib/udev/rules.d/60-tunsora-serial.rules 会让它不碰常见的转换器(安装后重新插拔);其他转换器请把该文件复制到 /etc/udev/rules.d/,用上面列表中的识别码加一行(ATTRS{idVendor}==&quot;VVVV&quot;, ATTRS{idProduct}==&quot;PPPP&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;),运行 sudo udevadm control --reload-rules 后重新插拔;若没有调制解调器要用: sudo systemctl disable --now ModemManager</translation>
    </message>
    <message>
        <source>running (PID %1); its udev rules may claim CH340/CH341 adapters as braille displays</source>
        <translation>运行中(PID %1);它的 udev 规则可能把 CH340/CH341 转换器当成盲文显示器</translation>
    </message>
    <message>
        <source>with no braille display: sudo apt-get remove brltty; with one, mask its udev rule (ls /usr/lib/udev/rules.d/ | grep -i brltty, then sudo ln -s /dev/null /etc/udev/rules.d/THAT-NAME, sudo udevadm control --reload-rules); then replug</source>
        <translation>没有盲文显示器: sudo apt-get remove brltty;有的话,屏蔽它的 udev 规则(ls /usr/lib/udev/rules.d/ | grep -i brltty,然后 sudo ln -s /dev/null /etc/udev/rules.d/THAT-NAME, sudo udevadm control --reload-rules);再重新插拔</translation>
    </message>
    <message>
        <source>plug the USB-serial adapter in; &apos;sudo dmesg&apos; shows whether the system saw it</source>
        <translation>请插上 USB 串口转换器;&apos;sudo dmesg&apos; 可看出系统是否检测到它</translation>
    </message>
    <message>
        <source>exists</source>
        <translation>存在</translation>
    </message>
    <message>
        <source>plug the adapter in and check the name; &apos;tunsora-cli ports&apos; lists the ports</source>
        <translation>请插上转换器并检查名称;&apos;tunsora-cli ports&apos; 会列出串口</translation>
    </message>
    <message>
        <source>is a serial device</source>
        <translation>是串口设备</translation>
    </message>
    <message>
        <source>%1 is not a character device</source>
        <translation>%1 不是字符设备</translation>
    </message>
    <message>
        <source>character device</source>
        <translation>字符设备</translation>
    </message>
    <message>
        <source>this user may use it</source>
        <translation>当前用户可使用</translation>
    </message>
    <message>
        <source>running as root</source>
        <translation>以 root 运行</translation>
    </message>
    <message>
        <source>you own %1</source>
        <translation>%1 属于你</translation>
    </message>
    <message>
        <source>anyone may read and write %1</source>
        <translation>任何人都可读写 %1</translation>
    </message>
    <message>
        <source>you are in group %1</source>
        <translation>你在 %1 组中</translation>
    </message>
    <message>
        <source>group %1 may not read and write %2</source>
        <translation>%1 组不能读写 %2</translation>
    </message>
    <message>
        <source>the device&apos;s permissions are wrong; plug the adapter in again, or check the udev rules that set its mode</source>
        <translation>设备权限不对;请重新插上转换器,或检查设置其权限的 udev 规则</translation>
    </message>
    <message>
        <source>%1 belongs to group %2; you were added to it, but this login does not have it yet</source>
        <translation>%1 属于 %2 组;你已加入该组,但本次登录尚未生效</translation>
    </message>
    <message>
        <source>log out and back in (or run: newgrp %1)</source>
        <translation>请注销再重新登录(或运行: newgrp %1)</translation>
    </message>
    <message>
        <source>%1 belongs to group %2 and you are not in it</source>
        <translation>%1 属于 %2 组,你不在其中</translation>
    </message>
    <message>
        <source>lock file</source>
        <translation>锁文件</translation>
    </message>
    <message>
        <source>%1: in use by %2 (PID %3)</source>
        <translation>%1: 正被 %2 使用(PID %3)</translation>
    </message>
    <message>
        <source>a process</source>
        <translation>某个进程</translation>
    </message>
    <message>
        <source>close that program</source>
        <translation>请关闭该程序</translation>
    </message>
    <message>
        <source>%1: left by a process that is gone (PID %2)</source>
        <translation>%1: 由已结束的进程留下(PID %2)</translation>
    </message>
    <message>
        <source>remove it: sudo rm %1</source>
        <translation>请删除它: sudo rm %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>plug the adapter in and check the name in Device Manager (Ports (COM &amp; LPT)); &apos;tunsora-cli ports&apos; lists the ports</source>
        <translation>请插上转换器,并在设备管理器(端口 (COM &amp; LPT))中检查名称;&apos;tunsora-cli ports&apos; 会列出串口</translation>
    </message>
    <message>
        <source>plug the USB-serial adapter in and install its driver; Device Manager shows it under Ports (COM &amp; LPT)</source>
        <translation>请插上 USB 串口转换器并安装驱动程序;设备管理器会在端口 (COM &amp; LPT) 下显示它</translation>
    </message>
    <message>
        <source>is a COM port</source>
        <translation>是 COM 口</translation>
    </message>
    <message>
        <source>%1 is not a COM port name</source>
        <translation>%1 不是 COM 口名称</translation>
    </message>
    <message>
        <source>name the port as Windows does, e.g. COM3</source>
        <translation>请按 Windows 的名称指定,例如 COM3</translation>
    </message>
    <message>
        <source>%1 is not among the system&apos;s ports</source>
        <translation>%1 不在系统的串口中</translation>
    </message>
    <message>
        <source>opens and is free</source>
        <translation>可打开且未被占用</translation>
    </message>
    <message>
        <source>close the program that has it (another editor, a terminal program) and try again</source>
        <translation>请关闭占用它的程序(另一个编辑软件、终端程序)后再试</translation>
    </message>
    <message>
        <source>the adapter&apos;s driver does not answer; plug it in again or reinstall its driver</source>
        <translation>转换器的驱动程序没有响应;请重新插上或重新安装驱动程序</translation>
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
    <name>DiskFiles</name>
    <message>
        <source>not a regular file</source>
        <translation>不是普通文件</translation>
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
    <name>FieldRanges</name>
    <message>
        <source>%1: %2, expected %3</source>
        <translation>%1: %2,应为 %3</translation>
    </message>
    <message>
        <source>1 value outside its range</source>
        <translation>1 个数值超出范围</translation>
    </message>
    <message>
        <source>%1 values outside their range</source>
        <translation>%1 个数值超出范围</translation>
    </message>
</context>
<context>
    <name>NetworkDoctor</name>
    <message>
        <source>name resolution</source>
        <translation>名称解析</translation>
    </message>
    <message>
        <source>%1 is an address, nothing to look up</source>
        <translation>%1 是地址,无需查询</translation>
    </message>
    <message>
        <source>no answer for %1 in time</source>
        <translation>%1 未及时得到响应</translation>
    </message>
    <message>
        <source>Check the name server, or use the device server&apos;s IP address.</source>
        <translation>请检查域名服务器,或改用设备服务器的 IP 地址。</translation>
    </message>
    <message>
        <source>Check the spelling of the name, or use the device server&apos;s IP address.</source>
        <translation>请检查名称拼写,或改用设备服务器的 IP 地址。</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 是 %2</translation>
    </message>
    <message>
        <source>Nothing listens on port %1 there: check the port number in the device server&apos;s settings and that its service is running.</source>
        <translation>该处 %1 端口没有服务在监听:请检查设备服务器设置中的端口号,以及其服务是否在运行。</translation>
    </message>
    <message>
        <source>No answer: check that the device server is switched on and on this network, its address, and any firewall between.</source>
        <translation>没有响应:请检查设备服务器已开机并在此网络上、它的地址,以及中间的防火墙。</translation>
    </message>
    <message>
        <source>Check this computer&apos;s network connection and route to %1.</source>
        <translation>请检查本电脑的网络连接及到 %1 的路由。</translation>
    </message>
    <message>
        <source>Check the device server&apos;s address and port.</source>
        <translation>请检查设备服务器的地址和端口。</translation>
    </message>
    <message>
        <source>RFC 2217 negotiation</source>
        <translation>RFC 2217 协商</translation>
    </message>
    <message>
        <source>the device server closed the connection: %1</source>
        <translation>设备服务器关闭了连接: %1</translation>
    </message>
    <message>
        <source>Another program may be connected to this port already, or the server cannot open its serial device.</source>
        <translation>可能已有其他程序连到此端口,或服务器无法打开其串口设备。</translation>
    </message>
    <message>
        <source>The port may be a raw TCP port: name it tcp://%1:%2, or turn on RFC 2217 for it on the device server (telnet(rfc2217) in ser2net).</source>
        <translation>此端口可能是原始 TCP 端口:请写成 tcp://%1:%2,或在设备服务器上为它开启 RFC 2217(ser2net 中为 telnet(rfc2217))。</translation>
    </message>
    <message>
        <source>port name</source>
        <translation>端口名称</translation>
    </message>
    <message>
        <source>Write tcp://HOST:PORT or rfc2217://HOST:PORT.</source>
        <translation>请写成 tcp://HOST:PORT 或 rfc2217://HOST:PORT。</translation>
    </message>
    <message>
        <source>connection</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>%1 port %2: %3</source>
        <translation>%1 端口 %2: %3</translation>
    </message>
    <message>
        <source>connected to %1 port %2</source>
        <translation>已连接到 %1 端口 %2</translation>
    </message>
    <message>
        <source>line settings</source>
        <translation>线路设置</translation>
    </message>
    <message>
        <source>raw TCP: the device server&apos;s own setting is used</source>
        <translation>原始 TCP:使用设备服务器自己的设置</translation>
    </message>
    <message>
        <source>It must be 9600 baud, 8 data bits, no parity, 1 stop bit; or use rfc2217:// and the line is set from here.</source>
        <translation>必须是 9600 波特、8 数据位、无校验、1 停止位;或改用 rfc2217://,由这里设置线路。</translation>
    </message>
</context>
<context>
    <name>PresetFiles</name>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>无法保存 %1: %2</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>没有文件名</translation>
    </message>
    <message>
        <source>no file name after the folder</source>
        <translation>文件夹后面没有文件名</translation>
    </message>
    <message>
        <source>the file name is only an extension</source>
        <translation>文件名只有扩展名</translation>
    </message>
    <message>
        <source>more than %1 bytes</source>
        <translation>超过 %1 字节</translation>
    </message>
    <message>
        <source>%1 bytes, not %2</source>
        <translation>%1 字节,不是 %2</translation>
    </message>
    <message>
        <source>%1 bytes, not at least %2</source>
        <translation>%1 字节,不足 %2</translation>
    </message>
    <message>
        <source>it does not start with the unit file mark</source>
        <translation>文件开头没有机器文件标记</translation>
    </message>
    <message>
        <source>Cannot save: %1</source>
        <translation>无法保存: %1</translation>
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
        <source>The Control Unit&apos;s Type is UnMatched!!</source>
        <translation>机器型号不符!!</translation>
    </message>
    <message>
        <source>The Control Unit&apos;s Version is UnMatched!!</source>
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
    <name>StepRecords</name>
    <message>
        <source>time unknown</source>
        <translation>时间不明</translation>
    </message>
    <message>
        <source>The last factory default of this unit was interrupted (%1)</source>
        <translation>此机器上次恢复出厂设置时被中断(%1)</translation>
    </message>
    <message>
        <source>The last download to this unit was interrupted (%1)</source>
        <translation>上次下载到此机器时被中断(%1)</translation>
    </message>
    <message>
        <source>The last download to this unit was interrupted at %1 (%2)</source>
        <translation>上次下载到此机器时在 %1 被中断(%2)</translation>
    </message>
    <message>
        <source>; no backup was taken before it.</source>
        <translation>;之前没有做备份。</translation>
    </message>
    <message>
        <source>; the backup %1 holds what the unit had before.</source>
        <translation>;备份 %1 保存了机器之前的内容。</translation>
    </message>
    <message>
        <source>Cannot make the folder %1</source>
        <translation>无法创建文件夹 %1</translation>
    </message>
    <message>
        <source>Cannot write the record %1: %2</source>
        <translation>无法写入记录 %1: %2</translation>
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
        <source>Read back: the unit holds the file&apos;s values.</source>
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
        <source>When %1 is back, the editor&apos;s settings are sent to it.</source>
        <translation>%1 恢复后,会把编辑器的设置发送过去。</translation>
    </message>
    <message>
        <source>When %1 is back, asks whether to send the changes made off line or take the unit&apos;s settings.</source>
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
<context>
    <name>ValueScales</name>
    <message>
        <source>ms or m</source>
        <translation>ms 或 m</translation>
    </message>
    <message>
        <source>a plain number</source>
        <translation>纯数字</translation>
    </message>
    <message>
        <source>this box only shows its value</source>
        <translation>此栏只显示数值</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>&quot;%1&quot; 不是数字</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no unit here; use %2</source>
        <translation>&quot;%1&quot; 不是这里的单位;请用 %2</translation>
    </message>
</context>
</TS>

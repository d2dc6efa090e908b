<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Editor for the four-channel digital vocal and music processor of KTV rooms, over a serial port.</source>
        <translation>KTV 包廂四通道數位人聲及音樂處理器的編輯軟件,經串口連線。</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>Version %1, build %2</source>
        <translation>版本 %1,構建 %2</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Compare A/B</source>
        <translation>A/B 比較</translation>
    </message>
    <message>
        <source>Copy A to B</source>
        <translation>複製 A 到 B</translation>
    </message>
    <message>
        <source>Copy B to A</source>
        <translation>複製 B 到 A</translation>
    </message>
    <message>
        <source>Revert to Unit</source>
        <translation>還原為機器設置</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>最近的文件</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Set A</source>
        <translation>A 組</translation>
    </message>
    <message>
        <source>Set B</source>
        <translation>B 組</translation>
    </message>
    <message>
        <source>The settings have unsaved changes.</source>
        <translation>設置有未保存的修改。</translation>
    </message>
    <message>
        <source>Save them to a preset file first?</source>
        <translation>先保存到預設文件嗎？</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放棄</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(無)</translation>
    </message>
</context>
<context>
    <name>ConnectionDoctor</name>
    <message>
        <source>unit answers</source>
        <translation>機器回應</translation>
    </message>
    <message>
        <source>identified as </source>
        <translation>識別為 </translation>
    </message>
    <message>
        <source>a unit answered as &apos;%1&apos;: %2</source>
        <translation>有機器回應為 &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>this editor speaks to %1 only</source>
        <translation>本編輯軟件只與 %1 通訊</translation>
    </message>
    <message>
        <source>no answer to the identify request</source>
        <translation>識別請求沒有回應</translation>
    </message>
    <message>
        <source>check that the unit is switched on, that the cable is in at both ends and that no other program talks to the unit</source>
        <translation>請檢查機器已開機、連接線兩端已插好,且沒有其他程式在與機器通訊</translation>
    </message>
    <message>
        <source>serial ports</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>this system offers none</source>
        <translation>本系統沒有任何串口</translation>
    </message>
    <message>
        <source>a unit answers on %1.</source>
        <translation>%1 上的機器有回應。</translation>
    </message>
    <message>
        <source>no unit answered. Nothing else looks wrong: check the unit and its cable.</source>
        <translation>沒有機器回應。其他都正常:請檢查機器及連接線。</translation>
    </message>
    <message>
        <source>no unit answered. First problem: %1</source>
        <translation>沒有機器回應。第一個問題:%1</translation>
    </message>
    <message>
        <source>ok       </source>
        <translation>正常     </translation>
    </message>
    <message>
        <source>PROBLEM  </source>
        <translation>問題     </translation>
    </message>
    <message>
        <source>; fix: </source>
        <translation>; 處理: </translation>
    </message>
    <message>
        <source>Serial ports of this system:</source>
        <translation>本系統的串口:</translation>
    </message>
    <message>
        <source>  none</source>
        <translation>  無</translation>
    </message>
    <message>
        <source>Checks:</source>
        <translation>檢查:</translation>
    </message>
    <message>
        <source>Verdict: </source>
        <translation>結論: </translation>
    </message>
    <message>
        <source>no USB ids</source>
        <translation>無 USB 識別碼</translation>
    </message>
    <message>
        <source>no description</source>
        <translation>無說明</translation>
    </message>
    <message>
        <source>sudo usermod -aG %1 $USER, then log out and back in</source>
        <translation>sudo usermod -aG %1 $USER,然後登出再登入</translation>
    </message>
    <message>
        <source>opens read-write</source>
        <translation>可讀寫開啟</translation>
    </message>
    <message>
        <source>see the access check below</source>
        <translation>見下面的權限檢查</translation>
    </message>
    <message>
        <source>another program has it open; close that program</source>
        <translation>另一個程式正在使用它;請關閉該程式</translation>
    </message>
    <message>
        <source>the device is gone or not ready; plug the adapter in again</source>
        <translation>裝置不在或未就緒;請重新插上轉接器</translation>
    </message>
    <message>
        <source>name the serial device itself, e.g. /dev/ttyUSB0</source>
        <translation>請指定串口裝置本身,例如 /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>not held by another program</source>
        <translation>沒有被其他程式佔用</translation>
    </message>
    <message>
        <source>held by %1</source>
        <translation>被 %1 佔用</translation>
    </message>
    <message>
        <source>close that program, or end it: kill %1</source>
        <translation>關閉該程式,或結束它: kill %1</translation>
    </message>
    <message>
        <source>no process that could be looked at holds it (%1 of other users could not be looked at; run as root to see them)</source>
        <translation>可查看的行程都沒有佔用它(其他使用者的 %1 個行程無法查看;以 root 執行才看得到)</translation>
    </message>
    <message>
        <source>no other process has it open</source>
        <translation>沒有其他行程開啟它</translation>
    </message>
    <message>
        <source>not running</source>
        <translation>未執行</translation>
    </message>
    <message>
        <source>running (PID %1); it probes new USB-serial adapters for modems and holds them meanwhile</source>
        <translation>執行中(PID %1);它會把新插入的 USB 串口轉接器當數據機探測,探測期間佔用它</translation>
    </message>
    <message>
        <source>the tunsora package&apos;s /usr/lib/udev/rules.d/60-tunsora-serial.rules tells it to leave the common adapters alone (replug after installing); for another adapter copy that file to /etc/udev/rules.d/, add a line with its ids from the list above (ATTRS{idVendor}==&quot;VVVV&quot;, ATTRS{idProduct}==&quot;PPPP&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;), run sudo udevadm control --reload-rules and replug; with no modem to serve: sudo systemctl disable --now ModemManager</source>
        <translation>tunsora 套件的 /usr/lib/udev/rules.d/60-tunsora-serial.rules 會讓它不碰常見的轉接器(安裝後重新插拔);其他轉接器請把該檔複製到 /etc/udev/rules.d/,用上面清單中的識別碼加一行(ATTRS{idVendor}==&quot;VVVV&quot;, ATTRS{idProduct}==&quot;PPPP&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;),執行 sudo udevadm control --reload-rules 後重新插拔;若沒有數據機要用: sudo systemctl disable --now ModemManager</translation>
    </message>
    <message>
        <source>running (PID %1); its udev rules may claim CH340/CH341 adapters as braille displays</source>
        <translation>執行中(PID %1);它的 udev 規則可能把 CH340/CH341 轉接器當成點字顯示器</translation>
    </message>
    <message>
        <source>with no braille display: sudo apt-get remove brltty; with one, mask its udev rule (ls /usr/lib/udev/rules.d/ | grep -i brltty, then sudo ln -s /dev/null /etc/udev/rules.d/THAT-NAME, sudo udevadm control --reload-rules); then replug</source>
        <translation>沒有點字顯示器: sudo apt-get remove brltty;有的話,遮蔽它的 udev 規則(ls /usr/lib/udev/rules.d/ | grep -i brltty,然後 sudo ln -s /dev/null /etc/udev/rules.d/THAT-NAME, sudo udevadm control --reload-rules);再重新插拔</translation>
    </message>
    <message>
        <source>plug the USB-serial adapter in; &apos;sudo dmesg&apos; shows whether the system saw it</source>
        <translation>請插上 USB 串口轉接器;&apos;sudo dmesg&apos; 可看出系統是否偵測到它</translation>
    </message>
    <message>
        <source>exists</source>
        <translation>存在</translation>
    </message>
    <message>
        <source>plug the adapter in and check the name; &apos;tunsora-cli ports&apos; lists the ports</source>
        <translation>請插上轉接器並檢查名稱;&apos;tunsora-cli ports&apos; 會列出串口</translation>
    </message>
    <message>
        <source>is a serial device</source>
        <translation>是串口裝置</translation>
    </message>
    <message>
        <source>%1 is not a character device</source>
        <translation>%1 不是字元裝置</translation>
    </message>
    <message>
        <source>character device</source>
        <translation>字元裝置</translation>
    </message>
    <message>
        <source>this user may use it</source>
        <translation>目前使用者可使用</translation>
    </message>
    <message>
        <source>running as root</source>
        <translation>以 root 執行</translation>
    </message>
    <message>
        <source>you own %1</source>
        <translation>%1 屬於你</translation>
    </message>
    <message>
        <source>anyone may read and write %1</source>
        <translation>任何人都可讀寫 %1</translation>
    </message>
    <message>
        <source>you are in group %1</source>
        <translation>你在 %1 群組中</translation>
    </message>
    <message>
        <source>group %1 may not read and write %2</source>
        <translation>%1 群組不能讀寫 %2</translation>
    </message>
    <message>
        <source>the device&apos;s permissions are wrong; plug the adapter in again, or check the udev rules that set its mode</source>
        <translation>裝置權限不對;請重新插上轉接器,或檢查設置其權限的 udev 規則</translation>
    </message>
    <message>
        <source>%1 belongs to group %2; you were added to it, but this login does not have it yet</source>
        <translation>%1 屬於 %2 群組;你已加入該群組,但這次登入尚未生效</translation>
    </message>
    <message>
        <source>log out and back in (or run: newgrp %1)</source>
        <translation>請登出再登入(或執行: newgrp %1)</translation>
    </message>
    <message>
        <source>%1 belongs to group %2 and you are not in it</source>
        <translation>%1 屬於 %2 群組,你不在其中</translation>
    </message>
    <message>
        <source>lock file</source>
        <translation>鎖定檔</translation>
    </message>
    <message>
        <source>%1: in use by %2 (PID %3)</source>
        <translation>%1: 正被 %2 使用(PID %3)</translation>
    </message>
    <message>
        <source>a process</source>
        <translation>某個行程</translation>
    </message>
    <message>
        <source>close that program</source>
        <translation>請關閉該程式</translation>
    </message>
    <message>
        <source>%1: left by a process that is gone (PID %2)</source>
        <translation>%1: 由已結束的行程留下(PID %2)</translation>
    </message>
    <message>
        <source>remove it: sudo rm %1</source>
        <translation>請刪除它: sudo rm %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>無</translation>
    </message>
    <message>
        <source>plug the adapter in and check the name in Device Manager (Ports (COM &amp; LPT)); &apos;tunsora-cli ports&apos; lists the ports</source>
        <translation>請插上轉接器,並在裝置管理員(連接埠 (COM &amp; LPT))中檢查名稱;&apos;tunsora-cli ports&apos; 會列出串口</translation>
    </message>
    <message>
        <source>plug the USB-serial adapter in and install its driver; Device Manager shows it under Ports (COM &amp; LPT)</source>
        <translation>請插上 USB 串口轉接器並安裝驅動程式;裝置管理員會在連接埠 (COM &amp; LPT) 下顯示它</translation>
    </message>
    <message>
        <source>is a COM port</source>
        <translation>是 COM 端口</translation>
    </message>
    <message>
        <source>%1 is not a COM port name</source>
        <translation>%1 不是 COM 端口名稱</translation>
    </message>
    <message>
        <source>name the port as Windows does, e.g. COM3</source>
        <translation>請依 Windows 的名稱指定,例如 COM3</translation>
    </message>
    <message>
        <source>%1 is not among the system&apos;s ports</source>
        <translation>%1 不在系統的串口中</translation>
    </message>
    <message>
        <source>opens and is free</source>
        <translation>可開啟且未被佔用</translation>
    </message>
    <message>
        <source>close the program that has it (another editor, a terminal program) and try again</source>
        <translation>請關閉佔用它的程式(另一個編輯軟件、終端程式)後再試</translation>
    </message>
    <message>
        <source>the adapter&apos;s driver does not answer; plug it in again or reinstall its driver</source>
        <translation>轉接器的驅動程式沒有回應;請重新插上或重新安裝驅動程式</translation>
    </message>
</context>
<context>
    <name>ControlNames</name>
    <message>
        <source>Mic</source>
        <translation>話筒</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>音樂</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>主輸出</translation>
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
        <translation>輔助</translation>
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
        <translation>%1左延時</translation>
    </message>
    <message>
        <source>%1 right delay</source>
        <translation>%1右延時</translation>
    </message>
    <message>
        <source>%1 delay</source>
        <translation>%1延時</translation>
    </message>
    <message>
        <source>Echo delay</source>
        <translation>回聲延時</translation>
    </message>
    <message>
        <source>Echo double</source>
        <translation>回聲厚度</translation>
    </message>
    <message>
        <source>Echo repeat</source>
        <translation>回聲重複</translation>
    </message>
    <message>
        <source>Reverb stereo</source>
        <translation>混響環繞</translation>
    </message>
    <message>
        <source>Echo level</source>
        <translation>回聲量</translation>
    </message>
    <message>
        <source>Reverb level</source>
        <translation>混響量</translation>
    </message>
    <message>
        <source>Reverb pre-delay</source>
        <translation>混響預延時</translation>
    </message>
    <message>
        <source>Reverb time</source>
        <translation>混響時間</translation>
    </message>
    <message>
        <source>Exciter</source>
        <translation>激勵</translation>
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
        <translation>混響高切</translation>
    </message>
    <message>
        <source>%1 limiter threshold</source>
        <translation>%1壓縮閥值</translation>
    </message>
    <message>
        <source>%1 attack</source>
        <translation>%1啟動時間</translation>
    </message>
    <message>
        <source>%1 release</source>
        <translation>%1恢復時間</translation>
    </message>
    <message>
        <source>%1 ratio</source>
        <translation>%1比率</translation>
    </message>
    <message>
        <source>%1 AGC</source>
        <translation>%1衰減值</translation>
    </message>
    <message>
        <source>%1: %2 to %3</source>
        <translation>%1:%2 至 %3</translation>
    </message>
    <message>
        <source>Up/Down: 1 step; PageUp/PageDown: %1 steps; the wheel after a click or Tab</source>
        <translation>上/下鍵:1 格;PageUp/PageDown:%1 格;點擊或 Tab 後可用滾輪</translation>
    </message>
    <message>
        <source>Up/Down or the arrows: 1 step; the wheel after a click or Tab</source>
        <translation>上/下鍵或箭頭:1 格;點擊或 Tab 後可用滾輪</translation>
    </message>
    <message>
        <source>Type a value and press Enter or Tab; Esc puts the value back</source>
        <translation>輸入數值後按 Enter 或 Tab;Esc 恢復原值</translation>
    </message>
    <message>
        <source>Up/Down: the next item; the wheel after a click or Tab</source>
        <translation>上/下鍵:下一項;點擊或 Tab 後可用滾輪</translation>
    </message>
    <message>
        <source>%1 type</source>
        <translation>%1種類</translation>
    </message>
    <message>
        <source>Space ticks and unticks it</source>
        <translation>空白鍵勾選或取消</translation>
    </message>
    <message>
        <source>The arrow keys choose among the items</source>
        <translation>用箭頭鍵選擇</translation>
    </message>
    <message>
        <source>Mic polarity: ticked inverts it</source>
        <translation>話筒極性:勾選即反相</translation>
    </message>
    <message>
        <source>Echo polarity: ticked inverts it</source>
        <translation>回聲極性:勾選即反相</translation>
    </message>
    <message>
        <source>Reverb polarity: ticked inverts it</source>
        <translation>混響極性:勾選即反相</translation>
    </message>
    <message>
        <source>Main polarity: ticked inverts it</source>
        <translation>主輸出極性:勾選即反相</translation>
    </message>
    <message>
        <source>Center polarity: ticked inverts it</source>
        <translation>中置極性:勾選即反相</translation>
    </message>
    <message>
        <source>Woofer polarity: ticked inverts it</source>
        <translation>低音極性:勾選即反相</translation>
    </message>
    <message>
        <source>Center mic effect: ticked sends the mic effect to the center</source>
        <translation>中置話筒效果:勾選即將話筒效果送到中置</translation>
    </message>
    <message>
        <source>Mic feedback suppression: Normal, Level 1 to Level 6</source>
        <translation>話筒反饋抑制:Normal、Level 1 至 Level 6</translation>
    </message>
    <message>
        <source>Music source: AUTO, DVD or BGM</source>
        <translation>音樂來源:AUTO、DVD 或 BGM</translation>
    </message>
    <message>
        <source>Mute: mic and music off while pressed</source>
        <translation>靜音:按下時話筒和音樂靜音</translation>
    </message>
</context>
<context>
    <name>DialogButtons</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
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
        <translation>不是一般檔案</translation>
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
        <translation>%1: %2,應為 %3</translation>
    </message>
    <message>
        <source>1 value outside its range</source>
        <translation>1 個數值超出範圍</translation>
    </message>
    <message>
        <source>%1 values outside their range</source>
        <translation>%1 個數值超出範圍</translation>
    </message>
</context>
<context>
    <name>NetworkDoctor</name>
    <message>
        <source>name resolution</source>
        <translation>名稱解析</translation>
    </message>
    <message>
        <source>%1 is an address, nothing to look up</source>
        <translation>%1 是位址,不必查詢</translation>
    </message>
    <message>
        <source>no answer for %1 in time</source>
        <translation>%1 未及時得到回應</translation>
    </message>
    <message>
        <source>Check the name server, or use the device server&apos;s IP address.</source>
        <translation>請檢查名稱伺服器,或改用裝置伺服器的 IP 位址。</translation>
    </message>
    <message>
        <source>Check the spelling of the name, or use the device server&apos;s IP address.</source>
        <translation>請檢查名稱拼寫,或改用裝置伺服器的 IP 位址。</translation>
    </message>
    <message>
        <source>%1 is %2</source>
        <translation>%1 是 %2</translation>
    </message>
    <message>
        <source>Nothing listens on port %1 there: check the port number in the device server&apos;s settings and that its service is running.</source>
        <translation>該處 %1 端口沒有服務在監聽:請檢查裝置伺服器設置中的端口號,以及其服務是否在執行。</translation>
    </message>
    <message>
        <source>No answer: check that the device server is switched on and on this network, its address, and any firewall between.</source>
        <translation>沒有回應:請檢查裝置伺服器已開機並在此網路上、它的位址,以及中間的防火牆。</translation>
    </message>
    <message>
        <source>Check this computer&apos;s network connection and route to %1.</source>
        <translation>請檢查本電腦的網路連線及到 %1 的路由。</translation>
    </message>
    <message>
        <source>Check the device server&apos;s address and port.</source>
        <translation>請檢查裝置伺服器的位址和端口。</translation>
    </message>
    <message>
        <source>RFC 2217 negotiation</source>
        <translation>RFC 2217 協商</translation>
    </message>
    <message>
        <source>the device server closed the connection: %1</source>
        <translation>裝置伺服器關閉了連線: %1</translation>
    </message>
    <message>
        <source>Another program may be connected to this port already, or the server cannot open its serial device.</source>
        <translation>可能已有其他程式連到此端口,或伺服器無法開啟其串口裝置。</translation>
    </message>
    <message>
        <source>The port may be a raw TCP port: name it tcp://%1:%2, or turn on RFC 2217 for it on the device server (telnet(rfc2217) in ser2net).</source>
        <translation>此端口可能是純 TCP 端口:請寫成 tcp://%1:%2,或在裝置伺服器上為它開啟 RFC 2217(ser2net 中為 telnet(rfc2217))。</translation>
    </message>
    <message>
        <source>port name</source>
        <translation>端口名稱</translation>
    </message>
    <message>
        <source>Write tcp://HOST:PORT or rfc2217://HOST:PORT.</source>
        <translation>請寫成 tcp://HOST:PORT 或 rfc2217://HOST:PORT。</translation>
    </message>
    <message>
        <source>connection</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>%1 port %2: %3</source>
        <translation>%1 端口 %2: %3</translation>
    </message>
    <message>
        <source>connected to %1 port %2</source>
        <translation>已連到 %1 端口 %2</translation>
    </message>
    <message>
        <source>line settings</source>
        <translation>線路設置</translation>
    </message>
    <message>
        <source>raw TCP: the device server&apos;s own setting is used</source>
        <translation>純 TCP:使用裝置伺服器自己的設置</translation>
    </message>
    <message>
        <source>It must be 9600 baud, 8 data bits, no parity, 1 stop bit; or use rfc2217:// and the line is set from here.</source>
        <translation>必須是 9600 鮑、8 資料位元、無同位、1 停止位元;或改用 rfc2217://,由這裡設置線路。</translation>
    </message>
</context>
<context>
    <name>PresetFiles</name>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>無法儲存 %1: %2</translation>
    </message>
    <message>
        <source>no file name</source>
        <translation>沒有檔名</translation>
    </message>
    <message>
        <source>no file name after the folder</source>
        <translation>資料夾後面沒有檔名</translation>
    </message>
    <message>
        <source>the file name is only an extension</source>
        <translation>檔名只有副檔名</translation>
    </message>
    <message>
        <source>more than %1 bytes</source>
        <translation>超過 %1 位元組</translation>
    </message>
    <message>
        <source>%1 bytes, not %2</source>
        <translation>%1 位元組,不是 %2</translation>
    </message>
    <message>
        <source>%1 bytes, not at least %2</source>
        <translation>%1 位元組,不足 %2</translation>
    </message>
    <message>
        <source>it does not start with the unit file mark</source>
        <translation>檔案開頭沒有機器檔標記</translation>
    </message>
    <message>
        <source>Cannot save: %1</source>
        <translation>無法儲存: %1</translation>
    </message>
</context>
<context>
    <name>PresetList</name>
    <message>
        <source>Store Preset</source>
        <translation>存儲預設</translation>
    </message>
    <message>
        <source>Recall Preset</source>
        <translation>調用預設</translation>
    </message>
    <message>
        <source>Preset Select</source>
        <translation>選擇預設</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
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
        <translation>確定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>關閉(&amp;C)</translation>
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
        <translation>顯示詳情...</translation>
    </message>
    <message>
        <source>Hide Details...</source>
        <translation>隱藏詳情...</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放棄</translation>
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
        <translation>套用</translation>
    </message>
</context>
<context>
    <name>SessionText</name>
    <message>
        <source>COM Port Error!!</source>
        <translation>COM 口錯誤!!</translation>
    </message>
    <message>
        <source>You Must Connect First !!</source>
        <translation>請先連線!!</translation>
    </message>
    <message>
        <source>The Control Unit&apos;s Type is UnMatched!!</source>
        <translation>機器型號不符!!</translation>
    </message>
    <message>
        <source>The Control Unit&apos;s Version is UnMatched!!</source>
        <translation>機器版本不符!!</translation>
    </message>
    <message>
        <source>No Saving Preset Exist!!</source>
        <translation>沒有已存儲的預設!!</translation>
    </message>
    <message>
        <source>Are you Sure to Reset Unit to Factory Default?</source>
        <translation>確定要將機器恢復出廠設置嗎?</translation>
    </message>
    <message>
        <source>Download replaces every user preset and the running settings of the unit. Go on?</source>
        <translation>下傳會取代機器的所有用戶預設和目前設置。要繼續嗎?</translation>
    </message>
    <message>
        <source>Password Error!!</source>
        <translation>密碼錯誤!!</translation>
    </message>
    <message>
        <source>Check Time Out!</source>
        <translation>檢查逾時!</translation>
    </message>
    <message>
        <source>Upload preset now , please wait...</source>
        <translation>正在上傳預設,請稍候...</translation>
    </message>
    <message>
        <source>Download preset now , please wait...</source>
        <translation>正在下傳預設,請稍候...</translation>
    </message>
    <message>
        <source>No COM Port Found.</source>
        <translation>找不到 COM 口。</translation>
    </message>
    <message>
        <source>No Device found.</source>
        <translation>找不到機器。</translation>
    </message>
    <message>
        <source>The unit file holds no stored preset: nothing to restore.</source>
        <translation>整機文件中沒有已存儲的預設,無可恢復。</translation>
    </message>
    <message>
        <source>The download was interrupted.</source>
        <translation>下傳已中斷。</translation>
    </message>
    <message>
        <source> The unit type is unmatched!! </source>
        <translation> 機器型號不符!! </translation>
    </message>
    <message>
        <source> The file can not be loaded all presets !! </source>
        <translation> 文件無法載入全部預設!! </translation>
    </message>
    <message>
        <source> The file not match the machine !! </source>
        <translation> 文件與機器不符!! </translation>
    </message>
    <message>
        <source>USB Hardware Error!! 
 Enter Demo Mode.</source>
        <translation>USB 硬件錯誤!! 
 進入演示模式。</translation>
    </message>
    <message>
        <source>Scaning Port %1 ......</source>
        <translation>正在掃描 %1 ......</translation>
    </message>
</context>
<context>
    <name>StepRecords</name>
    <message>
        <source>time unknown</source>
        <translation>時間不明</translation>
    </message>
    <message>
        <source>The last factory default of this unit was interrupted (%1)</source>
        <translation>此機器上次恢復出廠設置時被中斷(%1)</translation>
    </message>
    <message>
        <source>The last download to this unit was interrupted (%1)</source>
        <translation>上次下載到此機器時被中斷(%1)</translation>
    </message>
    <message>
        <source>The last download to this unit was interrupted at %1 (%2)</source>
        <translation>上次下載到此機器時在 %1 被中斷(%2)</translation>
    </message>
    <message>
        <source>; no backup was taken before it.</source>
        <translation>;之前沒有做備份。</translation>
    </message>
    <message>
        <source>; the backup %1 holds what the unit had before.</source>
        <translation>;備份 %1 保存了機器之前的內容。</translation>
    </message>
    <message>
        <source>Cannot make the folder %1</source>
        <translation>無法建立資料夾 %1</translation>
    </message>
    <message>
        <source>Cannot write the record %1: %2</source>
        <translation>無法寫入紀錄 %1: %2</translation>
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
        <translation>頻率</translation>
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
        <translation>類型</translation>
    </message>
    <message>
        <source>ByPass</source>
        <translation>旁通</translation>
    </message>
    <message>
        <source>Band %1 frequency</source>
        <translation>第 %1 段頻率</translation>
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
        <translation>第 %1 段類型</translation>
    </message>
    <message>
        <source>Band %1 bypass: the band is heard flat while ticked</source>
        <translation>第 %1 段旁通:勾選時此段不起作用</translation>
    </message>
    <message>
        <source>Space ticks and unticks it</source>
        <translation>空白鍵勾選或取消</translation>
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
        <translation>(無法讀取)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>無</translation>
    </message>
    <message>
        <source>download</source>
        <translation>下傳</translation>
    </message>
    <message>
        <source>factory default</source>
        <translation>恢復出廠</translation>
    </message>
    <message>
        <source>store %1</source>
        <translation>存儲 %1</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>整機數據備份</translation>
    </message>
    <message>
        <source>Taken before each download, factory default and store over a stored preset; the newest %1 are kept.</source>
        <translation>每次下傳、恢復出廠設置及覆蓋已存儲預設之前自動備份;保留最新的 %1 份。</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Unit version</source>
        <translation>機器版本</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>備份原因</translation>
    </message>
    <message>
        <source>Stored presets</source>
        <translation>已存儲的預設</translation>
    </message>
    <message>
        <source>Restore...</source>
        <translation>恢復...</translation>
    </message>
</context>
<context>
    <name>TfmCom</name>
    <message>
        <source>COM Setup</source>
        <translation>COM口設置</translation>
    </message>
    <message>
        <source>COM Port</source>
        <translation>COM 口</translation>
    </message>
    <message>
        <source>Rooms</source>
        <translation>房間</translation>
    </message>
    <message>
        <source>Other port:</source>
        <translation>其他端口:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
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
        <translation>連線說明</translation>
    </message>
    <message>
        <source>Check again</source>
        <translation>再檢查一次</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Connection help…</source>
        <translation>連線說明…</translation>
    </message>
    <message>
        <source>Checking the connection…</source>
        <translation>正在檢查連線…</translation>
    </message>
    <message>
        <source>Verdict: %1</source>
        <translation>結論:%1</translation>
    </message>
    <message>
        <source>a unit answers on %1.</source>
        <translation>%1 上的機器有回應。</translation>
    </message>
    <message>
        <source>no unit answered. Nothing else looks wrong: check the unit and its cable.</source>
        <translation>沒有機器回應。其他都正常:請檢查機器及連接線。</translation>
    </message>
    <message>
        <source>no unit answered. First problem: %1</source>
        <translation>沒有機器回應。第一個問題:%1</translation>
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
        <translation>解鎖</translation>
    </message>
    <message>
        <source>UnLock Password</source>
        <translation>解鎖密碼</translation>
    </message>
</context>
<context>
    <name>TfmLockSetup</name>
    <message>
        <source>The unit is locked. Its password will be asked for at the next connection.</source>
        <translation>機器已上鎖。下次連線時會要求輸入密碼。</translation>
    </message>
    <message>
        <source>Lock Setup</source>
        <translation>操作鎖</translation>
    </message>
    <message>
        <source>Lock Password</source>
        <translation>鎖定密碼</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>確認密碼</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>顯示密碼</translation>
    </message>
</context>
<context>
    <name>TfmMain</name>
    <message>
        <source>Open</source>
        <translation>打開</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>Text presets (*.json)</source>
        <translation>文字預設 (*.json)</translation>
    </message>
    <message>
        <source>Preset or unit files (*.prs *.unt)</source>
        <translation>預設或整機文件 (*.prs *.unt)</translation>
    </message>
    <message>
        <source>Read back: the unit holds every preset as sent.</source>
        <translation>讀回核對:機器的所有預設與送出的一致。</translation>
    </message>
    <message>
        <source>Read back: the unit did not keep every preset as sent.</source>
        <translation>讀回核對:機器有預設與送出的不一致。</translation>
    </message>
    <message>
        <source>No backup of the unit could be written, so nothing was changed.</source>
        <translation>無法寫入機器的備份,所以沒有做任何修改。</translation>
    </message>
    <message>
        <source>Backup: %1</source>
        <translation>備份:%1</translation>
    </message>
    <message>
        <source>The download replaces these values of the unit (they are in the backup just taken):</source>
        <translation>下傳會取代機器的以下數值(已在剛才的備份中):</translation>
    </message>
    <message>
        <source>The file cannot be written as text.</source>
        <translation>此文件無法寫成文字。</translation>
    </message>
    <message>
        <source>Cannot save %1</source>
        <translation>無法保存 %1</translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <translation>無法讀取 %1</translation>
    </message>
    <message>
        <source>The text preset was not imported; nothing was written.</source>
        <translation>文字預設未匯入,沒有寫入任何內容。</translation>
    </message>
    <message>
        <source>Preset files (*.prs)</source>
        <translation>預設文件 (*.prs)</translation>
    </message>
    <message>
        <source>Unit files (*.unt)</source>
        <translation>整機文件 (*.unt)</translation>
    </message>
    <message>
        <source>Room sheets (*.pdf)</source>
        <translation>房間設定表 (*.pdf)</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要取代它嗎?</translation>
    </message>
    <message>
        <source>Applying this file changes these values of the unit:</source>
        <translation>套用此文件會修改機器的以下數值:</translation>
    </message>
    <message>
        <source>Read back: the unit holds the file&apos;s values.</source>
        <translation>讀回核對:機器的數值與文件一致。</translation>
    </message>
    <message>
        <source>Read back: the unit did not keep every value of the file.</source>
        <translation>讀回核對:機器有數值與文件不一致。</translation>
    </message>
    <message>
        <source>Start tunsora-editor --demo to try every feature with a simulated unit.</source>
        <translation>執行 tunsora-editor --demo,可用模擬機器試用所有功能。</translation>
    </message>
    <message>
        <source>Serial ports belong to the group dialout. Add yourself with
    sudo usermod -aG dialout $USER
then log out and in again.</source>
        <translation>串口屬於 dialout 群組。用以下命令加入:
    sudo usermod -aG dialout $USER
然後登出再登入。</translation>
    </message>
    <message>
        <source>The rooms file cannot be used.</source>
        <translation>房間文件無法使用。</translation>
    </message>
    <message>
        <source>The file holds values outside their range; nothing was changed.</source>
        <translation>文件中有超出範圍的數值,沒有做任何修改。</translation>
    </message>
    <message>
        <source>The unit holds %1 (shown at the nearest, never sent back): %2</source>
        <translation>機器中有%1(以最接近的值顯示,不會送回):%2</translation>
    </message>
    <message>
        <source>Download the unit file again with File &gt; Download.</source>
        <translation>請用「文件 &gt; 由PC下傳整機數據」再次下傳整機文件。</translation>
    </message>
    <message>
        <source>To put it back, choose File &gt; Backups..., select the backup of %1 and click Restore.</source>
        <translation>要恢復,請選「文件 &gt; 整機數據備份...」,選擇 %1 的備份,再按「恢復...」。</translation>
    </message>
    <message>
        <source>The backup is no longer in %1.</source>
        <translation>備份已不在 %1 中。</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>This backup was taken on %1 from a unit of version %2; the editor is connected to %3, a unit of version %4.</source>
        <translation>此備份取自 %1,機器版本 %2;編輯器目前連線的是 %3,機器版本 %4。</translation>
    </message>
    <message>
        <source>Export as text: the working set or a file?</source>
        <translation>匯出為文字:目前的設置還是文件?</translation>
    </message>
    <message>
        <source>The working set is written as the window shows it; a preset or unit file as it is on disk.</source>
        <translation>目前的設置按視窗顯示的數值寫出;預設或整機文件按磁碟上的內容寫出。</translation>
    </message>
    <message>
        <source>&amp;Working set</source>
        <translation>目前的設置(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;File...</source>
        <translation>文件(&amp;F)...</translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>打開 %1</translation>
    </message>
    <message>
        <source>Download %1 into the unit?</source>
        <translation>要把 %1 下傳到機器嗎?</translation>
    </message>
    <message>
        <source>Connect to try again.</source>
        <translation>按「連線」再試一次。</translation>
    </message>
    <message>
        <source>When %1 is back, the editor&apos;s settings are sent to it.</source>
        <translation>%1 恢復後,會把編輯器的設置送過去。</translation>
    </message>
    <message>
        <source>When %1 is back, asks whether to send the changes made off line or take the unit&apos;s settings.</source>
        <translation>%1 恢復後,會詢問要送出離線時的修改,還是讀取機器的設置。</translation>
    </message>
    <message>
        <source>Reconnects by itself when %1 is back.</source>
        <translation>%1 恢復後會自動重新連線。</translation>
    </message>
    <message>
        <source>The user manual was not found.</source>
        <translation>找不到使用手冊。</translation>
    </message>
    <message>
        <source>It was looked for in:
%1</source>
        <translation>已在以下位置尋找:
%1</translation>
    </message>
    <message>
        <source>No browser could open the user manual.</source>
        <translation>沒有瀏覽器能打開使用手冊。</translation>
    </message>
    <message>
        <source>Open this file yourself:
%1</source>
        <translation>請自行打開此文件:
%1</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>使用手冊(&amp;M)</translation>
    </message>
</context>
<context>
    <name>TfmNetwork</name>
    <message>
        <source>Device Scan</source>
        <translation>掃描機器</translation>
    </message>
    <message>
        <source>Start Scan</source>
        <translation>開始掃描</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>離開</translation>
    </message>
    <message>
        <source>Scan stopped.</source>
        <translation>掃描已停止。</translation>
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
        <translation>移相器設置</translation>
    </message>
    <message>
        <source>Bypass</source>
        <translation>旁通</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送出</translation>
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
        <translation>處理中</translation>
    </message>
</context>
<context>
    <name>TfmReverb</name>
    <message>
        <source>Reverb Setting</source>
        <translation>混響設置</translation>
    </message>
</context>
<context>
    <name>TfmStoreName</name>
    <message>
        <source>Preset Name</source>
        <translation>預設名稱</translation>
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
        <translation>純數字</translation>
    </message>
    <message>
        <source>this box only shows its value</source>
        <translation>此欄只顯示數值</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>&quot;%1&quot; 不是數字</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no unit here; use %2</source>
        <translation>&quot;%1&quot; 不是這裡的單位;請用 %2</translation>
    </message>
</context>
</TS>

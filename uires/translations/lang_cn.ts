<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWnd</name>
    <message>
        <source>Keylume</source>
        <translation>Keylume</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Profile 1</source>
        <translation>配置 1</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Hide to tray</source>
        <translation>隐藏到托盘</translation>
    </message>
    <message>
        <source>Maximise</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>KEYBOARD</source>
        <translation>键盘</translation>
    </message>
    <message>
        <source>Click a key to give it a new function</source>
        <translation>点击按键为其设置新功能</translation>
    </message>
    <message>
        <source>MAIN LIGHTING</source>
        <translation>主灯效</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>灯效</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>常亮</translation>
    </message>
    <message>
        <source>Custom colours</source>
        <translation>自定义颜色</translation>
    </message>
    <message>
        <source>Breathing</source>
        <translation>呼吸</translation>
    </message>
    <message>
        <source>Spectrum cycle</source>
        <translation>光谱循环</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>波浪</translation>
    </message>
    <message>
        <source>Rainbow wave</source>
        <translation>彩虹波浪</translation>
    </message>
    <message>
        <source>Flowing light</source>
        <translation>流光</translation>
    </message>
    <message>
        <source>Sine wave</source>
        <translation>正弦波</translation>
    </message>
    <message>
        <source>Reactive</source>
        <translation>触发</translation>
    </message>
    <message>
        <source>Ripple</source>
        <translation>涟漪</translation>
    </message>
    <message>
        <source>Raindrops</source>
        <translation>雨滴</translation>
    </message>
    <message>
        <source>Starlight</source>
        <translation>星光</translation>
    </message>
    <message>
        <source>Aurora</source>
        <translation>极光</translation>
    </message>
    <message>
        <source>Fireworks</source>
        <translation>烟花</translation>
    </message>
    <message>
        <source>Snake</source>
        <translation>贪吃蛇</translation>
    </message>
    <message>
        <source>Crosshair</source>
        <translation>十字光标</translation>
    </message>
    <message>
        <source>Heartbeat</source>
        <translation>心跳</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>聚光灯</translation>
    </message>
    <message>
        <source>Radar</source>
        <translation>雷达</translation>
    </message>
    <message>
        <source>Neon glow</source>
        <translation>霓虹</translation>
    </message>
    <message>
        <source>Rainbow swirl</source>
        <translation>彩虹漩涡</translation>
    </message>
    <message>
        <source>Music rhythm</source>
        <translation>音乐律动</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>向左</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>向右</translation>
    </message>
    <message>
        <source>Rhythm</source>
        <translation>律动</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>脉冲</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>光谱</translation>
    </message>
    <message>
        <source>SIDE LIGHT</source>
        <translation>侧灯</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Colour cycle</source>
        <translation>色彩循环</translation>
    </message>
    <message>
        <source>Rainbow flow</source>
        <translation>彩虹流动</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>Restore factory settings</source>
        <translation>恢复出厂设置</translation>
    </message>
</context>
<context>
    <name>MacroRecordDlg</name>
    <message>
        <source>Key assignment</source>
        <translation>按键设置</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Selected key:</source>
        <translation>所选按键：</translation>
    </message>
    <message>
        <source>Macro</source>
        <translation>宏</translation>
    </message>
    <message>
        <source>Macro groups</source>
        <translation>宏分组</translation>
    </message>
    <message>
        <source>Key actions</source>
        <translation>按键动作</translation>
    </message>
    <message>
        <source>Click a group to show its actions; double-click to rename it.</source>
        <translation>单击分组显示其动作，双击重命名。</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Add a macro group</source>
        <translation>添加宏分组</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete the selected macro group</source>
        <translation>删除所选宏分组</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Add macro groups from a file</source>
        <translation>从文件导入宏分组</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Save the selected macro group to a file</source>
        <translation>将所选宏分组保存到文件</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move the selected action up</source>
        <translation>上移所选动作</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Move the selected action down</source>
        <translation>下移所选动作</translation>
    </message>
    <message>
        <source>Delete the selected action</source>
        <translation>删除所选动作</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Delete every action of the group</source>
        <translation>删除该分组的全部动作</translation>
    </message>
    <message>
        <source>Start record</source>
        <translation>开始录制</translation>
    </message>
    <message>
        <source>Record key presses and releases into the selected group</source>
        <translation>将按键的按下与抬起录制到所选分组</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>重复</translation>
    </message>
    <message>
        <source>How many times the macro plays for each key press</source>
        <translation>每次按键宏的执行次数</translation>
    </message>
    <message>
        <source>Record delays</source>
        <translation>录制延时</translation>
    </message>
    <message>
        <source>Fixed delay</source>
        <translation>固定延时</translation>
    </message>
    <message>
        <source>No delay</source>
        <translation>无延时</translation>
    </message>
    <message>
        <source>Delay after each recorded action, in milliseconds</source>
        <translation>每个录制动作之后的延时（毫秒）</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
    <message>
        <source>Single key</source>
        <translation>单键</translation>
    </message>
    <message>
        <source>Press the key that the selected key is to send.</source>
        <translation>请按下所选按键要发送的按键。</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>功能键</translation>
    </message>
    <message>
        <source>Choose the media key or program the selected key starts.</source>
        <translation>选择所选按键启动的多媒体键或程序。</translation>
    </message>
    <message>
        <source>Combination</source>
        <translation>组合键</translation>
    </message>
    <message>
        <source>Choose the key combination the selected key sends.</source>
        <translation>选择所选按键发送的组合键。</translation>
    </message>
    <message>
        <source>Remove assignment</source>
        <translation>取消设置</translation>
    </message>
    <message>
        <source>Give the selected key back its own function</source>
        <translation>恢复所选按键的原有功能</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>key down</source>
        <translation>按下</translation>
    </message>
    <message>
        <source>key up</source>
        <translation>抬起</translation>
    </message>
    <message>
        <source>replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Select the macro group to export first.</source>
        <translation>请先选择要导出的宏分组。</translation>
    </message>
    <message>
        <source>The file cannot be written.</source>
        <translation>无法写入该文件。</translation>
    </message>
    <message>
        <source>Macro files (*.xml);;All files (*)</source>
        <translation>宏文件 (*.xml);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Import macro groups</source>
        <translation>导入宏分组</translation>
    </message>
    <message>
        <source>Export macro group</source>
        <translation>导出宏分组</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>键码</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Delay (ms)</source>
        <translation>延时 (毫秒)</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>无法读取该文件。</translation>
    </message>
    <message>
        <source>The file is not a macro file.</source>
        <translation>该文件不是宏文件。</translation>
    </message>
    <message>
        <source>The file holds no macro group.</source>
        <translation>该文件中没有宏分组。</translation>
    </message>
</context>
<context>
    <name></name>
    <message>
        <source>Please insert USB device!</source>
        <translation>请插入USB设备！</translation>
    </message>
    <message>
        <source>The keyboard is connected, but this user may not open it. Install the udev rule 70-keylume.rules (the Keylume package does; from the source tree: sudo cp packaging/udev/70-keylume.rules /etc/udev/rules.d/), then run: sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger, and start Keylume again.</source>
        <translation>键盘已连接，但当前用户无权打开它。请安装 udev 规则 70-keylume.rules（Keylume 软件包会安装它；从源码目录安装：sudo cp packaging/udev/70-keylume.rules /etc/udev/rules.d/），然后运行：sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger，再重新启动 Keylume。</translation>
    </message>
    <message>
        <source>Please insert USB device</source>
        <translation>请插入USB设备</translation>
    </message>
    <message>
        <source>The firmware is already the latest version and no upgrade is required.</source>
        <translation>固件已是最新版本，无需升级。</translation>
    </message>
    <message>
        <source>All settings will be restored, are you sure you want to continue?</source>
        <translation>所有设置将被恢复，确定要继续吗？</translation>
    </message>
    <message>
        <source>Keylume keyboard utility</source>
        <translation>Keylume 键盘驱动</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>: </source>
        <translation>：</translation>
    </message>
    <message>
        <source>Early version</source>
        <translation>早期版本</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>音量加</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>音量减</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>播放/暂停</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>下一曲</translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation>上一曲</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Media player</source>
        <translation>媒体播放器</translation>
    </message>
    <message>
        <source>Mail key</source>
        <translation>邮件键</translation>
    </message>
    <message>
        <source>Calculator key</source>
        <translation>计算器键</translation>
    </message>
    <message>
        <source>My computer</source>
        <translation>我的电脑</translation>
    </message>
    <message>
        <source>Browser home</source>
        <translation>浏览器主页</translation>
    </message>
    <message>
        <source>Browser back</source>
        <translation>浏览器后退</translation>
    </message>
    <message>
        <source>Browser forward</source>
        <translation>浏览器前进</translation>
    </message>
    <message>
        <source>Browser refresh</source>
        <translation>浏览器刷新</translation>
    </message>
    <message>
        <source>Browser search</source>
        <translation>浏览器搜索</translation>
    </message>
    <message>
        <source>Web browser</source>
        <translation>网页浏览器</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>邮件</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>计算器</translation>
    </message>
    <message>
        <source>File manager</source>
        <translation>文件管理器</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>终端</translation>
    </message>
    <message>
        <source>System monitor</source>
        <translation>系统监视器</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Lock screen</source>
        <translation>锁定屏幕</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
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
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>New tab</source>
        <translation>新建标签页</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>关闭标签页</translation>
    </message>
    <message>
        <source>Reopen closed tab</source>
        <translation>恢复关闭的标签页</translation>
    </message>
    <message>
        <source>Switch window</source>
        <translation>切换窗口</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>关闭窗口</translation>
    </message>
    <message>
        <source>Show desktop</source>
        <translation>显示桌面</translation>
    </message>
    <message>
        <source>Lock screen (Super+L)</source>
        <translation>锁定屏幕 (Super+L)</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Screenshot of an area</source>
        <translation>区域截图</translation>
    </message>
</context>
<context>
    <name>menu</name>
    <message>
        <source>Firmware check</source>
        <translation>固件检测</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Start with the desktop</source>
        <translation>随桌面启动</translation>
    </message>
</context>
<context>
    <name>KeepRunning</name>
    <message>
        <source>Keyboard not connected</source>
        <translation>键盘未连接</translation>
    </message>
</context>
<!-- The keep-running option's menu item: menu texts are translated in "menu". -->
<context>
    <name>menu</name>
    <message>
        <source>Keep running without the keyboard</source>
        <translation>无键盘时保持运行</translation>
    </message>
</context>
<context>
    <name>Profiles</name>
    <message>
        <source>Profiles</source>
        <translation>配置文件</translation>
    </message>
    <message>
        <source>New profile</source>
        <translation>新建配置文件</translation>
    </message>
    <message>
        <source>Rename profile...</source>
        <translation>重命名配置文件...</translation>
    </message>
    <message>
        <source>Delete profile</source>
        <translation>删除配置文件</translation>
    </message>
    <message>
        <source>Profile name:</source>
        <translation>配置文件名称：</translation>
    </message>
    <message>
        <source>Profile %1</source>
        <translation>配置文件 %1</translation>
    </message>
    <message>
        <source>Delete the profile &quot;%1&quot; with its lighting and key assignments?</source>
        <translation>删除配置文件“%1”及其灯光和按键设置吗？</translation>
    </message>
    <message>
        <source>This name cannot be used. A profile name is unique, 1 to 64 bytes long, not only digits, and does not begin or end with a blank.</source>
        <translation>无法使用此名称。配置文件名称必须唯一，长度为 1 到 64 字节，不能只由数字组成，首尾不能有空格。</translation>
    </message>
    <message>
        <source>Right-click for a new profile, or to rename or delete this one</source>
        <translation>右键单击可新建配置文件，或重命名、删除当前配置文件</translation>
    </message>
    <message>
        <source>The profiles could not be saved; nothing was changed.</source>
        <translation>无法保存配置文件，未做任何更改。</translation>
    </message>
</context>
<context>
    <name>KeyAssignment</name>
    <message>
        <source>Choose the macro group this key is to play.</source>
        <translation>请选择该键要播放的宏组。</translation>
    </message>
    <message>
        <source>Choose the key this key is to send.</source>
        <translation>请选择该键要发送的按键。</translation>
    </message>
    <message>
        <source>The chosen key is not on the keyboard picture.</source>
        <translation>所选按键不在键盘图上。</translation>
    </message>
    <message>
        <source>Choose the function this key is to start.</source>
        <translation>请选择该键要启动的功能。</translation>
    </message>
    <message>
        <source>Choose the key combination this key is to send.</source>
        <translation>请选择该键要发送的组合键。</translation>
    </message>
    <message>
        <source>The chosen key combination has no keys.</source>
        <translation>所选组合键不含任何按键。</translation>
    </message>
    <message>
        <source>Choose what this key is to do on one of the tabs.</source>
        <translation>请在某个选项卡上选择该键要做什么。</translation>
    </message>
    <message>
        <source>This key has an assignment of a kind this version does not know. It stays unless you choose another one.</source>
        <translation>该键的设置属于本版本不认识的类型。除非您另选一种，否则它保持不变。</translation>
    </message>
    <message>
        <source>The macro group "%1" that this key plays no longer exists. The key keeps playing its stored copy; choose a group to replace it.</source>
        <translation>该键播放的宏组“%1”已不存在。该键继续播放其保存的副本；请选择一个宏组来替换它。</translation>
    </message>
    <message>
        <source>The function "%1" that this key starts is no longer in the configuration. The key keeps its stored copy; choose a function to replace it.</source>
        <translation>该键启动的功能“%1”已不在配置中。该键保留其保存的副本；请选择一个功能来替换它。</translation>
    </message>
    <message>
        <source>The key combination "%1" that this key sends is no longer in the configuration. The key keeps its stored copy; choose a combination to replace it.</source>
        <translation>该键发送的组合键“%1”已不在配置中。该键保留其保存的副本；请选择一个组合键来替换它。</translation>
    </message>
    <message>
        <source>Recording needs the key functions, which are off (see the main window). Add the actions by hand with "Add action".</source>
        <translation>录制需要按键功能，但按键功能已关闭（见主窗口）。请用“添加动作”手动添加动作。</translation>
    </message>
    <message>
        <source>The key functions are off, so a key press cannot be captured: choose the key from the list.</source>
        <translation>按键功能已关闭，无法捕获按键：请从列表中选择按键。</translation>
    </message>
    <message>
        <source>Or choose the key:</source>
        <translation>或选择按键：</translation>
    </message>
    <message>
        <source>Delete the macro group "%1"?</source>
        <translation>删除宏组“%1”？</translation>
    </message>
    <message>
        <source>Keys assigned from it: %1. They keep playing their stored copies.</source>
        <translation>由它设置的按键：%1。这些按键继续播放其保存的副本。</translation>
    </message>
    <message>
        <source>No key was assigned from it.</source>
        <translation>没有按键由它设置。</translation>
    </message>
    <message>
        <source>Add action</source>
        <translation>添加动作</translation>
    </message>
    <message>
        <source>Change action</source>
        <translation>修改动作</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Add a key action by hand after the selected one</source>
        <translation>在所选动作之后手动添加一个按键动作</translation>
    </message>
    <message>
        <source>Change the key, state and delay of the selected action</source>
        <translation>修改所选动作的按键、状态和延时</translation>
    </message>
    <message>
        <source>Copy the selected action below it</source>
        <translation>在所选动作下方复制一份</translation>
    </message>
    <message>
        <source>Select an action first.</source>
        <translation>请先选择一个动作。</translation>
    </message>
    <message>
        <source>Key action</source>
        <translation>按键动作</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>动作</translation>
    </message>
    <message>
        <source>Delay after it</source>
        <translation>之后延时</translation>
    </message>
    <message>
        <source>Or click the key on the keyboard:</source>
        <translation>或在键盘图上点击按键：</translation>
    </message>
    <message>
        <source>Press</source>
        <translation>按下</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>松开</translation>
    </message>
    <message>
        <source>Press and release</source>
        <translation>按下并松开</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> 毫秒</translation>
    </message>
    <message>
        <source>Key functions are off: assigned keys (marked) do nothing and macros cannot be recorded.</source>
        <translation>按键功能已关闭：已设置的按键（已标记）不起作用，也无法录制宏。</translation>
    </message>
    <message>
        <source>Keylume cannot use /dev/uinput (%1).</source>
        <translation>Keylume 无法使用 /dev/uinput（%1）。</translation>
    </message>
    <message>
        <source>Keylume may not read the keyboards' input devices (/dev/input/event*).</source>
        <translation>Keylume 无权读取键盘的输入设备（/dev/input/event*）。</translation>
    </message>
    <message>
        <source>The keyboard hook could not be installed.</source>
        <translation>无法安装键盘钩子。</translation>
    </message>
    <message>
        <source>To turn them on, add your user to the "input" group (sudo usermod -aG input $USER; with the udev rule 70-keylume.rules installed this covers /dev/uinput too), log in again and restart Keylume. This is opt-in: that group may read every keystroke.</source>
        <translation>要开启按键功能，请把您的用户加入“input”组（sudo usermod -aG input $USER；安装 udev 规则 70-keylume.rules 后它也涵盖 /dev/uinput），重新登录并重新启动 Keylume。这是可选的：该组的成员可以读取所有按键。</translation>
    </message>
    <message>
        <source>%1 (inactive: key functions are off)</source>
        <translation>%1（未生效：按键功能已关闭）</translation>
    </message>
    <message>
        <source>Key functions are off</source>
        <translation>按键功能已关闭</translation>
    </message>
    <message>
        <source>How to turn them on</source>
        <translation>如何开启</translation>
    </message>
    <message>
        <source>Assigned keys</source>
        <translation>已设置的按键</translation>
    </message>
    <message>
        <source>Every assigned key and what it does</source>
        <translation>所有已设置的按键及其作用</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>作用</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>No key has an assignment yet: click a key on the keyboard.</source>
        <translation>还没有设置任何按键：请点击键盘上的按键。</translation>
    </message>
    <message>
        <source>Remove the assignment of %1?</source>
        <translation>移除 %1 的设置？</translation>
    </message>
    <message>
        <source>Macro</source>
        <translation>宏</translation>
    </message>
    <message>
        <source>Single key</source>
        <translation>单键</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message>
        <source>Combination</source>
        <translation>组合键</translation>
    </message>
    <message>
        <source>Unknown kind</source>
        <translation>未知类型</translation>
    </message>
    <message>
        <source>plays %1 (%2 actions), %3 times</source>
        <translation>播放 %1（%2 个动作），%3 次</translation>
    </message>
    <message>
        <source>sends %1</source>
        <translation>发送 %1</translation>
    </message>
    <message>
        <source>starts %1</source>
        <translation>启动 %1</translation>
    </message>
    <message>
        <source>Restore the factory settings? This resets the lighting to its defaults, removes every key assignment (with the macros, functions and combinations assigned to keys) and resets the macro editor's choices. All profiles are removed; one profile with the default lighting and no key assignments remains. The macro groups stay. This cannot be undone.</source>
        <translation>恢复出厂设置？这会把灯光恢复为默认值，移除所有按键设置（连同设置给按键的宏、功能和组合键），并重置宏编辑器的选择。所有配置文件将被删除，只保留一个使用默认灯光且无按键设置的配置文件。宏组保留。此操作无法撤销。</translation>
    </message>
</context>
<context>
    <name>WindowAccess</name>
    <message>
        <source>Arrow keys choose a key; Enter or Space gives it a new function</source>
        <translation>方向键选择按键，回车或空格为其设置新功能</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Brightness of the effect</source>
        <translation>效果的亮度</translation>
    </message>
    <message>
        <source>Chinese interface</source>
        <translation>中文界面</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Closes the dialog without assigning, as Cancel does</source>
        <translation>不作设置关闭对话框，与取消相同</translation>
    </message>
    <message>
        <source>Closes the window and ends the program</source>
        <translation>关闭窗口并退出程序</translation>
    </message>
    <message>
        <source>Direction of the effect</source>
        <translation>效果的方向</translation>
    </message>
    <message>
        <source>English interface</source>
        <translation>英文界面</translation>
    </message>
    <message>
        <source>Key to send</source>
        <translation>要发送的按键</translation>
    </message>
    <message>
        <source>The key this key sends, chosen from a list</source>
        <translation>从列表中选择此按键发送的按键</translation>
    </message>
    <message>
        <source>Fixed delay in milliseconds</source>
        <translation>固定延时（毫秒）</translation>
    </message>
    <message>
        <source>Gives the selected key back its own function</source>
        <translation>使选中的按键恢复其原有功能</translation>
    </message>
    <message>
        <source>Gives the window its size before maximizing</source>
        <translation>使窗口恢复最大化之前的大小</translation>
    </message>
    <message>
        <source>Hide to the tray</source>
        <translation>隐藏到托盘</translation>
    </message>
    <message>
        <source>Hides the window; key functions keep working</source>
        <translation>隐藏窗口，按键功能继续生效</translation>
    </message>
    <message>
        <source>How many times the macro runs per key press</source>
        <translation>每次按键宏执行的次数</translation>
    </message>
    <message>
        <source>Key actions</source>
        <translation>按键动作</translation>
    </message>
    <message>
        <source>Key combination</source>
        <translation>组合键</translation>
    </message>
    <message>
        <source>Keyboard picture</source>
        <translation>键盘图</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>键盘快捷键</translation>
    </message>
    <message>
        <source>Kind of key function</source>
        <translation>按键功能类型</translation>
    </message>
    <message>
        <source>Lighting effect</source>
        <translation>灯光效果</translation>
    </message>
    <message>
        <source>Macro groups</source>
        <translation>宏组</translation>
    </message>
    <message>
        <source>Macro, single key, media key or program, or key combination</source>
        <translation>宏、单键、媒体键或程序、组合键</translation>
    </message>
    <message>
        <source>Makes the window fill the screen</source>
        <translation>使窗口充满屏幕</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Media key or program</source>
        <translation>媒体键或程序</translation>
    </message>
    <message>
        <source>Menu: firmware check, start with the desktop, exit</source>
        <translation>菜单：固件检查、随桌面启动、退出</translation>
    </message>
    <message>
        <source>Minimize the dialog</source>
        <translation>最小化对话框</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Records key presses and releases into the selected group</source>
        <translation>将按键的按下和松开录制到选中的宏组</translation>
    </message>
    <message>
        <source>Repeat count</source>
        <translation>重复次数</translation>
    </message>
    <message>
        <source>Resets every setting of the program and the keyboard</source>
        <translation>重置程序和键盘的全部设置</translation>
    </message>
    <message>
        <source>Restore size</source>
        <translation>还原大小</translation>
    </message>
    <message>
        <source>Restore the dialog size</source>
        <translation>还原对话框大小</translation>
    </message>
    <message>
        <source>Shows the interface in Chinese</source>
        <translation>以中文显示界面</translation>
    </message>
    <message>
        <source>Shows the interface in English</source>
        <translation>以英文显示界面</translation>
    </message>
    <message>
        <source>Side light level</source>
        <translation>侧灯级别</translation>
    </message>
    <message>
        <source>Side light mode</source>
        <translation>侧灯模式</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Speed of the effect</source>
        <translation>效果的速度</translation>
    </message>
    <message>
        <source>Speed or brightness of the side light mode</source>
        <translation>侧灯模式的速度或亮度</translation>
    </message>
    <message>
        <source>Tab, Shift+Tab: next or previous control
Arrow keys: next key on the keyboard picture
Enter or Space: give the focused key a new function
Esc: cancel the key assignment dialog
Ctrl+Q: quit
F1: this list</source>
        <translation>Tab、Shift+Tab：下一个或上一个控件
方向键：键盘图上的相邻按键
回车或空格：为焦点按键设置新功能
Esc：取消按键设置对话框
Ctrl+Q：退出
F1：本列表</translation>
    </message>
    <message>
        <source>Take the next key press</source>
        <translation>录入下一次按键</translation>
    </message>
    <message>
        <source>The delay after every action when the fixed delay is chosen</source>
        <translation>选择固定延时时每个动作之后的延时</translation>
    </message>
    <message>
        <source>The key actions of the selected macro group</source>
        <translation>选中宏组的按键动作</translation>
    </message>
    <message>
        <source>The key combination the selected key sends</source>
        <translation>选中按键发送的组合键</translation>
    </message>
    <message>
        <source>The lighting profile shown</source>
        <translation>当前显示的灯光配置</translation>
    </message>
    <message>
        <source>The macro groups; the selected one is assigned</source>
        <translation>宏组列表；选中的宏组将被设置</translation>
    </message>
    <message>
        <source>The main lighting effect of the keyboard</source>
        <translation>键盘的主灯光效果</translation>
    </message>
    <message>
        <source>The mode of the side light</source>
        <translation>侧灯的模式</translation>
    </message>
    <message>
        <source>What the rhythm effect shows</source>
        <translation>律动效果的显示方式</translation>
    </message>
    <message>
        <source>What the selected key starts</source>
        <translation>选中按键启动的功能</translation>
    </message>
</context>
</TS>

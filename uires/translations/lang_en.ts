<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MainWnd</name>
    <message>
        <source>Keylume</source>
        <translation>Keylume</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Profile 1</source>
        <translation>Profile 1</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Hide to tray</source>
        <translation>Hide to tray</translation>
    </message>
    <message>
        <source>Maximise</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>KEYBOARD</source>
        <translation>KEYBOARD</translation>
    </message>
    <message>
        <source>Click a key to give it a new function</source>
        <translation>Click a key to give it a new function</translation>
    </message>
    <message>
        <source>MAIN LIGHTING</source>
        <translation>MAIN LIGHTING</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Custom colours</source>
        <translation>Custom colours</translation>
    </message>
    <message>
        <source>Breathing</source>
        <translation>Breathing</translation>
    </message>
    <message>
        <source>Spectrum cycle</source>
        <translation>Spectrum cycle</translation>
    </message>
    <message>
        <source>Wave</source>
        <translation>Wave</translation>
    </message>
    <message>
        <source>Rainbow wave</source>
        <translation>Rainbow wave</translation>
    </message>
    <message>
        <source>Flowing light</source>
        <translation>Flowing light</translation>
    </message>
    <message>
        <source>Sine wave</source>
        <translation>Sine wave</translation>
    </message>
    <message>
        <source>Reactive</source>
        <translation>Reactive</translation>
    </message>
    <message>
        <source>Ripple</source>
        <translation>Ripple</translation>
    </message>
    <message>
        <source>Raindrops</source>
        <translation>Raindrops</translation>
    </message>
    <message>
        <source>Starlight</source>
        <translation>Starlight</translation>
    </message>
    <message>
        <source>Aurora</source>
        <translation>Aurora</translation>
    </message>
    <message>
        <source>Fireworks</source>
        <translation>Fireworks</translation>
    </message>
    <message>
        <source>Snake</source>
        <translation>Snake</translation>
    </message>
    <message>
        <source>Crosshair</source>
        <translation>Crosshair</translation>
    </message>
    <message>
        <source>Heartbeat</source>
        <translation>Heartbeat</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>Spotlight</translation>
    </message>
    <message>
        <source>Radar</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>Neon glow</source>
        <translation>Neon glow</translation>
    </message>
    <message>
        <source>Rainbow swirl</source>
        <translation>Rainbow swirl</translation>
    </message>
    <message>
        <source>Music rhythm</source>
        <translation>Music rhythm</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Rhythm</source>
        <translation>Rhythm</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>Pulse</translation>
    </message>
    <message>
        <source>Spectrum</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>SIDE LIGHT</source>
        <translation>SIDE LIGHT</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Colour cycle</source>
        <translation>Colour cycle</translation>
    </message>
    <message>
        <source>Rainbow flow</source>
        <translation>Rainbow flow</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Restore factory settings</source>
        <translation>Restore factory settings</translation>
    </message>
</context>
<context>
    <name>MacroRecordDlg</name>
    <message>
        <source>Key assignment</source>
        <translation>Key assignment</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Selected key:</source>
        <translation>Selected key:</translation>
    </message>
    <message>
        <source>Macro</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>Macro groups</source>
        <translation>Macro groups</translation>
    </message>
    <message>
        <source>Key actions</source>
        <translation>Key actions</translation>
    </message>
    <message>
        <source>Click a group to show its actions; double-click to rename it.</source>
        <translation>Click a group to show its actions; double-click to rename it.</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Add a macro group</source>
        <translation>Add a macro group</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete the selected macro group</source>
        <translation>Delete the selected macro group</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Add macro groups from a file</source>
        <translation>Add macro groups from a file</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Save the selected macro group to a file</source>
        <translation>Save the selected macro group to a file</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>Move the selected action up</source>
        <translation>Move the selected action up</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>Move the selected action down</source>
        <translation>Move the selected action down</translation>
    </message>
    <message>
        <source>Delete the selected action</source>
        <translation>Delete the selected action</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Delete every action of the group</source>
        <translation>Delete every action of the group</translation>
    </message>
    <message>
        <source>Start record</source>
        <translation>Start record</translation>
    </message>
    <message>
        <source>Record key presses and releases into the selected group</source>
        <translation>Record key presses and releases into the selected group</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>How many times the macro plays for each key press</source>
        <translation>How many times the macro plays for each key press</translation>
    </message>
    <message>
        <source>Record delays</source>
        <translation>Record delays</translation>
    </message>
    <message>
        <source>Fixed delay</source>
        <translation>Fixed delay</translation>
    </message>
    <message>
        <source>No delay</source>
        <translation>No delay</translation>
    </message>
    <message>
        <source>Delay after each recorded action, in milliseconds</source>
        <translation>Delay after each recorded action, in milliseconds</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Single key</source>
        <translation>Single key</translation>
    </message>
    <message>
        <source>Press the key that the selected key is to send.</source>
        <translation>Press the key that the selected key is to send.</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>Choose the media key or program the selected key starts.</source>
        <translation>Choose the media key or program the selected key starts.</translation>
    </message>
    <message>
        <source>Combination</source>
        <translation>Combination</translation>
    </message>
    <message>
        <source>Choose the key combination the selected key sends.</source>
        <translation>Choose the key combination the selected key sends.</translation>
    </message>
    <message>
        <source>Remove assignment</source>
        <translation>Remove assignment</translation>
    </message>
    <message>
        <source>Give the selected key back its own function</source>
        <translation>Give the selected key back its own function</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>key down</source>
        <translation>key down</translation>
    </message>
    <message>
        <source>key up</source>
        <translation>key up</translation>
    </message>
    <message>
        <source>replace</source>
        <translation>replace</translation>
    </message>
    <message>
        <source>Select the macro group to export first.</source>
        <translation>Select the macro group to export first.</translation>
    </message>
    <message>
        <source>The file cannot be written.</source>
        <translation>The file cannot be written.</translation>
    </message>
    <message>
        <source>Macro files (*.xml);;All files (*)</source>
        <translation>Macro files (*.xml);;All files (*)</translation>
    </message>
    <message>
        <source>Import macro groups</source>
        <translation>Import macro groups</translation>
    </message>
    <message>
        <source>Export macro group</source>
        <translation>Export macro group</translation>
    </message>
    <message>
        <source>Stop record</source>
        <translation>Stop record</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Delay (ms)</source>
        <translation>Delay (ms)</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>The file is not a macro file.</source>
        <translation>The file is not a macro file.</translation>
    </message>
    <message>
        <source>The file holds no macro group.</source>
        <translation>The file holds no macro group.</translation>
    </message>
</context>
<context>
    <name></name>
    <message>
        <source>Please insert USB device!</source>
        <translation>Please insert USB device!</translation>
    </message>
    <message>
        <source>The keyboard is connected, but this user may not open it. Install the udev rule 70-keylume.rules (the Keylume package does; from the source tree: sudo cp packaging/udev/70-keylume.rules /etc/udev/rules.d/), then run: sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger, and start Keylume again.</source>
        <translation>The keyboard is connected, but this user may not open it. Install the udev rule 70-keylume.rules (the Keylume package does; from the source tree: sudo cp packaging/udev/70-keylume.rules /etc/udev/rules.d/), then run: sudo udevadm control --reload-rules &amp;&amp; sudo udevadm trigger, and start Keylume again.</translation>
    </message>
    <message>
        <source>Please insert USB device</source>
        <translation>Please insert USB device</translation>
    </message>
    <message>
        <source>The firmware is already the latest version and no upgrade is required.</source>
        <translation>The firmware is already the latest version and no upgrade is required.</translation>
    </message>
    <message>
        <source>All settings will be restored, are you sure you want to continue?</source>
        <translation>All settings will be restored, are you sure you want to continue?</translation>
    </message>
    <message>
        <source>Keylume keyboard utility</source>
        <translation>Keylume keyboard utility</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>: </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Early version</source>
        <translation>Early version</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Volume up</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Volume down</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Play/Pause</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Next track</translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation>Previous track</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Media player</source>
        <translation>Media player</translation>
    </message>
    <message>
        <source>Mail key</source>
        <translation>Mail key</translation>
    </message>
    <message>
        <source>Calculator key</source>
        <translation>Calculator key</translation>
    </message>
    <message>
        <source>My computer</source>
        <translation>My computer</translation>
    </message>
    <message>
        <source>Browser home</source>
        <translation>Browser home</translation>
    </message>
    <message>
        <source>Browser back</source>
        <translation>Browser back</translation>
    </message>
    <message>
        <source>Browser forward</source>
        <translation>Browser forward</translation>
    </message>
    <message>
        <source>Browser refresh</source>
        <translation>Browser refresh</translation>
    </message>
    <message>
        <source>Browser search</source>
        <translation>Browser search</translation>
    </message>
    <message>
        <source>Web browser</source>
        <translation>Web browser</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Mail</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>File manager</source>
        <translation>File manager</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>System monitor</source>
        <translation>System monitor</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Lock screen</source>
        <translation>Lock screen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>New tab</source>
        <translation>New tab</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Close tab</translation>
    </message>
    <message>
        <source>Reopen closed tab</source>
        <translation>Reopen closed tab</translation>
    </message>
    <message>
        <source>Switch window</source>
        <translation>Switch window</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>Show desktop</source>
        <translation>Show desktop</translation>
    </message>
    <message>
        <source>Lock screen (Super+L)</source>
        <translation>Lock screen (Super+L)</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Screenshot of an area</source>
        <translation>Screenshot of an area</translation>
    </message>
</context>
<context>
    <name>menu</name>
    <message>
        <source>Firmware check</source>
        <translation>Firmware check</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Start with the desktop</source>
        <translation>Start with the desktop</translation>
    </message>
</context>
<context>
    <name>KeepRunning</name>
    <message>
        <source>Keyboard not connected</source>
        <translation>Keyboard not connected</translation>
    </message>
</context>
<!-- The keep-running option's menu item: menu texts are translated in "menu". -->
<context>
    <name>menu</name>
    <message>
        <source>Keep running without the keyboard</source>
        <translation>Keep running without the keyboard</translation>
    </message>
</context>
<context>
    <name>Profiles</name>
    <message>
        <source>Profiles</source>
        <translation>Profiles</translation>
    </message>
    <message>
        <source>New profile</source>
        <translation>New profile</translation>
    </message>
    <message>
        <source>Rename profile...</source>
        <translation>Rename profile...</translation>
    </message>
    <message>
        <source>Delete profile</source>
        <translation>Delete profile</translation>
    </message>
    <message>
        <source>Profile name:</source>
        <translation>Profile name:</translation>
    </message>
    <message>
        <source>Profile %1</source>
        <translation>Profile %1</translation>
    </message>
    <message>
        <source>Delete the profile &quot;%1&quot; with its lighting and key assignments?</source>
        <translation>Delete the profile &quot;%1&quot; with its lighting and key assignments?</translation>
    </message>
    <message>
        <source>This name cannot be used. A profile name is unique, 1 to 64 bytes long, not only digits, and does not begin or end with a blank.</source>
        <translation>This name cannot be used. A profile name is unique, 1 to 64 bytes long, not only digits, and does not begin or end with a blank.</translation>
    </message>
    <message>
        <source>Right-click for a new profile, or to rename or delete this one</source>
        <translation>Right-click for a new profile, or to rename or delete this one</translation>
    </message>
    <message>
        <source>The profiles could not be saved; nothing was changed.</source>
        <translation>The profiles could not be saved; nothing was changed.</translation>
    </message>
</context>
<context>
    <name>KeyAssignment</name>
    <message>
        <source>Choose the macro group this key is to play.</source>
        <translation>Choose the macro group this key is to play.</translation>
    </message>
    <message>
        <source>Choose the key this key is to send.</source>
        <translation>Choose the key this key is to send.</translation>
    </message>
    <message>
        <source>The chosen key is not on the keyboard picture.</source>
        <translation>The chosen key is not on the keyboard picture.</translation>
    </message>
    <message>
        <source>Choose the function this key is to start.</source>
        <translation>Choose the function this key is to start.</translation>
    </message>
    <message>
        <source>Choose the key combination this key is to send.</source>
        <translation>Choose the key combination this key is to send.</translation>
    </message>
    <message>
        <source>The chosen key combination has no keys.</source>
        <translation>The chosen key combination has no keys.</translation>
    </message>
    <message>
        <source>Choose what this key is to do on one of the tabs.</source>
        <translation>Choose what this key is to do on one of the tabs.</translation>
    </message>
    <message>
        <source>This key has an assignment of a kind this version does not know. It stays unless you choose another one.</source>
        <translation>This key has an assignment of a kind this version does not know. It stays unless you choose another one.</translation>
    </message>
    <message>
        <source>The macro group "%1" that this key plays no longer exists. The key keeps playing its stored copy; choose a group to replace it.</source>
        <translation>The macro group "%1" that this key plays no longer exists. The key keeps playing its stored copy; choose a group to replace it.</translation>
    </message>
    <message>
        <source>The function "%1" that this key starts is no longer in the configuration. The key keeps its stored copy; choose a function to replace it.</source>
        <translation>The function "%1" that this key starts is no longer in the configuration. The key keeps its stored copy; choose a function to replace it.</translation>
    </message>
    <message>
        <source>The key combination "%1" that this key sends is no longer in the configuration. The key keeps its stored copy; choose a combination to replace it.</source>
        <translation>The key combination "%1" that this key sends is no longer in the configuration. The key keeps its stored copy; choose a combination to replace it.</translation>
    </message>
    <message>
        <source>Recording needs the key functions, which are off (see the main window). Add the actions by hand with "Add action".</source>
        <translation>Recording needs the key functions, which are off (see the main window). Add the actions by hand with "Add action".</translation>
    </message>
    <message>
        <source>The key functions are off, so a key press cannot be captured: choose the key from the list.</source>
        <translation>The key functions are off, so a key press cannot be captured: choose the key from the list.</translation>
    </message>
    <message>
        <source>Or choose the key:</source>
        <translation>Or choose the key:</translation>
    </message>
    <message>
        <source>Delete the macro group "%1"?</source>
        <translation>Delete the macro group "%1"?</translation>
    </message>
    <message>
        <source>Keys assigned from it: %1. They keep playing their stored copies.</source>
        <translation>Keys assigned from it: %1. They keep playing their stored copies.</translation>
    </message>
    <message>
        <source>No key was assigned from it.</source>
        <translation>No key was assigned from it.</translation>
    </message>
    <message>
        <source>Add action</source>
        <translation>Add action</translation>
    </message>
    <message>
        <source>Change action</source>
        <translation>Change action</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Add a key action by hand after the selected one</source>
        <translation>Add a key action by hand after the selected one</translation>
    </message>
    <message>
        <source>Change the key, state and delay of the selected action</source>
        <translation>Change the key, state and delay of the selected action</translation>
    </message>
    <message>
        <source>Copy the selected action below it</source>
        <translation>Copy the selected action below it</translation>
    </message>
    <message>
        <source>Select an action first.</source>
        <translation>Select an action first.</translation>
    </message>
    <message>
        <source>Key action</source>
        <translation>Key action</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Delay after it</source>
        <translation>Delay after it</translation>
    </message>
    <message>
        <source>Or click the key on the keyboard:</source>
        <translation>Or click the key on the keyboard:</translation>
    </message>
    <message>
        <source>Press</source>
        <translation>Press</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>Press and release</source>
        <translation>Press and release</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Key functions are off: assigned keys (marked) do nothing and macros cannot be recorded.</source>
        <translation>Key functions are off: assigned keys (marked) do nothing and macros cannot be recorded.</translation>
    </message>
    <message>
        <source>Keylume cannot use /dev/uinput (%1).</source>
        <translation>Keylume cannot use /dev/uinput (%1).</translation>
    </message>
    <message>
        <source>Keylume may not read the keyboards' input devices (/dev/input/event*).</source>
        <translation>Keylume may not read the keyboards' input devices (/dev/input/event*).</translation>
    </message>
    <message>
        <source>The keyboard hook could not be installed.</source>
        <translation>The keyboard hook could not be installed.</translation>
    </message>
    <message>
        <source>To turn them on, add your user to the "input" group (sudo usermod -aG input $USER; with the udev rule 70-keylume.rules installed this covers /dev/uinput too), log in again and restart Keylume. This is opt-in: that group may read every keystroke.</source>
        <translation>To turn them on, add your user to the "input" group (sudo usermod -aG input $USER; with the udev rule 70-keylume.rules installed this covers /dev/uinput too), log in again and restart Keylume. This is opt-in: that group may read every keystroke.</translation>
    </message>
    <message>
        <source>%1 (inactive: key functions are off)</source>
        <translation>%1 (inactive: key functions are off)</translation>
    </message>
    <message>
        <source>Key functions are off</source>
        <translation>Key functions are off</translation>
    </message>
    <message>
        <source>How to turn them on</source>
        <translation>How to turn them on</translation>
    </message>
    <message>
        <source>Assigned keys</source>
        <translation>Assigned keys</translation>
    </message>
    <message>
        <source>Every assigned key and what it does</source>
        <translation>Every assigned key and what it does</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>What it does</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>No key has an assignment yet: click a key on the keyboard.</source>
        <translation>No key has an assignment yet: click a key on the keyboard.</translation>
    </message>
    <message>
        <source>Remove the assignment of %1?</source>
        <translation>Remove the assignment of %1?</translation>
    </message>
    <message>
        <source>Macro</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>Single key</source>
        <translation>Single key</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>Combination</source>
        <translation>Combination</translation>
    </message>
    <message>
        <source>Unknown kind</source>
        <translation>Unknown kind</translation>
    </message>
    <message>
        <source>plays %1 (%2 actions), %3 times</source>
        <translation>plays %1 (%2 actions), %3 times</translation>
    </message>
    <message>
        <source>sends %1</source>
        <translation>sends %1</translation>
    </message>
    <message>
        <source>starts %1</source>
        <translation>starts %1</translation>
    </message>
    <message>
        <source>Restore the factory settings? This resets the lighting to its defaults, removes every key assignment (with the macros, functions and combinations assigned to keys) and resets the macro editor's choices. All profiles are removed; one profile with the default lighting and no key assignments remains. The macro groups stay. This cannot be undone.</source>
        <translation>Restore the factory settings? This resets the lighting to its defaults, removes every key assignment (with the macros, functions and combinations assigned to keys) and resets the macro editor's choices. All profiles are removed; one profile with the default lighting and no key assignments remains. The macro groups stay. This cannot be undone.</translation>
    </message>
</context>
<context>
    <name>WindowAccess</name>
    <message>
        <source>Arrow keys choose a key; Enter or Space gives it a new function</source>
        <translation>Arrow keys choose a key; Enter or Space gives it a new function</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Brightness of the effect</source>
        <translation>Brightness of the effect</translation>
    </message>
    <message>
        <source>Chinese interface</source>
        <translation>Chinese interface</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Closes the dialog without assigning, as Cancel does</source>
        <translation>Closes the dialog without assigning, as Cancel does</translation>
    </message>
    <message>
        <source>Closes the window and ends the program</source>
        <translation>Closes the window and ends the program</translation>
    </message>
    <message>
        <source>Direction of the effect</source>
        <translation>Direction of the effect</translation>
    </message>
    <message>
        <source>English interface</source>
        <translation>English interface</translation>
    </message>
    <message>
        <source>Key to send</source>
        <translation>Key to send</translation>
    </message>
    <message>
        <source>The key this key sends, chosen from a list</source>
        <translation>The key this key sends, chosen from a list</translation>
    </message>
    <message>
        <source>Fixed delay in milliseconds</source>
        <translation>Fixed delay in milliseconds</translation>
    </message>
    <message>
        <source>Gives the selected key back its own function</source>
        <translation>Gives the selected key back its own function</translation>
    </message>
    <message>
        <source>Gives the window its size before maximizing</source>
        <translation>Gives the window its size before maximizing</translation>
    </message>
    <message>
        <source>Hide to the tray</source>
        <translation>Hide to the tray</translation>
    </message>
    <message>
        <source>Hides the window; key functions keep working</source>
        <translation>Hides the window; key functions keep working</translation>
    </message>
    <message>
        <source>How many times the macro runs per key press</source>
        <translation>How many times the macro runs per key press</translation>
    </message>
    <message>
        <source>Key actions</source>
        <translation>Key actions</translation>
    </message>
    <message>
        <source>Key combination</source>
        <translation>Key combination</translation>
    </message>
    <message>
        <source>Keyboard picture</source>
        <translation>Keyboard picture</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>Kind of key function</source>
        <translation>Kind of key function</translation>
    </message>
    <message>
        <source>Lighting effect</source>
        <translation>Lighting effect</translation>
    </message>
    <message>
        <source>Macro groups</source>
        <translation>Macro groups</translation>
    </message>
    <message>
        <source>Macro, single key, media key or program, or key combination</source>
        <translation>Macro, single key, media key or program, or key combination</translation>
    </message>
    <message>
        <source>Makes the window fill the screen</source>
        <translation>Makes the window fill the screen</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Media key or program</source>
        <translation>Media key or program</translation>
    </message>
    <message>
        <source>Menu: firmware check, start with the desktop, exit</source>
        <translation>Menu: firmware check, start with the desktop, exit</translation>
    </message>
    <message>
        <source>Minimize the dialog</source>
        <translation>Minimize the dialog</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Records key presses and releases into the selected group</source>
        <translation>Records key presses and releases into the selected group</translation>
    </message>
    <message>
        <source>Repeat count</source>
        <translation>Repeat count</translation>
    </message>
    <message>
        <source>Resets every setting of the program and the keyboard</source>
        <translation>Resets every setting of the program and the keyboard</translation>
    </message>
    <message>
        <source>Restore size</source>
        <translation>Restore size</translation>
    </message>
    <message>
        <source>Restore the dialog size</source>
        <translation>Restore the dialog size</translation>
    </message>
    <message>
        <source>Shows the interface in Chinese</source>
        <translation>Shows the interface in Chinese</translation>
    </message>
    <message>
        <source>Shows the interface in English</source>
        <translation>Shows the interface in English</translation>
    </message>
    <message>
        <source>Side light level</source>
        <translation>Side light level</translation>
    </message>
    <message>
        <source>Side light mode</source>
        <translation>Side light mode</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Speed of the effect</source>
        <translation>Speed of the effect</translation>
    </message>
    <message>
        <source>Speed or brightness of the side light mode</source>
        <translation>Speed or brightness of the side light mode</translation>
    </message>
    <message>
        <source>Tab, Shift+Tab: next or previous control
Arrow keys: next key on the keyboard picture
Enter or Space: give the focused key a new function
Esc: cancel the key assignment dialog
Ctrl+Q: quit
F1: this list</source>
        <translation>Tab, Shift+Tab: next or previous control
Arrow keys: next key on the keyboard picture
Enter or Space: give the focused key a new function
Esc: cancel the key assignment dialog
Ctrl+Q: quit
F1: this list</translation>
    </message>
    <message>
        <source>Take the next key press</source>
        <translation>Take the next key press</translation>
    </message>
    <message>
        <source>The delay after every action when the fixed delay is chosen</source>
        <translation>The delay after every action when the fixed delay is chosen</translation>
    </message>
    <message>
        <source>The key actions of the selected macro group</source>
        <translation>The key actions of the selected macro group</translation>
    </message>
    <message>
        <source>The key combination the selected key sends</source>
        <translation>The key combination the selected key sends</translation>
    </message>
    <message>
        <source>The lighting profile shown</source>
        <translation>The lighting profile shown</translation>
    </message>
    <message>
        <source>The macro groups; the selected one is assigned</source>
        <translation>The macro groups; the selected one is assigned</translation>
    </message>
    <message>
        <source>The main lighting effect of the keyboard</source>
        <translation>The main lighting effect of the keyboard</translation>
    </message>
    <message>
        <source>The mode of the side light</source>
        <translation>The mode of the side light</translation>
    </message>
    <message>
        <source>What the rhythm effect shows</source>
        <translation>What the rhythm effect shows</translation>
    </message>
    <message>
        <source>What the selected key starts</source>
        <translation>What the selected key starts</translation>
    </message>
</context>
</TS>

/*
 * Holds the English source texts of the accessible names, descriptions and shortcut list for both
 * windows. Every text is translated under `kWindowAccessContext` by its exact English wording, so
 * a translation must be keyed by that same context and string. `AccessEntry` tables pair a
 * widget's object name with its texts. `WindowAccess` walks these tables on each `Apply` and sets
 * only the non-empty texts, so an empty name or description leaves the widget's existing one in
 * place.
 */
#pragma once

#include <QString>

namespace keylume {

// Translation context of the accessible names, descriptions and shortcut
// texts of both windows.
inline constexpr char kWindowAccessContext[] = "WindowAccess";

// `source` in the interface language.
QString AccessText(const char* source);

// A control's accessible name and description, by its widget name.
struct AccessEntry {
    // Object name of the widget, looked up under the window's root; an entry whose widget is not
    // found is skipped.
    const char* widget;
    // An empty name keeps the widget's existing accessible name, such as the text it shows, and
    // also gives a button no tooltip from this table.
    const char* name;
    const char* description;  // may be empty
};

namespace access_text {

// Several widgets share one text, such as the four brightness bars. Each entry is applied on its
// own, so each widget gets the same translated name.
inline constexpr AccessEntry kMainWindow[] = {
    {"cbx_in_lv", "Profile", "The lighting profile shown"},
    {"jp", "English interface", "Shows the interface in English"},
    {"zh_cn", "Chinese interface", "Shows the interface in Chinese"},
    {"btn_more", "More", "Menu: firmware check, start with the desktop, exit"},
    {"btn_min", "Hide to the tray", "Hides the window; key functions keep working"},
    {"btn_max", "Maximize", "Makes the window fill the screen"},
    {"btn_restore", "Restore size", "Gives the window its size before maximizing"},
    {"btn_close", "Quit", "Closes the window and ends the program"},
    {"img_keyboard", "Keyboard picture",
     "Arrow keys choose a key; Enter or Space gives it a new function"},
    {"cbx_color_effect", "Lighting effect", "The main lighting effect of the keyboard"},
    {"bar_const_brightness_0", "Brightness", "Brightness of the effect"},
    {"bar_const_brightness_1", "Brightness", "Brightness of the effect"},
    {"bar_const_brightness_2", "Brightness", "Brightness of the effect"},
    {"bar_const_brightness_3", "Brightness", "Brightness of the effect"},
    {"bar_general_speed_0", "Speed", "Speed of the effect"},
    {"bar_general_speed_1", "Speed", "Speed of the effect"},
    {"radio_direction_left_0", "", "Direction of the effect"},
    {"radio_direction_right_0", "", "Direction of the effect"},
    {"radio_loader_left_3", "", "What the rhythm effect shows"},
    {"radio_loader_center_3", "", "What the rhythm effect shows"},
    {"radio_loader_right_3", "", "What the rhythm effect shows"},
    {"cbx_side_color_effect", "Side light mode", "The mode of the side light"},
    {"bar_side_brightness", "Side light level", "Speed or brightness of the side light mode"},
    {"btn_restore_factory", "", "Resets every setting of the program and the keyboard"},
};

// The dialog's texts, read by a second `WindowAccess` with its own root.
inline constexpr AccessEntry kDialog[] = {
    {"btnMin", "Minimize the dialog", ""},
    {"btnRestore", "Restore the dialog size", ""},
    {"btnClose", "Close", "Closes the dialog without assigning, as Cancel does"},
    {"tab_macro_mode_selection", "Kind of key function",
     "Macro, single key, media key or program, or key combination"},
    {"macro_group", "Macro groups", "The macro groups; the selected one is assigned"},
    {"key_info", "Key actions", "The key actions of the selected macro group"},
    {"edit_macro_repeat_times", "Repeat count", "How many times the macro runs per key press"},
    {"edit_macro_delay_time", "Fixed delay in milliseconds",
     "The delay after every action when the fixed delay is chosen"},
    {"cmb_single_key", "Key to send", "The key this key sends, chosen from a list"},
    {"chk_macro_record", "", "Records key presses and releases into the selected group"},
    {"chk_single_record", "Take the next key press", ""},
    {"cmb_media_keys", "Media key or program", "What the selected key starts"},
    {"cmb_function_keys", "Key combination", "The key combination the selected key sends"},
    {"btnDelete", "", "Gives the selected key back its own function"},
};

// The keyboard shortcuts list (F1).
inline constexpr char kShortcutsTitle[] = "Keyboard shortcuts";
// One source text with newline-separated lines; a translation replaces the whole block, line
// breaks included.
inline constexpr char kShortcutsText[] =
    "Tab, Shift+Tab: next or previous control\n"
    "Arrow keys: next key on the keyboard picture\n"
    "Enter or Space: give the focused key a new function\n"
    "Esc: cancel the key assignment dialog\n"
    "Ctrl+Q: quit\n"
    "F1: this list";
// Tooltip of the dialog's close button.
inline constexpr char kCloseTip[] = "Close";

}  // namespace access_text

}  // namespace keylume

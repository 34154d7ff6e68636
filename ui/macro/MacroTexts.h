#pragma once

#include <QString>

namespace keylume {

// Translation context of the macro editor's texts, in its layout and in code.
inline constexpr char kMacroEditorContext[] = "MacroRecordDlg";

// `source` in the interface language (the source text when untranslated).
QString MacroText(const char* source);

// The texts the macro editor sets in code, all in kMacroEditorContext.
namespace macro_text {
inline constexpr char kStartRecord[] = "Start record";
inline constexpr char kStopRecord[] = "Stop record";
// The state column of an action.
inline constexpr char kKeyDown[] = "key down";
inline constexpr char kKeyUp[] = "key up";
inline constexpr char kReplace[] = "replace";
// The action list's column titles.
inline constexpr const char* kColumnTitles[] = {"Code", "Key", "State", "Delay (ms)"};
// Import and export of macro groups.
inline constexpr char kFileFilter[] = "Macro files (*.xml);;All files (*)";
inline constexpr char kImportTitle[] = "Import macro groups";
inline constexpr char kExportTitle[] = "Export macro group";
inline constexpr char kSelectGroupToExport[] = "Select the macro group to export first.";
inline constexpr char kCannotWrite[] = "The file cannot be written.";
inline constexpr char kCannotRead[] = "The file cannot be read.";
inline constexpr char kNotAMacroFile[] = "The file is not a macro file.";
inline constexpr char kNoMacroGroup[] = "The file holds no macro group.";

// Every one of them, for the check that the translators have them all.
inline constexpr const char* kAll[] = {
    kStartRecord,
    kStopRecord,
    kKeyDown,
    kKeyUp,
    kReplace,
    kColumnTitles[0],
    kColumnTitles[1],
    kColumnTitles[2],
    kColumnTitles[3],
    kFileFilter,
    kImportTitle,
    kExportTitle,
    kSelectGroupToExport,
    kCannotWrite,
    kCannotRead,
    kNotAMacroFile,
    kNoMacroGroup,
};
}  // namespace macro_text

}  // namespace keylume

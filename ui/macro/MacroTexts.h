#pragma once

#include <QString>

namespace keylume {

// Translation context of the macro editor's texts, in its layout and in code.
inline constexpr char kMacroEditorContext[] = "MacroRecordDlg";

// `source` in the interface language (the source text when untranslated).
QString MacroText(const char* source);

}  // namespace keylume

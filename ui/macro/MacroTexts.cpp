/*
 * Looks up a macro editor text under the editor's own translation context.
 */
#include "ui/macro/MacroTexts.h"

#include "app/TranslatorManager.h"

namespace keylume {

QString MacroText(const char* source) {
    return Translate(QString::fromLatin1(kMacroEditorContext), QString::fromUtf8(source));
}

}  // namespace keylume

/*
 * Looks up `source` under the window access context through the program's shared translation
 * function.
 */
#include "ui/form/AccessTexts.h"

#include "app/TranslatorManager.h"

namespace keylume {

QString AccessText(const char* source) {
    return Translate(QString::fromLatin1(kWindowAccessContext), QString::fromUtf8(source));
}

}  // namespace keylume

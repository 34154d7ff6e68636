/*
 * Looks up a key-assignment source text under its shared translation context.
 */
#include "ui/macro/KeyAssignmentTexts.h"

#include "app/TranslatorManager.h"

namespace keylume {

QString AssignmentText(const char* source) {
    return Translate(QString::fromLatin1(kKeyAssignmentContext), QString::fromUtf8(source));
}

}  // namespace keylume

#include "keys/KeyFunctionsStatus.h"

#include "keys/KeyboardHook.h"

namespace keylume {
namespace {

struct OffNote {
    KeyFunctionsOffReason reason = KeyFunctionsOffReason::Unknown;
    std::string detail;
};

OffNote& Note() {
    static OffNote note;
    return note;
}

}  // namespace

void NoteKeyFunctionsOff(KeyFunctionsOffReason reason, std::string detail) {
    Note() = OffNote{reason, std::move(detail)};
}

KeyFunctionsOffReason KeyFunctionsOffCause() {
    return Note().reason;
}

const std::string& KeyFunctionsOffDetail() {
    return Note().detail;
}

bool KeyFunctionsAreOn() {
    return IsKeyboardHookInstalled();
}

}  // namespace keylume

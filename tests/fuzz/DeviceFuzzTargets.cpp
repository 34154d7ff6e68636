// Fuzz entry points of the identity text and report descriptor readers.
#include <string_view>

#include "device/HidPath.h"
#include "device/ReportDescriptor.h"
#include "tests/fuzz/FuzzTargets.h"

namespace keylume::fuzz {

// A parsed path composed again must parse to the same ids.
int HidPath(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto ids = ParseHidPath(text);
    if (!ids) return 0;
    if (ids->vid < 0 || ids->vid > 0xFFFF || ids->pid < 0 || ids->pid > 0xFFFF) return 0;
    if (ids->interfaceNumber > 0xFF || ids->collection > 0xFF) return 0;
    const auto again = ParseHidPath(ComposeHidPath(*ids, "hidraw0"));
    if (!again || !(*again == *ids)) __builtin_trap();
    return 0;
}

int ReportDescriptor(const uint8_t* data, size_t size) {
    (void)ParseTopLevelCollections(data, size);
    return 0;
}

}  // namespace keylume::fuzz

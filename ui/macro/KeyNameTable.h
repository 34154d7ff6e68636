#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace keylume {

// The names recorded macro actions carry, by virtual-key code. Keypad Enter,
// the one extended key with a name of its own, is held as 0x10D.
struct KeyNameEntry {
    int32_t code;
    std::string_view name;  // UTF-8
};

inline constexpr int32_t kExtendedKeyBit = 0x100;
inline constexpr uint32_t kLlkhfExtended = 0x01;

// Every entry, in ascending code order.
std::span<const KeyNameEntry> KeyNameTable();

// The name of exactly this code, or none.
std::optional<std::string_view> KeyNameOf(int32_t code);

// The name of a hook event's key: its low 8 bits plus 0x100 when `flags` has
// LLKHF_EXTENDED; an extended key without an entry of its own takes the name
// of the plain code. None when neither has an entry.
std::optional<std::string_view> KeyNameForEvent(uint32_t vkCode, uint32_t flags);

}  // namespace keylume

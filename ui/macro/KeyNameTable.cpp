/*
 * Maps virtual-key codes to the names recorded macro actions carry, through a compile-time table
 * sorted by code and searched by bisection. KeyNameTable hands out the whole table, KeyNameOf
 * finds one exact code, and KeyNameForEvent turns a hook event's code and flags into a table code,
 * trying the extended form first and the plain code second.
 */
#include "ui/macro/KeyNameTable.h"

#include <algorithm>
#include <array>

namespace keylume {

namespace {

// 105 entries in strictly ascending code order; a new entry goes in its place by code and the
// template size must match the count, or the build fails.
constexpr std::array<KeyNameEntry, 105> kNames{{
    {0x08, "Backspace"},   {0x09, "Tab"},      {0x0C, "Clear/Pad 5"}, {0x0D, "Enter"},
    {0x13, "Pause"},       {0x14, "CapsLock"}, {0x1B, "Esc"},         {0x20, "SpaceBar"},
    {0x21, "PageUp"},      {0x22, "PageDown"}, {0x23, "End"},         {0x24, "Home"},
    {0x25, "ArrowLeft"},   {0x26, "ArrowUp"},  {0x27, "ArrowRight"},  {0x28, "ArrowDown"},
    {0x2C, "PrintScreen"}, {0x2D, "Insert"},   {0x2E, "Delete"},      {0x30, "0"},
    {0x31, "1"},           {0x32, "2"},        {0x33, "3"},           {0x34, "4"},
    {0x35, "5"},           {0x36, "6"},        {0x37, "7"},           {0x38, "8"},
    {0x39, "9"},           {0x41, "A"},        {0x42, "B"},           {0x43, "C"},
    {0x44, "D"},           {0x45, "E"},        {0x46, "F"},           {0x47, "G"},
    {0x48, "H"},           {0x49, "I"},        {0x4A, "J"},           {0x4B, "K"},
    {0x4C, "L"},           {0x4D, "M"},        {0x4E, "N"},           {0x4F, "O"},
    {0x50, "P"},           {0x51, "Q"},        {0x52, "R"},           {0x53, "S"},
    {0x54, "T"},           {0x55, "U"},        {0x56, "V"},           {0x57, "W"},
    {0x58, "X"},           {0x59, "Y"},        {0x5A, "Z"},           {0x5B, "WinLeft"},
    {0x5C, "WinRight"},    {0x5D, "App"},      {0x60, "Pad 0"},       {0x61, "Pad 1"},
    {0x62, "Pad 2"},       {0x63, "Pad 3"},    {0x64, "Pad 4"},       {0x65, "Pad 5"},
    {0x66, "Pad 6"},       {0x67, "Pad 7"},    {0x68, "Pad 8"},       {0x69, "Pad 9"},
    {0x6A, "Pad *"},       {0x6B, "Pad +"},    {0x6D, "Pad -"},       {0x6E, "Pad ."},
    {0x6F, "Pad /"},       {0x70, "F1"},       {0x71, "F2"},          {0x72, "F3"},
    {0x73, "F4"},          {0x74, "F5"},       {0x75, "F6"},          {0x76, "F7"},
    {0x77, "F8"},          {0x78, "F9"},       {0x79, "F10"},         {0x7A, "F11"},
    {0x7B, "F12"},         {0x90, "NumLock"},  {0x91, "ScrollLock"},  {0xA0, "ShiftLeft"},
    {0xA1, "ShiftRight"},  {0xA2, "CtrlLeft"}, {0xA3, "CtrlRight"},   {0xA4, "AltLeft"},
    {0xA5, "AltRight"},    {0xBA, ";"},        {0xBB, "="},           {0xBC, ","},
    {0xBD, "-"},           {0xBE, "."},        {0xBF, "/"},           {0xC0, "~"},
    {0xDB, "["},           {0xDC, "\\"},       {0xDD, "]"},           {0xDE, "\u2018"},
    {0x10D, "Pad Enter"},
}};

// Evaluated at compile time: each code must exceed the one before, which also rules out duplicate
// codes, so lower_bound lands on the one entry a code has.
constexpr bool SortedByCode() {
    for (size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i - 1].code >= kNames[i].code) return false;
    }
    return true;
}
static_assert(SortedByCode(), "KeyNameOf searches the table by bisection");

}  // namespace

std::span<const KeyNameEntry> KeyNameTable() {
    return kNames;
}

std::optional<std::string_view> KeyNameOf(int32_t code) {
    // lower_bound gives the first entry whose code is not below `code`: 0x10D lands on the last
    // entry, anything above it on end().
    auto it = std::lower_bound(kNames.begin(), kNames.end(), code,
                               [](const KeyNameEntry& e, int32_t c) { return e.code < c; });
    // Landing on a larger code means no entry: 0x0A finds 0x0C and returns none.
    if (it == kNames.end() || it->code != code) return std::nullopt;
    return it->name;
}

std::optional<std::string_view> KeyNameForEvent(uint32_t vkCode, uint32_t flags) {
    // Only the low byte of the event code is used: 0x141 is read as 0x41.
    const int32_t plain = static_cast<int32_t>(vkCode & 0xFF);
    // vkCode 0x0D with the extended flag becomes 0x10D, Pad Enter; without the flag it stays 0x0D,
    // Enter.
    const int32_t code = (flags & kLlkhfExtended) ? plain | kExtendedKeyBit : plain;
    if (auto name = KeyNameOf(code)) return name;
    // An extended key with no entry of its own, such as 0x25 with the flag (0x125), falls back to
    // the name of 0x25.
    return KeyNameOf(plain);
}

}  // namespace keylume

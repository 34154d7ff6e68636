/*
 * Parses the lenient decimal and hexadecimal text of the settings files with one scanner that
 * yields sign, magnitude and an overflow flag, leaving range and sign to the two readers.
 * ReadUnsigned32 saturates on overflow and otherwise negates modulo 2^32. ReadSigned32 scans
 * against the magnitude of INT32_MIN so the negative extreme still fits, then clamps either end.
 */
#include "settings/XmlNumbers.h"

#include <limits>

namespace keylume {
namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is above any base, so a character that is no letter or digit ends the digits in Scan.
    return 99;
}

struct ScannedNumber {
    bool negative = false;
    bool overflow = false;  // magnitude above `limit`
    uint64_t magnitude = 0;
};

// Blanks, sign, optional 0x for base 16, digits. Stops accumulating once the
// magnitude passes `limit`, so any length of digits is safe.
ScannedNumber Scan(std::string_view text, int base, uint64_t limit) {
    ScannedNumber n;
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        n.negative = text[i] == '-';
        ++i;
    }
    // "0x" counts as a prefix only when a hex digit follows; "0xg" reads as 0.
    if (base == 16 && i + 2 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2]) < 16) {
        i += 2;
    }
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i]);
        if (d >= base) break;
        if (!n.overflow) {
            n.magnitude = n.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
            // Past the limit the magnitude is frozen but the loop still consumes digits; as the
            // limit is at most 2^32, one more step stays far below 2^64.
            if (n.magnitude > limit) n.overflow = true;
        }
    }
    return n;
}

}  // namespace

uint32_t ReadUnsigned32(std::string_view text, int base) {
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    const ScannedNumber n = Scan(text, base == 16 ? 16 : 10, kMax);
    if (n.overflow) return static_cast<uint32_t>(kMax);
    const auto value = static_cast<uint32_t>(n.magnitude);
    return n.negative ? static_cast<uint32_t>(0u - value) : value;
}

int32_t ReadSigned32(std::string_view text) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // The limit is 2147483648, so "-2147483648" reads exactly, while "2147483648" passes the scan
    // and is clamped below to 2147483647.
    const ScannedNumber n = Scan(text, 10, static_cast<uint64_t>(-kMin));
    if (n.negative) {
        if (n.overflow) return static_cast<int32_t>(kMin);
        return static_cast<int32_t>(-static_cast<int64_t>(n.magnitude));
    }
    if (n.overflow || n.magnitude > static_cast<uint64_t>(kMax)) return static_cast<int32_t>(kMax);
    return static_cast<int32_t>(n.magnitude);
}

}  // namespace keylume

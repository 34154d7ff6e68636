/*
 * Checks the 32-bit number readers against the rules of strtoul and strtol. Leading whitespace and
 * one sign are skipped, and reading stops at the first character that is not a digit. Text with no
 * digits reads as 0, and values out of range saturate. It also checks that a signed value written
 * as its unsigned bit pattern reads back as the same signed value.
 */
#include "settings/XmlNumbers.h"

#include <gtest/gtest.h>

namespace keylume {
namespace {

struct UnsignedCase {
    const char* text;
    int base;
    uint32_t expected;
};

TEST(XmlNumbersTest, ReadsUnsignedLikeStrtoul) {
    // A minus sign negates with 32-bit wraparound, so "-1" gives 4294967295 and "-4294967295"
    // gives 1. A magnitude past 4294967295 saturates before any sign is applied, so "-4294967296"
    // gives the maximum. In base 10, "0x10" reads only the "0". In base 16, "0x" with no hex digit
    // after it also reads just the "0".
    const UnsignedCase cases[] = {
        {"", 10, 0},
        {"abc", 10, 0},
        {"42", 10, 42},
        {"  \t\n42", 10, 42},
        {"+7", 10, 7},
        {"12abc", 10, 12},
        {"1 2", 10, 1},
        {"- 1", 10, 0},
        {"-1", 10, 4294967295u},
        {"-5", 10, 4294967291u},
        {"-4294967295", 10, 1},
        {"4294967295", 10, 4294967295u},
        {"4294967296", 10, 4294967295u},
        {"99999999999999999999999999", 10, 4294967295u},
        {"-4294967296", 10, 4294967295u},
        {"0x10", 10, 0},
        {"4B4C", 16, 0x4B4C},
        {"0x4B4C", 16, 0x4B4C},
        {"0X4b4c", 16, 0x4B4C},
        {"  -0x1", 16, 0xFFFFFFFFu},
        {"0x", 16, 0},
        {"0xg", 16, 0},
        {"zz", 16, 0},
        {"12g4", 16, 0x12},
        {"0x123456789", 16, 0xFFFFFFFFu},
    };
    for (const UnsignedCase& c : cases) {
        EXPECT_EQ(ReadUnsigned32(c.text, c.base), c.expected)
            << "text \"" << c.text << "\" base " << c.base;
    }
}

// Each value must read back from its signed text and from its unsigned text alike; for example, -5
// comes back from both "-5" and "4294967291".
TEST(XmlNumbersTest, UnsignedTextOfNegativeValuesReadsBackSigned) {
    for (int32_t value : {-1, -5, INT32_MIN, 0, INT32_MAX}) {
        EXPECT_EQ(ReadUnsigned32AsSigned(std::to_string(value)), value);
        EXPECT_EQ(ReadUnsigned32AsSigned(std::to_string(static_cast<uint32_t>(value))), value);
    }
}

TEST(XmlNumbersTest, ReadsSignedLikeStrtol) {
    // Unlike the unsigned reader, overflow clamps to the nearest end of the int32 range instead of
    // wrapping: "2147483648" gives INT32_MAX and "-99999999999" gives INT32_MIN.
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},
        {"x", 0},
        {"16", 16},
        {"-16", -16},
        {"+3", 3},
        {" 65", 65},
        {"65x", 65},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999", INT32_MIN},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ReadSigned32(text), expected) << "text \"" << text << "\"";
    }
}

}  // namespace
}  // namespace keylume

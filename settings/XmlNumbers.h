#pragma once

#include <cstdint>
#include <string_view>

namespace keylume {

// Number reading shared by every settings file. The files hold decimal text
// (hexadecimal for the USB identity of config.xml) and are read leniently:
// leading white space, an optional sign, then digits up to the first other
// character; no digits gives 0.

// Unsigned 32-bit in the manner of strtoul with a 32-bit unsigned long: a
// leading minus negates modulo 2^32 ("-1" gives 4294967295), a value too large
// saturates at 4294967295. `base` is 10 or 16; base 16 accepts a "0x" prefix.
uint32_t ReadUnsigned32(std::string_view text, int base = 10);

// The same 32 bits taken as a signed value, so a negative number written as
// signed text, or its unsigned form, reads back as itself.
inline int32_t ReadUnsigned32AsSigned(std::string_view text, int base = 10) {
    return static_cast<int32_t>(ReadUnsigned32(text, base));
}

// Signed decimal in the manner of strtol with a 32-bit long: saturates at
// INT32_MIN and INT32_MAX.
int32_t ReadSigned32(std::string_view text);

}  // namespace keylume

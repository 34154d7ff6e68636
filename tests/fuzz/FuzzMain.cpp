// The libFuzzer entry point of one target, chosen at build time.
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return keylume::fuzz::KEYLUME_FUZZ_TARGET(data, size);
}

#include "ui/macro/RecordingClock.h"

#include <chrono>

namespace keylume {

namespace {

// Taken during static initialisation, before main() runs.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

int32_t MillisecondsSinceProgramStart() {
    const auto elapsed = std::chrono::steady_clock::now() - kProgramStart;
    return static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace keylume

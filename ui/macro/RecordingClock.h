#pragma once

#include <cstdint>
#include <functional>

namespace keylume {

// Milliseconds of wall-clock time since the program started: the clock that
// measures the delays of recorded macro actions.
int32_t MillisecondsSinceProgramStart();

// A clock the recorder reads; tests give their own.
using RecordingClock = std::function<int32_t()>;

}  // namespace keylume

#pragma once

#include <chrono>
#include <string>

namespace keylume {

// The time a verb last sent the keyboard a report, kept in a file so that the
// next verb process keeps the report spacing too. The time is on the steady
// clock (CLOCK_MONOTONIC, the same for every process), as decimal text.

// 0 when the file is missing or holds no number.
std::chrono::milliseconds ReadReportTime(const std::string& path);
// Best effort: spacing is a courtesy to the keyboard, not a reason to fail.
void WriteReportTime(const std::string& path, std::chrono::milliseconds at);

}  // namespace keylume

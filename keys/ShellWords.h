#pragma once

#include <optional>
#include <string>
#include <vector>

namespace keylume {

// Splits a command's argument text into words as a POSIX shell splits them:
// blanks separate words; single quotes keep everything literally; double
// quotes keep blanks and let a backslash escape `"`, `\`, `$` and a backquote;
// outside quotes a backslash keeps the next character. Nothing is expanded.
// Null when a quote is not closed.
std::optional<std::vector<std::string>> SplitShellWords(const std::string& text);

}  // namespace keylume

#pragma once

#include <string>
#include <vector>

namespace keylume {

// Starting other programs without a shell. The started program inherits
// standard input, output and error and no other descriptor of this process
// (a program that kept the grabbed keyboards open would keep them grabbed).

// The file `name` names when run as a command: itself when it has a slash,
// else the first match in PATH; empty when that is no executable file.
std::string ResolveExecutable(const std::string& name);

// Starts `argv` (argv[0] looked up in PATH when it has no slash) detached
// from this process: in a session of its own, reaped at once, so that no
// zombie is left. True when the program was executed; otherwise false with
// `error` set.
bool LaunchDetached(const std::vector<std::string>& argv, std::string& error);

// Runs `argv` and waits for it; its exit status, or -1 with `error` set when
// it could not be started or did not exit normally.
int RunAndWait(const std::vector<std::string>& argv, std::string& error);

}  // namespace keylume

#pragma once

#include <string>

namespace keylume {

// Choices of the user that the lighting and key files do not hold, kept in a
// small file of their own (options.xml beside them):
//
//   <?xml version="1.0"?>
//   <options>
//   	<keep_running value="1"/>
//   </options>
//
// Every option is off when the file or its element is missing. The file is
// written only when an option changes, atomically.
struct UserOptionValues {
    // Keep running without the keyboard: no warning and no end when it is
    // missing at start-up or removed; its arrival binds it again.
    bool keepRunningWithoutKeyboard = false;
    friend bool operator==(const UserOptionValues&, const UserOptionValues&) = default;
};

// Reads `path`. A missing file gives the defaults; a file that does not parse
// gives the defaults too and is moved aside before the next save replaces it.
// False when the file was there but could not be read.
bool LoadUserOptions(UserOptionValues& values, const std::string& path);
// Replaces `path` atomically; false when that failed (the file is as before).
bool SaveUserOptions(const UserOptionValues& values, const std::string& path);

// The options as the running program sees them: the stored values, plus what
// the command line turns on for this run only (the autostart entry starts
// with --keep-running, since the keyboard may come later at a login).
class UserOptions {
  public:
    UserOptions() = default;
    explicit UserOptions(std::string path) : path_(std::move(path)) {}

    // Loads the stored values; the run's state starts from them.
    void Load();
    // --keep-running: on for this run, the stored value unchanged.
    void KeepRunningForThisRun() { keepRunning_ = true; }

    bool KeepRunningWithoutKeyboard() const { return keepRunning_; }
    // The user's choice: for this run and stored. False when the file could
    // not be written; nothing changes then.
    bool SetKeepRunningWithoutKeyboard(bool on);

    const std::string& Path() const { return path_; }
    const UserOptionValues& Stored() const { return stored_; }

  private:
    std::string path_;
    UserOptionValues stored_;
    bool keepRunning_ = false;
};

// The process-wide options, filled at start-up (all off until then).
UserOptions& GetUserOptions();

}  // namespace keylume

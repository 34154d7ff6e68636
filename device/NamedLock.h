#pragma once

#include <mutex>
#include <string>
#include <thread>

namespace keylume {

// A lock with a name that orders the threads of this process (recursive for
// the holding thread) and other processes (flock on a lock file). When the
// lock file cannot be opened, or belongs to another user, the lock still
// orders this process's threads.
class NamedLock {
  public:
    NamedLock(std::string name, std::string lockFilePath);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    void lock();
    void unlock();

    const std::string& Name() const { return name_; }
    const std::string& FilePath() const { return filePath_; }

  private:
    std::string name_;
    std::string filePath_;
    std::recursive_mutex mutex_;
    int depth_ = 0;  // touched only by the thread holding mutex_
    int fd_ = -1;
};

// The folder of the lock files. Lock files in a folder that other users may
// write could be made by them first and held, which would stall every device
// operation, so only a folder of this user that nobody else may write serves:
// `runtimeDir` ($XDG_RUNTIME_DIR) when it is one, else "<tmpFolder>/keylume-<uid>",
// made with mode 0700 when missing and taken only when it is a real folder
// (no link) of this user with mode 0700. Empty when neither serves; a line on
// stderr says so once.
std::string NamedLockFolder(const char* runtimeDir, const std::string& tmpFolder);

// "<folder>/keylume-<name>.lock" in NamedLockFolder($XDG_RUNTIME_DIR, "/tmp"),
// the name made file-safe; empty when there is no such folder.
std::string NamedLockFilePath(const std::string& name);

// The process-wide lock of this name, its file at NamedLockFilePath on first use.
NamedLock& GetNamedLock(const std::string& name);

}  // namespace keylume

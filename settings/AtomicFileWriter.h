#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace keylume {

// The system calls a save makes, one virtual per call so that tests can make
// any single step fail. The base class makes the real calls; each returns what
// the system call returns and leaves errno set.
class FileSystemCalls {
  public:
    virtual ~FileSystemCalls() = default;
    // mkostemp: replaces the trailing XXXXXX of `pathTemplate`, creates the
    // file with mode 0600 and returns its descriptor.
    virtual int CreateTemp(std::string& pathTemplate);
    virtual int Stat(const std::string& path, struct stat* st);
    virtual int Access(const std::string& path, int mode);
    virtual int Fchmod(int fd, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
    virtual int OpenDirectory(const std::string& path);

    static FileSystemCalls& Real();
};

// Replaces a file so that it is always either the old or the new content:
// writes a hidden temporary file in the same folder, flushes it to disk,
// renames it over the target and flushes the folder. A failure at any step
// removes the temporary file, leaves the target as it was and returns false.
// A new file gets mode 0600; an existing file keeps its mode, and one that is
// not writable (made read-only by its owner) is not replaced. A symbolic link
// at the target is followed, so the link stays and its target is replaced (or
// created, when the link dangles); a loop of links is refused.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(FileSystemCalls& calls = FileSystemCalls::Real(),
                              bool syncToDisk = true)
        : calls_(calls), syncToDisk_(syncToDisk) {}

    bool Write(const std::string& path, std::string_view content);

  private:
    bool WriteAll(int fd, std::string_view content);

    FileSystemCalls& calls_;
    bool syncToDisk_;
};

// A temporary file of a target older than this is left over from a save that
// a crash cut short (no save takes that long). The first save of a target in a
// process removes them; later saves skip the folder scan, which would cost
// every save of a slider step.
inline constexpr std::chrono::seconds kStaleTemporaryAge{60};
void RemoveStaleTemporaries(const std::string& folder, const std::string& name);

// The writer every settings save uses: real system calls, syncing to disk
// unless switched off by SetSettingsFileSync.
bool WriteSettingsFile(const std::string& path, std::string_view content);

// Process-wide switch for the fsync calls of settings saves, on by default.
// Only benchmarks turn it off, to measure the cost of the sync separately.
void SetSettingsFileSync(bool enabled);
bool SettingsFileSync();

}  // namespace keylume

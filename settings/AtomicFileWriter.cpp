#include "settings/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

#include "settings/SymlinkTarget.h"

namespace keylume {
namespace {

std::atomic<bool> g_syncSettingsFiles{true};

// Splits "dir/name" into "dir" and "name"; a bare name lies in ".".
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

// Whether this process has looked for stale temporaries of `target` yet; the
// first call for a target says no and records it.
bool StaleTemporariesScanned(const std::string& target) {
    static std::mutex* lock = new std::mutex;
    static auto* scanned = new std::set<std::string>;
    std::lock_guard guard(*lock);
    return !scanned->insert(target).second;
}

}  // namespace

int FileSystemCalls::CreateTemp(std::string& pathTemplate) {
    return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
}
int FileSystemCalls::Stat(const std::string& path, struct stat* st) {
    return ::stat(path.c_str(), st);
}
int FileSystemCalls::Access(const std::string& path, int mode) {
    return ::access(path.c_str(), mode);
}
int FileSystemCalls::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
ssize_t FileSystemCalls::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int FileSystemCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int FileSystemCalls::Close(int fd) {
    return ::close(fd);
}
int FileSystemCalls::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
int FileSystemCalls::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}
int FileSystemCalls::OpenDirectory(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FileSystemCalls& FileSystemCalls::Real() {
    static FileSystemCalls* calls = new FileSystemCalls;
    return *calls;
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    const std::string prefix = "." + name + ".tmp-";
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code statError;
        const auto written = it->last_write_time(statError);
        if (!statError && now - written > kStaleTemporaryAge)
            std::filesystem::remove(it->path(), statError);
    }
}

bool AtomicFileWriter::WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = calls_.Write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool AtomicFileWriter::Write(const std::string& path, std::string_view content) {
    if (path.empty()) return false;

    const std::optional<std::string> resolved = FollowSymlinks(path);
    if (!resolved) return false;
    const std::string& target = *resolved;
    struct stat st {};
    bool keepMode = false;
    mode_t mode = 0600;
    if (calls_.Stat(target, &st) == 0) {
        // Renaming over a folder would fail anyway; stop before creating anything.
        if (S_ISDIR(st.st_mode)) return false;
        if (S_ISREG(st.st_mode)) {
            // Writing a read-only file in place would fail; replacing it must too.
            if (calls_.Access(target, W_OK) != 0) return false;
            keepMode = true;
            mode = st.st_mode & 07777;
        }
    }

    std::string folder, name;
    SplitPath(target, folder, name);
    std::string tempPath = (folder == "/" ? "" : folder) + "/." + name + ".tmp-XXXXXX";
    const int fd = calls_.CreateTemp(tempPath);
    if (fd < 0) return false;

    bool ok = (!keepMode || mode == 0600 || calls_.Fchmod(fd, mode) == 0) &&
              WriteAll(fd, content) && (!syncToDisk_ || calls_.Fsync(fd) == 0);
    // A failed close can report a lost write (NFS, quotas): it fails the save.
    if (calls_.Close(fd) != 0) ok = false;
    if (ok && calls_.Rename(tempPath, target) != 0) ok = false;
    if (!ok) {
        const int saved = errno;
        calls_.Unlink(tempPath);
        errno = saved;
        return false;
    }
    // Temporaries of saves that a crash cut short would pile up otherwise.
    if (!StaleTemporariesScanned(target)) RemoveStaleTemporaries(folder, name);
    if (syncToDisk_) {
        // Makes the rename itself durable. The new content is in place already,
        // so a folder that cannot be synced does not fail the save.
        const int dirFd = calls_.OpenDirectory(folder);
        if (dirFd >= 0) {
            calls_.Fsync(dirFd);
            calls_.Close(dirFd);
        }
    }
    return true;
}

bool WriteSettingsFile(const std::string& path, std::string_view content) {
    return AtomicFileWriter(FileSystemCalls::Real(), SettingsFileSync()).Write(path, content);
}

void SetSettingsFileSync(bool enabled) {
    g_syncSettingsFiles.store(enabled);
}
bool SettingsFileSync() {
    return g_syncSettingsFiles.load();
}

}  // namespace keylume

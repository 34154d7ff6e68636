#include "device/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>

namespace keylume {

NamedLock::NamedLock(std::string name, std::string lockFilePath)
    : name_(std::move(name)), filePath_(std::move(lockFilePath)) {
    if (!filePath_.empty())
        fd_ = ::open(filePath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

NamedLock::~NamedLock() {
    if (fd_ >= 0) ::close(fd_);
}

void NamedLock::lock() {
    mutex_.lock();
    // Only the outermost hold of this thread takes the file lock.
    if (depth_++ == 0 && fd_ >= 0) {
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

void NamedLock::unlock() {
    if (--depth_ == 0 && fd_ >= 0) ::flock(fd_, LOCK_UN);
    mutex_.unlock();
}

std::string NamedLockFilePath(const std::string& name) {
    std::string safe;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.';
        safe += plain ? c : '_';
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && *runtime && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
        return std::string(runtime) + "/keylume-" + safe + ".lock";
    return "/tmp/keylume-" + std::to_string(::getuid()) + "-" + safe + ".lock";
}

NamedLock& GetNamedLock(const std::string& name) {
    // Never freed: the locks may be taken until the very end of the process.
    static std::mutex* tableLock = new std::mutex;
    static auto* table = new std::map<std::string, std::unique_ptr<NamedLock>>;
    std::lock_guard guard(*tableLock);
    auto& slot = (*table)[name];
    if (!slot) slot = std::make_unique<NamedLock>(name, NamedLockFilePath(name));
    return *slot;
}

}  // namespace keylume

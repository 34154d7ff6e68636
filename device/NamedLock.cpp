#include "device/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace keylume {

namespace {

bool OwnedByThisUser(const struct stat& info) {
    return info.st_uid == ::geteuid();
}

void TellNoPrivateFolder(const std::string& folder) {
    static std::atomic<bool> told{false};
    if (told.exchange(true)) return;
    std::fprintf(stderr,
                 "keylume: %s is not a folder of this user closed to others; device locks "
                 "order this process only\n",
                 folder.c_str());
}

}  // namespace

NamedLock::NamedLock(std::string name, std::string lockFilePath)
    : name_(std::move(name)), filePath_(std::move(lockFilePath)) {
    if (filePath_.empty()) return;
    fd_ = ::open(filePath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat info {};
    // A file someone else made could be held by them for good.
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !OwnedByThisUser(info))) {
        ::close(fd_);
        fd_ = -1;
    }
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
    const std::string folder = NamedLockFolder(std::getenv("XDG_RUNTIME_DIR"), "/tmp");
    if (folder.empty()) return {};
    return folder + "/keylume-" + safe + ".lock";
}

std::string NamedLockFolder(const char* runtimeDir, const std::string& tmpFolder) {
    struct stat info {};
    if (runtimeDir && *runtimeDir && ::stat(runtimeDir, &info) == 0 && S_ISDIR(info.st_mode) &&
        OwnedByThisUser(info) && (info.st_mode & 022) == 0)
        return runtimeDir;

    const std::string own = tmpFolder + "/keylume-" + std::to_string(::geteuid());
    if (::mkdir(own.c_str(), 0700) == 0) {
        ::chmod(own.c_str(), 0700);  // whatever the umask took away
    } else if (errno != EEXIST) {
        TellNoPrivateFolder(own);
        return {};
    }
    // lstat: a link there could lead anywhere, also to a folder of this user
    // that others may write.
    if (::lstat(own.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !OwnedByThisUser(info) ||
        (info.st_mode & 07777) != 0700) {
        TellNoPrivateFolder(own);
        return {};
    }
    return own;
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

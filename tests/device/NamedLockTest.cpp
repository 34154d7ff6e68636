#include "device/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "ScratchFolder.h"

namespace keylume {
namespace {

using testing::ScratchFolder;

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(NamedLockFilePath, UsesTheRuntimeFolderOrTmpWithTheUserId) {
    ScratchFolder folder;
    {
        ScopedEnv env("XDG_RUNTIME_DIR", folder.path().c_str());
        EXPECT_EQ(NamedLockFilePath("HidDevice::Open"),
                  folder.path() + "/keylume-HidDevice__Open.lock");
    }
    const std::string tmp = "/tmp/keylume-" + std::to_string(::getuid()) + "-HidDevice__Write.lock";
    for (const char* runtime : {static_cast<const char*>(nullptr), "", "/nonexistent/folder"}) {
        ScopedEnv env("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(NamedLockFilePath("HidDevice::Write"), tmp);
    }
    // Separators in a name never leave the folder.
    const std::string odd = NamedLockFilePath("../a b/c");
    EXPECT_EQ(odd.substr(0, odd.rfind('/')), "/tmp");
    EXPECT_NE(odd.find("-.._a_b_c.lock"), std::string::npos) << odd;
}

TEST(NamedLock, IsRecursiveForTheHoldingThreadAndExcludesOthers) {
    ScratchFolder folder;
    NamedLock lock("test", folder.File("test.lock"));
    lock.lock();
    lock.lock();  // the same thread again: no deadlock

    std::atomic<bool> taken{false};
    std::thread other([&] {
        lock.lock();
        taken = true;
        lock.unlock();
    });
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(taken) << "still held once by this thread";
    lock.unlock();
    other.join();
    EXPECT_TRUE(taken);
}

// Whether another process could take the file lock right now.
bool OtherProcessCanLock(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        _exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(NamedLock, OrdersOtherProcessesThroughTheLockFile) {
    ScratchFolder folder;
    const std::string path = folder.File("cross.lock");
    NamedLock lock("cross", path);
    EXPECT_TRUE(OtherProcessCanLock(path));
    lock.lock();
    lock.lock();
    EXPECT_FALSE(OtherProcessCanLock(path));
    lock.unlock();
    EXPECT_FALSE(OtherProcessCanLock(path)) << "released only by the outermost unlock";
    lock.unlock();
    EXPECT_TRUE(OtherProcessCanLock(path));
}

TEST(NamedLock, WorksInProcessWithoutALockFile) {
    NamedLock lock("no-file", "/nonexistent/folder/x.lock");
    lock.lock();
    lock.unlock();
    EXPECT_EQ(&GetNamedLock("HidDevice::Open"), &GetNamedLock("HidDevice::Open"));
    EXPECT_NE(&GetNamedLock("HidDevice::Open"), &GetNamedLock("HidDevice::Close"));
}

}  // namespace
}  // namespace keylume

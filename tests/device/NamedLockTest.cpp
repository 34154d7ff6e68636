/*
 * Tests where a named lock keeps its file and how the file is named, and which folders may hold
 * lock files. It also tests how the lock excludes other threads of the process and, through flock
 * on the file, other processes. Some cases fork children that try the file lock themselves. Cases
 * that must give files to another user run only as root.
 */
#include "device/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/TempFolder.h"

namespace keylume {
namespace {

using testing::TempFolder;

// Sets a variable, or unsets it when given null, and on destruction puts back the earlier value or
// absence. It keeps the name pointer, not a copy, so the name must outlive the object.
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

// The folder comes from XDG_RUNTIME_DIR, made 0700 here so it is accepted. ':', '/' and spaces
// each become '_' while dots stay, so "../a b/c" gives ".._a_b_c" inside the folder.
TEST(NamedLockFilePath, NamesAFileSafeFileInTheLockFolder) {
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0700);
    ScopedEnv env("XDG_RUNTIME_DIR", folder.path().c_str());
    EXPECT_EQ(NamedLockFilePath("HidDevice::Open"),
              folder.path() + "/keylume-HidDevice__Open.lock");
    // Separators in a name never leave the folder.
    EXPECT_EQ(NamedLockFilePath("../a b/c"), folder.path() + "/keylume-.._a_b_c.lock");
}

// Lock files must lie where no other user can make them first: one who could
// would hold them and stall every device operation of this user.
TEST(NamedLockFolder, TakesOnlyAFolderOfThisUserClosedToOthers) {
    const bool root = ::geteuid() == 0;
    const std::string uid = std::to_string(::geteuid());
    constexpr uid_t kOtherUser = 65534;
    // runtimeDir "R" stands for a folder made inside scratch; any other value, null included, goes
    // to NamedLockFolder as given.
    struct Case {
        const char* label;
        const char* runtimeDir;   // "R": a fresh folder made as `runtime` says
        mode_t runtimeMode;       // of that folder
        bool runtimeOfOtherUser;  // needs root to arrange
        const char* ownFolder;    // "<tmp>/keylume-<uid>" before the call: "", "dir", "link"
        mode_t ownMode;           // of that folder when "dir"
        bool ownOfOtherUser;      // needs root to arrange
        const char* expected;     // "runtime", "own" or "" (none)
    };
    const Case cases[] = {
        {"private runtime folder", "R", 0700, false, "", 0, false, "runtime"},
        {"no runtime folder", nullptr, 0, false, "", 0, false, "own"},
        {"empty runtime folder name", "", 0, false, "", 0, false, "own"},
        {"missing runtime folder", "/nonexistent/folder", 0, false, "", 0, false, "own"},
        {"runtime folder others may write", "R", 0777, false, "", 0, false, "own"},
        {"runtime folder of another user", "R", 0700, true, "", 0, false, "own"},
        {"own folder there already", nullptr, 0, false, "dir", 0700, false, "own"},
        {"own folder others may write", nullptr, 0, false, "dir", 0777, false, ""},
        {"own folder others may read", nullptr, 0, false, "dir", 0755, false, ""},
        {"own folder made by another user", nullptr, 0, false, "dir", 0700, true, ""},
        {"own folder is a link", nullptr, 0, false, "link", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cases that chown to kOtherUser need root and are skipped otherwise, not failed.
        if ((c.runtimeOfOtherUser || c.ownOfOtherUser) && !root) continue;
        TempFolder scratch;
        const std::string runtime = scratch.File("runtime");
        const std::string tmp = scratch.File("tmp");
        const std::string own = tmp + "/keylume-" + uid;
        // tmp is world-writable and sticky like a shared temp folder, where another user could
        // make keylume-<uid> first.
        ASSERT_EQ(::mkdir(tmp.c_str(), 01777), 0);
        const char* runtimeDir = c.runtimeDir;
        if (runtimeDir && std::string(runtimeDir) == "R") {
            ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
            ::chmod(runtime.c_str(), c.runtimeMode);
            if (c.runtimeOfOtherUser) {
                ASSERT_EQ(::chown(runtime.c_str(), kOtherUser, kOtherUser), 0);
            }
            runtimeDir = runtime.c_str();
        }
        if (std::string(c.ownFolder) == "dir") {
            ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
            ::chmod(own.c_str(), c.ownMode);
            if (c.ownOfOtherUser) {
                ASSERT_EQ(::chown(own.c_str(), kOtherUser, kOtherUser), 0);
            }
        } else if (std::string(c.ownFolder) == "link") {
            ASSERT_EQ(::mkdir(scratch.File("elsewhere").c_str(), 0700), 0);
            // A symlink in place of the own folder must be refused even though it points at a
            // private folder of this user.
            ASSERT_EQ(::symlink(scratch.File("elsewhere").c_str(), own.c_str()), 0);
        }

        const std::string expected = std::string(c.expected) == "runtime" ? runtime
                                     : std::string(c.expected) == "own"   ? own
                                                                          : "";
        ::testing::internal::CaptureStderr();
        // Whatever the call writes to stderr is captured and dropped; an empty expected string
        // means no folder is acceptable.
        EXPECT_EQ(NamedLockFolder(runtimeDir, tmp), expected);
        ::testing::internal::GetCapturedStderr();
        // A chosen own folder, whether made by the call or found, must be a real folder of mode
        // exactly 0700; lstat keeps a symlink from passing as its target.
        if (expected == own) {
            struct stat info {};
            ASSERT_EQ(::lstat(own.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0700u);
        }
    }
}

// The fd opened here holds its flock until closed, so a NamedLock that took this file would block.
TEST(NamedLock, LockFileOfAnotherUserIsNotUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    TempFolder folder;
    const std::string path = folder.File("taken.lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
    // The other user holds it: a lock that used it would wait for ever, so the
    // child that tries is stopped by an alarm after a few seconds.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // The child takes the lock so that a wait is ended by SIGALRM from alarm(5); death by signal
    // makes WIFEXITED false and fails the check.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(5);
        NamedLock lock("taken", path);
        lock.lock();
        lock.unlock();
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock waited for the file";
    ::close(fd);
}

// After two locks and one unlock the lock is still held, so the other thread must still be waiting
// 30 ms later; only the second unlock lets it in.
TEST(NamedLock, IsRecursiveForTheHoldingThreadAndExcludesOthers) {
    TempFolder folder;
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
    // The child opens without O_CREAT and asks without blocking; its exit releases whatever it
    // took. A missing file counts as not lockable.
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
    TempFolder folder;
    const std::string path = folder.File("cross.lock");
    NamedLock lock("cross", path);
    // True before the first lock needs the lock file to exist already after construction, since
    // the child can't create it.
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
    // A lock file that can't be made doesn't stop the lock from working within the process.
    NamedLock lock("no-file", "/nonexistent/folder/x.lock");
    lock.lock();
    lock.unlock();
    // One object per name: repeated calls give the same one, another name a different one.
    EXPECT_EQ(&GetNamedLock("HidDevice::Open"), &GetNamedLock("HidDevice::Open"));
    EXPECT_NE(&GetNamedLock("HidDevice::Open"), &GetNamedLock("HidDevice::Close"));
}

}  // namespace
}  // namespace keylume

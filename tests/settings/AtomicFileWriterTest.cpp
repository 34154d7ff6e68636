/*
 * Checks that AtomicFileWriter replaces a file's content only through a finished rename. On a
 * failure at any step the old file stays and no temporary is left in the folder. An existing file
 * keeps its mode and a new file gets 0600. Directories, paths in missing folders and empty paths
 * are refused, only old temporaries of the same target are cleaned up, and symbolic links are
 * written through rather than replaced. FailingCalls is handed to the writer's constructor in
 * place of the real FileSystemCalls so that each call can be made to fail in turn, and
 * OtherEntries lists what a folder holds besides the target.
 */
#include "settings/AtomicFileWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

using testing::FileMode;
using testing::OtherEntries;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// Real calls, except that the step named by `failAt` fails with EIO (or, for
// Write, writes only a part and then fails, as a full disk does).
class FailingCalls : public FileSystemCalls {
  public:
    // Each value names one overridden call; with None every call passes through, and the class
    // acts like the real calls.
    enum class Step { None, Access, CreateTemp, Fchmod, Write, Fsync, Close, Rename };
    explicit FailingCalls(Step failAt) : failAt_(failAt) {}

    // Access fails with EACCES rather than EIO, which is the error a target without write
    // permission gives; the case table labels this step "read-only file".
    int Access(const std::string& path, int mode) override {
        if (failAt_ == Step::Access) {
            errno = EACCES;
            return -1;
        }
        return FileSystemCalls::Access(path, mode);
    }
    int CreateTemp(std::string& pathTemplate) override {
        if (failAt_ == Step::CreateTemp) return Fail();
        return FileSystemCalls::CreateTemp(pathTemplate);
    }
    int Fchmod(int fd, mode_t mode) override {
        if (failAt_ == Step::Fchmod) return Fail();
        return FileSystemCalls::Fchmod(fd, mode);
    }
    // The first call for more than one byte writes only half and returns that short count, so the
    // writer has to call again for the rest, and that call fails with ENOSPC. If the writer passes
    // the whole 32-byte new text of the failure test, 16 bytes land and the second call fails.
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (failAt_ == Step::Write) {
            // A one-byte request would halve to zero bytes, so it fails at once instead.
            if (!wrotePart_ && size > 1) {
                wrotePart_ = true;
                return FileSystemCalls::Write(fd, data, size / 2);
            }
            errno = ENOSPC;
            return -1;
        }
        return FileSystemCalls::Write(fd, data, size);
    }
    int Fsync(int fd) override {
        // Only the file's sync fails; the folder sync comes after the rename.
        if (failAt_ == Step::Fsync && !renamed_) return Fail();
        return FileSystemCalls::Fsync(fd);
    }
    // The real close always runs, so the descriptor is released even when a failure is reported;
    // once renamed_ is set, closes pass, so only the temporary's close can fail.
    int Close(int fd) override {
        const int result = FileSystemCalls::Close(fd);
        if (failAt_ == Step::Close && !renamed_) return Fail();
        return result;
    }
    // renamed_ is set only by a real rename that returned 0; Fsync and Close read it to tell the
    // temporary's calls from those made after the rename.
    int Rename(const std::string& from, const std::string& to) override {
        if (failAt_ == Step::Rename) return Fail();
        const int result = FileSystemCalls::Rename(from, to);
        renamed_ = result == 0;
        return result;
    }

  private:
    static int Fail() {
        errno = EIO;
        return -1;
    }
    Step failAt_;
    bool wrotePart_ = false;
    bool renamed_ = false;
};

// Each step gets a fresh folder. The writer must return false, the old text must still be there,
// and OtherEntries must be empty, so the temporary is gone whichever step failed.
TEST(AtomicFileWriterTest, FailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
    using Step = FailingCalls::Step;
    const std::pair<Step, const char*> cases[] = {
        {Step::Access, "read-only file"}, {Step::CreateTemp, "create"}, {Step::Fchmod, "fchmod"},
        {Step::Write, "write"},           {Step::Fsync, "fsync"},       {Step::Close, "close"},
        {Step::Rename, "rename"},
    };
    for (const auto& [step, label] : cases) {
        SCOPED_TRACE(label);
        TempFolder folder;
        const std::string path = folder.File("record.xml");
        WriteText(path, "old content");
        // A mode other than 0600, so that the fchmod step runs.
        ::chmod(path.c_str(), 0640);

        FailingCalls calls(step);
        EXPECT_FALSE(AtomicFileWriter(calls).Write(path, "new content, longer than the old"));
        EXPECT_EQ(ReadText(path), "old content");
        EXPECT_TRUE(OtherEntries(folder.path(), "record.xml").empty());
    }
}

// The old text is longer than "new", so a write in place without truncation would leave the old
// tail. The exact read and the kept 0644 show that the temporary took the old file's mode before
// the rename.
TEST(AtomicFileWriterTest, ReplacesContentAndKeepsTheModeOfAnExistingFile) {
    TempFolder folder;
    const std::string path = folder.File("macro.xml");
    WriteText(path, "a much longer old content than the new one");
    ::chmod(path.c_str(), 0644);

    EXPECT_TRUE(AtomicFileWriter().Write(path, "new"));
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(FileMode(path), 0644u);
    EXPECT_TRUE(OtherEntries(folder.path(), "macro.xml").empty());
}

TEST(AtomicFileWriterTest, NewFileIsPrivateToItsOwner) {
    TempFolder folder;
    const std::string path = folder.File("macro.xml");
    // With umask 0 the mode cannot come from the mask, so 0600 must be set by the writer; the mask
    // is put back before the checks run.
    const mode_t oldMask = ::umask(0);
    const bool written = AtomicFileWriter(FileSystemCalls::Real(), false).Write(path, "x");
    ::umask(oldMask);
    EXPECT_TRUE(written);
    EXPECT_EQ(FileMode(path), 0600u);
}

// A directory at the path must not be replaced and its contents must stay. A path whose folder
// does not exist and an empty path also return false, and no attempt leaves a temporary behind.
TEST(AtomicFileWriterTest, RefusesTargetsThatCannotBeReplaced) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("record.xml"));
    WriteText(folder.File("record.xml/inside"), "kept");

    EXPECT_FALSE(AtomicFileWriter().Write(folder.File("record.xml"), "x"));
    EXPECT_EQ(ReadText(folder.File("record.xml/inside")), "kept");
    EXPECT_FALSE(AtomicFileWriter().Write(folder.File("missing/record.xml"), "x"));
    EXPECT_FALSE(AtomicFileWriter().Write("", "x"));
    EXPECT_TRUE(OtherEntries(folder.path(), "record.xml").empty());
}

TEST(AtomicFileWriterTest, ReadOnlyFolderOrFileKeepsTheOldFile) {
    // Root ignores permission bits, so both writes would succeed and the test would prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes whatever the permissions";
    TempFolder folder;
    const std::string path = folder.File("ledeffect.xml");
    WriteText(path, "old");
    ::chmod(folder.path().c_str(), 0500);
    // With the folder at 0500 no new entry can be made, so no temporary can be created. The folder
    // goes back to 0700 before reading, which the file case and the folder cleanup both need.
    EXPECT_FALSE(AtomicFileWriter().Write(path, "new"));
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(ReadText(path), "old");

    ::chmod(path.c_str(), 0400);
    // The folder is writable again here, so a rename would succeed; only a check of the file's own
    // permission can refuse this save.
    EXPECT_FALSE(AtomicFileWriter().Write(path, "new"));
    EXPECT_EQ(ReadText(path), "old");
}

// The left-over name fits the writer's temporary pattern but has a fresh time, so the writer must
// pick another name and leave this one.
TEST(AtomicFileWriterTest, TemporaryFileLeftByAnEarlierCrashDoesNotBlockSaving) {
    TempFolder folder;
    const std::string path = folder.File("record.xml");
    WriteText(path, "old");
    const std::string stale = folder.File(".record.xml.tmp-AAAAAA");
    WriteText(stale, "torn");

    EXPECT_TRUE(AtomicFileWriter().Write(path, "new"));
    EXPECT_EQ(ReadText(path), "new");
    EXPECT_EQ(ReadText(stale), "torn");  // young: it may belong to a save under way
}

// Only a temporary of this target is removed: a leading dot, exactly six characters after "tmp-",
// and an age over kStaleTemporaryAge. The one-second file may belong to a save under way, and the
// others name another target or break the pattern.
TEST(AtomicFileWriterTest, SavingRemovesOnlyItsOwnTemporariesLeftByCrashes) {
    TempFolder folder;
    const std::string path = folder.File("record.xml");
    // Creates the file and sets its modification time back by the given seconds, so it looks that
    // old.
    const auto age = [&](const std::string& name, std::chrono::seconds seconds) {
        WriteText(folder.File(name), "left over");
        std::filesystem::last_write_time(folder.File(name),
                                         std::filesystem::file_time_type::clock::now() - seconds);
    };
    const struct {
        const char* name;
        std::chrono::seconds age;
        bool removed;
    } cases[] = {
        {".record.xml.tmp-AAAAAA", kStaleTemporaryAge + std::chrono::seconds(5), true},
        {".record.xml.tmp-BBBBBB", std::chrono::seconds(1), false},
        {".macro.xml.tmp-CCCCCC", std::chrono::hours(1), false},
        {".record.xml.tmp-DDDDDDD", std::chrono::hours(1), false},
        {"record.xml.tmp-EEEEEE", std::chrono::hours(1), false},
    };
    for (const auto& c : cases) age(c.name, c.age);

    EXPECT_TRUE(AtomicFileWriter().Write(path, "new"));
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(folder.File(c.name)), !c.removed) << c.name;
}

// A link at a settings path is the user's arrangement: saves go through it,
// also when its target is missing, and never replace the link itself.
TEST(AtomicFileWriterTest, SymbolicLinksStayAndSavesGoThroughThem) {
    struct Case {
        const char* label;
        const char* linkText;  // relative to the folder of the link
        bool targetExists;
    };
    const Case cases[] = {
        {"relative, to an existing file", "real/record.xml", true},
        {"relative, dangling", "real/record.xml", false},
        {"through a second link", "second-link", true},
    };
    // Every case builds real/, creates the target when targetExists, and makes second-link point
    // at real/record.xml; then record.xml is pointed at linkText.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        std::filesystem::create_directory(folder.File("real"));
        const std::string target = folder.File("real/record.xml");
        if (c.targetExists) WriteText(target, "old");
        std::filesystem::create_symlink("real/record.xml", folder.File("second-link"));
        const std::string link = folder.File("record.xml");
        std::filesystem::create_symlink(c.linkText, link);

        // After the save the link is still a link and the text is at real/record.xml; in the
        // dangling case the save creates that file.
        EXPECT_TRUE(AtomicFileWriter().Write(link, "new"));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(ReadText(target), "new");
    }

    // An absolute dangling link whose folder is missing, and a loop: nothing to
    // write to, and the link is not replaced by a file.
    TempFolder folder;
    const std::string toMissingFolder = folder.File("record.xml");
    // The link is absolute and its folder gone/ does not exist, so there is no folder to hold a
    // temporary.
    std::filesystem::create_symlink(folder.File("gone/record.xml"), toMissingFolder);
    EXPECT_FALSE(AtomicFileWriter().Write(toMissingFolder, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(toMissingFolder));
    const std::string loop = folder.File("macro.xml");
    // A link that names itself never resolves; the save fails and the link stays.
    std::filesystem::create_symlink("macro.xml", loop);
    EXPECT_FALSE(AtomicFileWriter().Write(loop, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

}  // namespace
}  // namespace keylume

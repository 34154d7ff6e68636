/*
 * Tests SingleInstance across real processes. Each Probe runs the single_instance_probe program on
 * a shared folder and reads the lines it prints. The first start for a folder and name reports
 * first and listens; a later start hands over and asks the first one to show, which makes it end.
 * Other tests cover separate names, leftovers from a killed process, a holder that does not
 * listen, and folders that are open to others or do not exist.
 */
#include "app/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>

#include "tests/app/ScratchFolder.h"

namespace keylume {
namespace {

using testing::ScratchFolder;

// One probe process (SingleInstanceProbe.cpp) over the test's folder.
class Probe {
  public:
    Probe(const QString& folder, const QString& name = QStringLiteral("keylume")) {
        process_.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {folder, name});
        EXPECT_TRUE(process_.waitForStarted(5000));
    }
    // Closing the probe's standard input makes a waiting first instance exit. A probe that has not
    // ended after 5 s is killed, so the test never hangs on it.
    ~Probe() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    // The next line it prints, without the newline; empty after 5 s.
    QString Line() {
        // Returns an empty string when no full line arrives within 5 s, so the caller's comparison
        // fails instead of blocking.
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(5000)) return QString();
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    bool Finished(int timeoutMs = 5000) { return process_.waitForFinished(timeoutMs); }
    int ExitCode() const { return process_.exitCode(); }
    void Kill() {
        process_.kill();
        process_.waitForFinished(5000);
    }

  private:
    QProcess process_;
};

TEST(SingleInstanceTest, SecondStartHandsOverAndTheFirstIsAskedToShow) {
    ScratchFolder dir;
    Probe first(dir.Path());
    ASSERT_EQ(first.Line(), QStringLiteral("first"));
    {
        // The second probe lives in its own scope, so it has finished and been cleaned up before
        // the first probe's output is read.
        Probe second(dir.Path());
        EXPECT_EQ(second.Line(), QStringLiteral("handed-over"));
        EXPECT_TRUE(second.Finished());
        EXPECT_EQ(second.ExitCode(), 0);
    }
    // The hand-over makes the first probe print activated and exit on its own, so Finished
    // succeeds while its input is still open.
    EXPECT_EQ(first.Line(), QStringLiteral("activated"));
    EXPECT_TRUE(first.Finished());
    // The first one has ended: the next start is first again.
    Probe next(dir.Path());
    EXPECT_EQ(next.Line(), QStringLiteral("first"));
}

TEST(SingleInstanceTest, OtherInstanceNamesDoNotMeet) {
    ScratchFolder dir;
    Probe a(dir.Path(), QStringLiteral("one"));
    // Both probes run at the same time; the names one and two keep their lock and socket files
    // apart, so each reports first.
    Probe b(dir.Path(), QStringLiteral("two"));
    EXPECT_EQ(a.Line(), QStringLiteral("first"));
    EXPECT_EQ(b.Line(), QStringLiteral("first"));
}

TEST(SingleInstanceTest, CrashLeftoversDoNotBlockTheNextStart) {
    ScratchFolder dir;
    {
        Probe crashed(dir.Path());
        ASSERT_EQ(crashed.Line(), QStringLiteral("first"));
        crashed.Kill();  // SIGKILL: lock file and socket file stay behind
    }
    // The lock and socket files are named after the instance name inside the folder.
    EXPECT_TRUE(QFileInfo::exists(dir.File("keylume.lock")));
    EXPECT_TRUE(QFileInfo::exists(dir.File("keylume.sock")));
    SingleInstance instance(QStringLiteral("keylume"), dir.Path());
    // Acquire succeeds with no error despite the stale files, since the killed process no longer
    // holds the lock.
    EXPECT_EQ(instance.Acquire(), SingleInstance::Result::First);
    EXPECT_TRUE(instance.ErrorString().isEmpty()) << instance.ErrorString().toStdString();
    // And it listens: a later start reaches it.
    Probe later(dir.Path());
    EXPECT_EQ(later.Line(), QStringLiteral("handed-over"));
}

TEST(SingleInstanceTest, HandsOverEvenWhenTheFirstDoesNotListen) {
    ScratchFolder dir;
    SingleInstance holder(QStringLiteral("keylume"), dir.Path());
    ASSERT_EQ(holder.Acquire(), SingleInstance::Result::First);
    holder.Release();
    // Lock taken by this process through another descriptor, nobody listens.
    SingleInstance again(QStringLiteral("keylume"), dir.Path());
    ASSERT_EQ(again.Acquire(), SingleInstance::Result::First);
    // With the socket file gone, the lock is still held but nobody can be reached; the probe must
    // still report handed-over and end.
    QFile::remove(dir.File("keylume.sock"));
    Probe second(dir.Path());
    EXPECT_EQ(second.Line(), QStringLiteral("handed-over"));
    EXPECT_TRUE(second.Finished());
}

TEST(SingleInstanceTest, RefusesAFolderOthersCanReach) {
    ScratchFolder dir;
    ASSERT_TRUE(QDir().mkdir(dir.File("open")));
    ::chmod(dir.File("open").toLocal8Bit().constData(), 0755);
    SingleInstance instance(QStringLiteral("keylume"), dir.File("open"));
    EXPECT_EQ(instance.Acquire(), SingleInstance::Result::Failed);
    EXPECT_FALSE(instance.ErrorString().isEmpty());
    SingleInstance missing(QStringLiteral("keylume"), dir.File("missing"));
    EXPECT_EQ(missing.Acquire(), SingleInstance::Result::Failed);
}

}  // namespace
}  // namespace keylume

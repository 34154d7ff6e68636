// The built program keeps its window's place in window.xml beside the
// settings: a first start fits the window to its screen, a later start puts
// it back where it was left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include "tests/app/ScratchFolder.h"

namespace keylume {
namespace {

using testing::ScratchFolder;

const QString kProgram = QStringLiteral(KEYLUME_BINARY_DIR "/run/keylume");

class ProgramWindowPlaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir_.File("runtime")));
        ::chmod(QFile::encodeName(dir_.File("runtime")).constData(), 0700);
        ASSERT_TRUE(QDir().mkpath(dir_.File("data")));
        // One screen of 1280x720.
        dir_.Write("screens.json",
                   R"({"screens": [{"name": "only", "x": 0, "y": 0, "width": 1280, "height": 720,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    }

    // Runs the program until its window is up, then ends it with SIGTERM.
    void RunOnce() {
        QFile::remove(dir_.File("reports.log"));  // the log is appended to
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("offscreen:configfile=") + dir_.File("screens.json"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.File("runtime"));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        env.remove(QStringLiteral("KEYLUME_SIMULATE_IF_ABSENT"));
        program.setProcessEnvironment(env);
        program.start(kProgram,
                      {QStringLiteral("--simulate"), QStringLiteral("--data-dir"),
                       dir_.File("data"), QStringLiteral("--sim-log"), dir_.File("reports.log")});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The first lighting report goes out as the window is made; SIGTERM is
        // taken in the event loop, once the window has been shown.
        QElapsedTimer timer;
        timer.start();
        bool up = false;
        while (!up && timer.elapsed() < 10000) {
            QFile log(dir_.File("reports.log"));
            up = log.open(QIODevice::ReadOnly) && log.readAll().contains(" set 07 FF");
            if (!up) QThread::msleep(20);
        }
        ASSERT_TRUE(up) << program.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit)
            << program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }

    QString WindowFile() const {
        QFile file(dir_.File("data/window.xml"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    ScratchFolder dir_;
};

int Attribute(const QString& xml, const char* name) {
    const auto match =
        QRegularExpression(
            QStringLiteral("<window name=\"main\"[^>]* %1=\"(-?\\d+)\"").arg(QLatin1String(name)))
            .match(xml);
    return match.hasMatch() ? match.captured(1).toInt() : -99999;
}

TEST_F(ProgramWindowPlaceTest, FirstStartFitsTheScreenAndTheNextComesBackThere) {
    RunOnce();
    const QString first = WindowFile();
    ASSERT_FALSE(first.isEmpty()) << "no window.xml";
    const QRect place(Attribute(first, "x"), Attribute(first, "y"), Attribute(first, "width"),
                      Attribute(first, "height"));
    EXPECT_TRUE(QRect(0, 0, 1280, 720).contains(place)) << first.toStdString();
    EXPECT_GT(place.width(), 0);

    // The user left it elsewhere: the next start shows it there, so ending
    // it writes the same place again.
    const QByteArray moved =
        "<?xml version=\"1.0\"?>\n<window name=\"main\" x=\"20\" y=\"10\" width=\"1100\" "
        "height=\"640\" maximized=\"0\" screen=\"only\" />\n";
    dir_.Write("data/window.xml", moved);
    RunOnce();
    const QString second = WindowFile();
    EXPECT_EQ(Attribute(second, "x"), 20) << second.toStdString();
    EXPECT_EQ(Attribute(second, "y"), 10);
    EXPECT_EQ(Attribute(second, "width"), 1100);
    EXPECT_EQ(Attribute(second, "height"), 640);
    // Only window.xml itself: no temporary file left over from the write.
    const QStringList left =
        QDir(dir_.File("data")).entryList({QStringLiteral("window.xml*")}, QDir::Files);
    EXPECT_EQ(left, QStringList{QStringLiteral("window.xml")});
}

}  // namespace
}  // namespace keylume

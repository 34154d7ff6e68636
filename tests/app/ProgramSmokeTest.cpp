// Runs the built program (build/run/keylume) as a user would: offscreen, with
// the simulated keyboard, a data folder and a runtime folder of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "tests/app/ScratchFolder.h"

namespace keylume {
namespace {

using testing::ScratchFolder;

// KEYLUME_BINARY_DIR comes from the build, so the tests run the program built alongside them.
const QString kProgram = QStringLiteral(KEYLUME_BINARY_DIR "/run/keylume");

class ProgramSmokeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own runtime folder, owner-only as XDG_RUNTIME_DIR is expected to be,
        // so runs cannot see each other's instances. It also gets an empty data folder, so the
        // settings files start missing.
        runtime_ = dir_.File("runtime");
        ASSERT_TRUE(QDir().mkpath(runtime_));
        ::chmod(QFile::encodeName(runtime_).constData(), 0700);
        ASSERT_TRUE(QDir().mkpath(dir_.File("data")));
    }

    // Starts `program` with these arguments in the test's own environment.
    void Start(QProcess& process, const QStringList& arguments, const QString& program = kProgram) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
        env.remove(QStringLiteral("KEYLUME_SIMULATE_IF_ABSENT"));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted(10000)) << program.toStdString();
    }

    // --sim-log names the file where the simulated keyboard's reports are written; the tests read
    // it to see what the program sent.
    QStringList SimulatedArguments() const {
        return {QStringLiteral("--simulate"), QStringLiteral("--data-dir"), dir_.File("data"),
                QStringLiteral("--sim-log"), dir_.File("reports.log")};
    }

    // Waits until the report log holds a line containing `text`.
    bool WaitForReport(const QString& text, int timeoutMs = 10000) const {
        QElapsedTimer timer;
        timer.start();
        // Reopens and rereads the whole log every 20 ms, since the program appends to it from
        // another process; gives false after the timeout, 10 s by default.
        while (timer.elapsed() < timeoutMs) {
            QFile log(dir_.File("reports.log"));
            if (log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(text))
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    // Sends SIGTERM and waits up to 10 s for the end; the exit status and code are left to the
    // callers.
    static void Terminate(QProcess& process) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        EXPECT_TRUE(process.waitForFinished(10000));
    }

    ScratchFolder dir_;
    QString runtime_;
};

TEST_F(ProgramSmokeTest, RunsWithTheSimulatedKeyboardAndEndsOnSigterm) {
    QProcess program;
    Start(program, SimulatedArguments());
    // The version query is the first report; then the worker sends the effect.
    EXPECT_TRUE(WaitForReport(QStringLiteral(" get 07 F1")))
        << program.readAllStandardError().toStdString();
    // Missing lighting files were written with defaults.
    EXPECT_TRUE(QFileInfo::exists(dir_.File("data/ledeffect.xml")));
    EXPECT_TRUE(QFileInfo::exists(dir_.File("data/sidemodel.xml")));
    Terminate(program);
    // A normal exit with code 0 shows that the program handled SIGTERM itself rather than being
    // killed by it.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

// The program starts in the profile that was active, with its lighting.
TEST_F(ProgramSmokeTest, StartsInTheActiveProfile) {
    // Profile 2 is active with effect 9, while the top-level file holds effect 5.
    ASSERT_TRUE(QDir().mkpath(dir_.File("data/profiles/2")));
    for (const auto& [name, text] :
         {std::pair{"data/profiles/2/ledeffect.xml", R"(<effect sel="9"/>)"},
          std::pair{"data/ledeffect.xml", R"(<effect sel="5"/>)"},
          std::pair{"data/profiles.xml", R"(<profiles active="2"><profile id="1" name="Work"/>)"
                                         R"(<profile id="2" name="Games"/></profiles>)"}}) {
        QFile file(dir_.File(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QProcess program;
    Start(program, SimulatedArguments());
    EXPECT_TRUE(WaitForReport(QStringLiteral(" set 07 FF FF 09 05 01 00 00")))
        << program.readAllStandardError().toStdString();
    Terminate(program);
    QFile log(dir_.File("reports.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // No report may carry the top-level effect 5 in that place, so the base lighting was never
    // sent before the profile's.
    EXPECT_FALSE(log.readAll().contains(" set 07 FF FF 05 "));
}

TEST_F(ProgramSmokeTest, UnpluggingTheSimulatedKeyboardEndsTheProgram) {
    QProcess program;
    Start(program, SimulatedArguments());
    ASSERT_TRUE(WaitForReport(QStringLiteral(" get 07 F1")));
    ::kill(static_cast<pid_t>(program.processId()), SIGUSR1);
    EXPECT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
}

TEST_F(ProgramSmokeTest, WithoutAKeyboardMakeRunFallsBackOnTheSimulatedOne) {
    QProcess program;
    // Builds the environment by hand instead of calling Start, because it must set
    // KEYLUME_SIMULATE_IF_ABSENT, which Start removes.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
    env.insert(QStringLiteral("KEYLUME_SIMULATE_IF_ABSENT"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    // No --simulate: the machine running the tests has no such keyboard.
    program.start(kProgram, {QStringLiteral("--data-dir"), dir_.File("data"),
                             QStringLiteral("--sim-log"), dir_.File("reports.log")});
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_TRUE(WaitForReport(QStringLiteral(" get 07 F1")));
    Terminate(program);
    // The program must say on stderr that the simulated keyboard stands in for the missing one.
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError())
                    .contains(QLatin1String("simulated keyboard stands in")));
}

TEST_F(ProgramSmokeTest, SecondStartHandsOverAndARestartIsFirstAgain) {
    QProcess first;
    // -hid starts the first instance hidden. The second start, without it, hands over to the first
    // and ends with code 0, while the first keeps running.
    Start(first, SimulatedArguments() << QStringLiteral("-hid"));
    ASSERT_TRUE(WaitForReport(QStringLiteral(" get 07 F1")));

    // The second start repairs a missing lighting file before it hands over.
    QFile::remove(dir_.File("data/ledeffect.xml"));
    QProcess second;
    Start(second, SimulatedArguments());
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(dir_.File("data/ledeffect.xml")));
    EXPECT_EQ(first.state(), QProcess::Running);

    Terminate(first);
    EXPECT_EQ(first.exitCode(), 0);
    // Removing the log lets the wait below see only the restart's own report, showing that once
    // the first has ended, a new start runs as the first instance again.
    QFile::remove(dir_.File("reports.log"));
    QProcess restart;
    Start(restart, SimulatedArguments());
    EXPECT_TRUE(WaitForReport(QStringLiteral(" get 07 F1")));
    Terminate(restart);
}

TEST_F(ProgramSmokeTest, OptionsAnsweredWithoutADisplay) {
    // Help and version print and end with 0; an unknown option or an out-of-range value ends with
    // 2. The channels are merged, so the text may come on either stream.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* output;
    } cases[] = {
        {{QStringLiteral("--help")}, 0, "--sim-firmware"},
        {{QStringLiteral("--version")}, 0, "keylume "},
        {{QStringLiteral("--bogus")}, 2, "unknown option"},
        {{QStringLiteral("--sim-firmware"), QStringLiteral("0x10000")}, 2, "--sim-firmware"},
    };
    for (const auto& c : cases) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        Start(process, c.arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(process.readAll()).contains(QLatin1String(c.output)))
            << c.arguments.join(' ').toStdString();
    }
}

TEST_F(ProgramSmokeTest, MissingResourcesEndWithAMessage) {
    // A copy of the program in a folder without "uires", then with resource
    // sets whose main window's layout is missing or does not load. None may
    // open a window: each ends at once with a message.
    const QString copy = dir_.File("bin/keylume");
    QDir().mkpath(dir_.File("bin"));
    // The copy lies in a folder with no uires beside it, unlike the built program.
    ASSERT_TRUE(QFile::copy(kProgram, copy));
    const struct {
        const char* setup;
        const char* layout;  // the contents of the layout file; null: no resource set
        const char* message;
    } cases[] = {
        {"no resource set", nullptr, "uires"},
        {"no layout file", "", "is missing"},
        {"broken layout", "<ui version='4.0'><widget class='QWidget'", "does not load"},
        {"layout without a widget", "<ui version='4.0'/>", "does not load"},
    };
    for (const auto& c : cases) {
        // Removes the layout of the previous case; the index, once written, stays for the cases
        // after.
        QFile::remove(dir_.File("bin/uires/main.ui"));
        if (c.layout) {
            dir_.Write(
                "bin/uires/uires.idx",
                "<resource><LAYOUT><file name='XML_MAINWND' path='main.ui'/></LAYOUT></resource>");
            // An empty layout string means the index names main.ui but no such file is written.
            if (*c.layout) dir_.Write("bin/uires/main.ui", c.layout);
        }
        QProcess process;
        Start(process, SimulatedArguments(), copy);
        ASSERT_TRUE(process.waitForFinished(10000)) << c.setup << ": the program did not end";
        // Code 1 for missing resources, apart from the 2 of a bad option.
        EXPECT_EQ(process.exitCode(), 1) << c.setup;
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(errors.contains(QLatin1String(c.message)))
            << c.setup << ": " << errors.toStdString();
    }
}

}  // namespace
}  // namespace keylume

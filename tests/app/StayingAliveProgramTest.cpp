// The built program (build/run/keylume) kept running without the keyboard,
// and sending the lighting again after a resume reported by a fake logind on
// a private system bus.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <optional>

#include "tests/app/ScratchFolder.h"
#include "tests/remote/PrivateBus.h"

namespace keylume {
namespace {

using testing::PrivateBus;
using testing::ScratchFolder;

const QString kProgram = QStringLiteral(KEYLUME_BINARY_DIR "/run/keylume");
constexpr char kVersionQuery[] = "get 07 F1";
constexpr char kEffect20[] = "set 07 FF FF 14 05 01 00 00";
constexpr char kSideMode0[] = "set 07 FF FF 20 00 00 40 00";

class StayingAliveProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime_ = dir_.File("runtime");
        ASSERT_TRUE(QDir().mkpath(runtime_));
        ::chmod(QFile::encodeName(runtime_).constData(), 0700);
        ASSERT_TRUE(QDir().mkpath(dir_.File("data")));
    }
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
            program_.waitForFinished(10000);
        }
    }

    // Starts the program with the simulated keyboard; `bus`, when given, is
    // its system and session bus.
    void Start(const QStringList& extra, const QString& bus = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_);
        env.remove(QStringLiteral("KEYLUME_SIMULATE_IF_ABSENT"));
        if (!bus.isEmpty()) {
            env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus);
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
        }
        program_.setProcessEnvironment(env);
        program_.start(kProgram, QStringList{QStringLiteral("--simulate"),
                                             QStringLiteral("--data-dir"), dir_.File("data"),
                                             QStringLiteral("--sim-log"), dir_.File("reports.log")}
                                     << extra);
        ASSERT_TRUE(program_.waitForStarted(10000));
    }

    // The report log's lines without their time stamps.
    QStringList Reports() const {
        QFile log(dir_.File("reports.log"));
        if (!log.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            if (blank > 0) lines << line.mid(blank + 1);
        }
        return lines;
    }
    // Waits until `text` begins `count` lines of the log.
    bool WaitForReports(const char* text, int count, int timeoutMs = 10000) const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            int found = 0;
            for (const QString& line : Reports()) found += line.startsWith(QLatin1String(text));
            if (found >= count) return true;
            QThread::msleep(20);
        }
        return false;
    }
    void Signal(int signal) { ::kill(static_cast<pid_t>(program_.processId()), signal); }

    ScratchFolder dir_;
    QString runtime_;
    QProcess program_;
};

TEST_F(StayingAliveProgramTest, KeptRunningItOutlivesAnUnplugAndBindsTheKeyboardAgain) {
    Start({QStringLiteral("--keep-running")});
    ASSERT_TRUE(WaitForReports(kVersionQuery, 1)) << program_.readAllStandardError().toStdString();
    Signal(SIGUSR1);
    QThread::msleep(300);
    EXPECT_EQ(program_.state(), QProcess::Running);
    Signal(SIGUSR2);
    // The arrival path: the version, then the stored lighting.
    EXPECT_TRUE(WaitForReports(kVersionQuery, 2));
    EXPECT_TRUE(WaitForReports(kSideMode0, 2));
    EXPECT_EQ(program_.state(), QProcess::Running);
}

// Whether a connection to the bus has a match rule naming `member`, from the
// daemon's statistics interface; none when the daemon does not offer it.
std::optional<bool> HasMatchRuleFor(QDBusConnection& bus, const QString& member) {
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Debug.Stats"), QStringLiteral("GetAllMatchRules")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QDBusArgument rules = reply.arguments().at(0).value<QDBusArgument>();
    bool found = false;
    rules.beginMap();
    while (!rules.atEnd()) {
        QString connection;
        QStringList matches;
        rules.beginMapEntry();
        rules >> connection >> matches;
        rules.endMapEntry();
        for (const QString& m : matches) found = found || m.contains(member);
    }
    rules.endMap();
    return found;
}

void EmitPrepareForSleep(QDBusConnection& bus, bool sleeping) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    ASSERT_TRUE(bus.send(signal));
}

TEST_F(StayingAliveProgramTest, AfterAResumeTheLightingIsSentAgain) {
    PrivateBus bus;
    if (!bus.IsRunning()) GTEST_SKIP() << "dbus-daemon cannot be started";
    QDBusConnection logind = bus.Connect(QStringLiteral("fake-logind"));
    ASSERT_TRUE(logind.isConnected());
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));

    Start({}, bus.Address());
    // The start: the version, the lighting, and 2 s later the effect again.
    ASSERT_TRUE(WaitForReports(kEffect20, 2)) << program_.readAllStandardError().toStdString();
    // The program listens for the signal once its rule is on the bus.
    const QString member = QStringLiteral("PrepareForSleep");
    if (!HasMatchRuleFor(logind, member))
        GTEST_SKIP() << "the dbus-daemon does not list match rules (no Debug.Stats interface)";
    QElapsedTimer timer;
    timer.start();
    while (!HasMatchRuleFor(logind, member).value_or(false) && timer.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_TRUE(HasMatchRuleFor(logind, member).value_or(false));
    const qsizetype before = Reports().size();

    EmitPrepareForSleep(logind, true);
    EmitPrepareForSleep(logind, false);
    // Once the keyboard answers the version query: the effect and the side
    // light, and the effect once more about 2 s later.
    ASSERT_TRUE(WaitForReports(kEffect20, 4));
    const QStringList after = Reports().mid(before);
    ASSERT_EQ(after.size(), 5) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(after[0].startsWith(QLatin1String("set 07 F1")));
    EXPECT_TRUE(after[1].startsWith(QLatin1String(kVersionQuery)));
    EXPECT_EQ(after[2], QLatin1String(kEffect20));
    EXPECT_EQ(after[3], QLatin1String(kSideMode0));
    EXPECT_EQ(after[4], QLatin1String(kEffect20));
    EXPECT_EQ(program_.state(), QProcess::Running);
}

}  // namespace
}  // namespace keylume

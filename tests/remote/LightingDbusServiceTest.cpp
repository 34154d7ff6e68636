/*
 * Tests the session-bus lighting service end to end on a private dbus-daemon. The fixture
 * registers a LightingDbusService over a DirectLightingRemote that drives a simulated keyboard,
 * and it counts the Show, Hide and Quit callbacks it hands the service. Each test opens a second
 * "client" connection and makes its calls from a worker thread through CallFromAnotherThread,
 * while the main thread runs an event loop so the service can answer. Results are read from the
 * simulated keyboard's reports, from signals caught by QSignalSpy and from the error names of raw
 * replies.
 */
#include "app/remote/LightingDbusService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <thread>

#include "app/remote/DbusLightingRemote.h"
#include "app/remote/DbusNames.h"
#include "app/remote/DirectLightingRemote.h"
#include "tests/remote/PrivateBus.h"
#include "tests/remote/RemoteFixture.h"
#include "tests/remote/TestApplication.h"

namespace keylume {
namespace {

using testing::PrivateBus;
using testing::RemoteFixture;

// Runs `client` on a thread of its own (as another process would call) while
// this thread serves the bus.
void CallFromAnotherThread(const std::function<void()>& client) {
    // The flag is atomic because the worker thread writes it and this thread's timer reads it.
    std::atomic<bool> done{false};
    std::thread thread([&] {
        client();
        done = true;
    });
    // The service's connection belongs to this thread, so its calls are only dispatched while this
    // loop runs; without the loop the client's blocking calls would get no answer.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done) loop.quit();
    });
    // The timer checks the flag every 5 ms and quits the loop soon after the client returns.
    poll.start(5);
    loop.exec();
    // By now the worker has set done, so join returns at once. The client's captured references
    // stay valid because they point into the caller's frame, which outlives the thread.
    thread.join();
}

class LightingDbusServiceTest : public ::testing::Test {
  protected:
    // The application object comes first because bus connections need it. Every test skips when no
    // daemon could be started.
    void SetUp() override {
        testing::TestApplication();
        if (!bus.IsRunning()) GTEST_SKIP() << "dbus-daemon could not be started";
        // The three actions are, in order, show, hide and quit, and each one only bumps its own
        // counter so the tests can count the window commands.
        service = std::make_unique<LightingDbusService>(
            remote, LightingDbusService::WindowActions{[this] { ++shows; }, [this] { ++hides; },
                                                       [this] { ++quits; }});
        QString error;
        // The service gets a connection named "service"; any registration error is written into
        // error and printed if the assertion fails.
        ASSERT_TRUE(service->Register(bus.Connect(QStringLiteral("service")), &error))
            << error.toStdString();
    }

    // remote is initialised from f, so f must be declared before it. Members are destroyed in
    // reverse order: service goes first, then remote and the fixture, and the bus last.
    PrivateBus bus;
    RemoteFixture f;
    DirectLightingRemote remote = f.Remote();
    std::unique_ptr<LightingDbusService> service;
    int shows = 0, hides = 0, quits = 0;
};

TEST_F(LightingDbusServiceTest, ClientSetsAndReadsTheLightingThroughTheBus) {
    const QDBusConnection clientBus = bus.Connect(QStringLiteral("client"));
    bool sentEffect = false, sentSide = false, connected = false;
    LightingState seen;
    int32_t firmware = 0;
    // An ASSERT inside the lambda only returns from the lambda, so done is still set and the loop
    // still ends.
    CallFromAnotherThread([&] {
        auto client = DbusLightingRemote::ConnectToRunningInstance(clientBus);
        ASSERT_TRUE(client);
        sentEffect =
            client->ApplyEffect({.effect = 21, .brightness = 2, .loader = 2}) == ApplyResult::Sent;
        sentSide = client->ApplySide({.mode = 1, .level = 6}) == ApplyResult::Sent;
        seen = client->Lighting();
        connected = client->IsKeyboardConnected();
        firmware = client->FirmwareVersion();
    });
    EXPECT_TRUE(sentEffect);
    EXPECT_TRUE(sentSide);
    EXPECT_TRUE(connected);
    EXPECT_EQ(firmware, 0x100);
    EXPECT_EQ(seen.effect, 21);
    EXPECT_EQ(seen.effectSettings.brightness, 2);
    EXPECT_EQ(seen.effectSettings.selection, 2);
    EXPECT_EQ(seen.sideMode, 1);
    EXPECT_EQ(seen.sideLevel, 6);
    EXPECT_EQ(f.keyboard.LastEffect()->effect, 21);
    EXPECT_EQ(f.keyboard.LastEffect()->loader, 1);  // selection 2 travels as loader 1
}

// Each raw call breaks one rule: effect 22 is past the range, brightness 9 is too high, the key
// colour is refused, speed is given as a string, and side level 8 is too high. Every one must be
// answered with the invalid-args error.
TEST_F(LightingDbusServiceTest, InvalidValuesAreRefusedWithInvalidArgs) {
    const QDBusConnection clientBus = bus.Connect(QStringLiteral("client"));
    std::vector<QString> errors;
    CallFromAnotherThread([&] {
        QDBusInterface raw(QString::fromLatin1(kDbusServiceName),
                           QString::fromLatin1(kDbusObjectPath),
                           QString::fromLatin1(kDbusInterface), clientBus);
        const QVariantMap none;
        for (const QDBusMessage& reply :
             {raw.call(QStringLiteral("SetEffect"), 22, none),
              raw.call(QStringLiteral("SetEffect"), 3,
                       QVariantMap{{QStringLiteral("brightness"), 9}}),
              raw.call(QStringLiteral("SetEffect"), 3, QVariantMap{{QStringLiteral("colour"), 1}}),
              raw.call(QStringLiteral("SetEffect"), 3,
                       QVariantMap{{QStringLiteral("speed"), QStringLiteral("fast")}}),
              raw.call(QStringLiteral("SetSideLight"), 2,
                       QVariantMap{{QStringLiteral("level"), 8}})}) {
            // A reply that is not an error records an empty name, which then fails the comparison
            // below.
            errors.push_back(reply.type() == QDBusMessage::ErrorMessage ? reply.errorName()
                                                                        : QString());
        }
    });
    for (const QString& error : errors) EXPECT_EQ(error.toStdString(), kDbusInvalidArgsError);
    // No reports at all means the refused requests never reached the keyboard.
    EXPECT_TRUE(f.keyboard.Reports().empty());
}

TEST_F(LightingDbusServiceTest, WindowCommandsAndChangeSignals) {
    const QDBusConnection clientBus = bus.Connect(QStringLiteral("client"));
    QSignalSpy lighting(service.get(), &LightingDbusService::LightingChanged);
    QSignalSpy connection(service.get(), &LightingDbusService::ConnectionChanged);
    CallFromAnotherThread([&] {
        QDBusInterface raw(QString::fromLatin1(kDbusServiceName),
                           QString::fromLatin1(kDbusObjectPath),
                           QString::fromLatin1(kDbusInterface), clientBus);
        raw.call(QStringLiteral("Show"));
        raw.call(QStringLiteral("Hide"));
        raw.call(QStringLiteral("SetSideLight"), 7, QVariantMap{});
        raw.call(QStringLiteral("Quit"));
    });
    // Events are processed before counting, so anything the calls posted has been delivered.
    QCoreApplication::processEvents();
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(quits, 1);
    ASSERT_EQ(lighting.count(), 1);
    EXPECT_EQ(lighting[0][0].toMap().value(QStringLiteral("side_mode")).toInt(), 7);

    service->NotifyLightingChanged();  // nothing changed since: no signal
    QCoreApplication::processEvents();
    EXPECT_EQ(lighting.count(), 1);

    // The first false is a change and emits a signal, the repeated false does not, and true emits
    // again, giving 2 in all.
    service->NotifyConnectionChanged(false);
    service->NotifyConnectionChanged(false);
    service->NotifyConnectionChanged(true);
    EXPECT_EQ(connection.count(), 2);
}

// The client is looked up while the service is registered, and the service is then unregistered
// before any call. Each call must report a failure containing "no proper answer from the running
// utility" rather than look like an absent keyboard.
TEST_F(LightingDbusServiceTest, ACallThatFailsIsAFailureNotAKeyboardAway) {
    const QDBusConnection clientBus = bus.Connect(QStringLiteral("client"));
    std::unique_ptr<DbusLightingRemote> client;
    CallFromAnotherThread(
        [&] { client = DbusLightingRemote::ConnectToRunningInstance(clientBus); });
    ASSERT_TRUE(client);
    // The utility ends between the look-up and the calls.
    service->Unregister();
    std::vector<std::string> failures;
    // Both results are value-initialised here and only take their real values inside the thread.
    ApplyResult effect{}, side{};
    CallFromAnotherThread([&] {
        effect = client->ApplyEffect({.effect = 4});
        failures.push_back(client->Failure());

        side = client->ApplySide({.mode = 4});
        failures.push_back(client->Failure());
        client->Lighting();
        failures.push_back(client->Failure());
        client->IsKeyboardConnected();
        failures.push_back(client->Failure());
    });
    EXPECT_EQ(effect, ApplyResult::Failed);
    EXPECT_EQ(side, ApplyResult::Failed);
    for (const std::string& failure : failures)
        EXPECT_NE(failure.find("no proper answer from the running utility"), std::string::npos)
            << failure;
    // Only the first failure is also required to carry the "not known" text.
    EXPECT_NE(failures[0].find("not known"), std::string::npos) << failures[0];
    EXPECT_TRUE(f.keyboard.Reports().empty());
}

TEST_F(LightingDbusServiceTest, AChangeThatCannotBeStoredGivesAnErrorReply) {
    // A directory at the ledeffect.xml path makes storing the change fail. The service must answer
    // with the failed error, not invalid args, and the empty report list shows nothing was sent.
    std::filesystem::create_directories(f.paths.ledEffectXml);  // a folder: never writable
    const QDBusConnection clientBus = bus.Connect(QStringLiteral("client"));
    QString error;
    CallFromAnotherThread([&] {
        QDBusInterface raw(QString::fromLatin1(kDbusServiceName),
                           QString::fromLatin1(kDbusObjectPath),
                           QString::fromLatin1(kDbusInterface), clientBus);
        const QDBusMessage reply = raw.call(QStringLiteral("SetEffect"), 3, QVariantMap{});
        if (reply.type() == QDBusMessage::ErrorMessage) error = reply.errorName();
    });
    EXPECT_EQ(error.toStdString(), kDbusFailedError);
    EXPECT_TRUE(f.keyboard.Reports().empty());
}

// Once the service is unregistered, ConnectToRunningInstance gives an empty pointer.
TEST_F(LightingDbusServiceTest, NoInstanceMeansNoRemote) {
    service->Unregister();
    const QDBusConnection clientBus = bus.Connect(QStringLiteral("client"));
    EXPECT_FALSE(DbusLightingRemote::ConnectToRunningInstance(clientBus));
}

}  // namespace
}  // namespace keylume

namespace keylume {
namespace {

// Profile 2 gets its own ledeffect.xml selecting effect 9, while profile 1 has none and so uses
// the default. ApplyProfile(1) switches by index and SetProfile("Profile 1") switches back by
// name, so the active profile ends as Profile 1 and ProfileChanged fires twice.
TEST_F(LightingDbusServiceTest, ProfilesAreListedAndSwitchedThroughTheBus) {
    std::filesystem::create_directories(f.folder.path() + "/profiles/2");
    testing::WriteText(f.folder.path() + "/profiles/2/ledeffect.xml", R"(<effect sel="9"/>)");
    const QDBusConnection clientBus = bus.Connect(QStringLiteral("client"));
    QSignalSpy changed(service.get(), &LightingDbusService::ProfileChanged);
    ProfileList before, after;
    ApplyResult switched = ApplyResult::Failed;
    QStringList names;
    QString active, unknownError, byNameError;
    CallFromAnotherThread([&] {
        auto client = DbusLightingRemote::ConnectToRunningInstance(clientBus);
        ASSERT_TRUE(client);
        before = client->Profiles();
        switched = client->ApplyProfile(1);
        after = client->Profiles();
        QDBusInterface raw(QString::fromLatin1(kDbusServiceName),
                           QString::fromLatin1(kDbusObjectPath),
                           QString::fromLatin1(kDbusInterface), clientBus);
        // An unknown profile name is refused with invalid args, and that refusal does not count as
        // a switch.
        unknownError = raw.call(QStringLiteral("SetProfile"), QStringLiteral("Nope")).errorName();
        byNameError =
            raw.call(QStringLiteral("SetProfile"), QStringLiteral("Profile 1")).errorName();
        // GetProfiles and ActiveProfile are read after the switch back by name.
        names = QDBusReply<QStringList>(raw.call(QStringLiteral("GetProfiles"))).value();
        active = QDBusReply<QString>(raw.call(QStringLiteral("ActiveProfile"))).value();
    });
    EXPECT_EQ(before, (ProfileList{{"Profile 1", "Profile 2"}, 0}));
    EXPECT_EQ(switched, ApplyResult::Sent);
    EXPECT_EQ(after.active, 1);
    // The lighting of each profile went out: effect 9, then the default 20.
    std::vector<int> effects;
    // Reports with byte 3 equal to 0x20 are left out; the rest carry the effect number in byte 3,
    // one per switch.
    for (const SimReport& r : f.keyboard.Reports())
        if (r.bytes[3] != 0x20) effects.push_back(r.bytes[3]);
    EXPECT_EQ(effects, (std::vector<int>{9, 20}));
    EXPECT_EQ(unknownError.toStdString(), kDbusInvalidArgsError);
    // An empty error name means the by-name call succeeded.
    EXPECT_EQ(byNameError, QString());
    EXPECT_EQ(names, (QStringList{"Profile 1", "Profile 2"}));
    EXPECT_EQ(active, QStringLiteral("Profile 1"));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("Profile 2"));
    EXPECT_EQ(changed[1][0].toString(), QStringLiteral("Profile 1"));
}

}  // namespace
}  // namespace keylume

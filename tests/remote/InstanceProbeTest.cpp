#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <thread>

#include "app/SingleInstance.h"
#include "tests/remote/TestApplication.h"
#include "tests/settings/TempFolder.h"

namespace keylume {
namespace {

using testing::TempFolder;

// A verb asks whether a window runs before acting on the files itself.
TEST(InstanceProbe, SeesARunningInstanceAndNoneAfterIt) {
    testing::TestApplication();
    TempFolder folder;
    const QString dir = QString::fromStdString(folder.path());
    EXPECT_FALSE(SingleInstance::IsRunning(QStringLiteral("keylume"), dir));
    {
        SingleInstance window(QStringLiteral("keylume"), dir);
        ASSERT_EQ(window.Acquire(), SingleInstance::Result::First);
        EXPECT_TRUE(SingleInstance::IsRunning(QStringLiteral("keylume"), dir));
        EXPECT_FALSE(SingleInstance::IsRunning(QStringLiteral("other"), dir));
    }
    EXPECT_FALSE(SingleInstance::IsRunning(QStringLiteral("keylume"), dir));
}

// Verbs asking over and over while a window starts again and again: every
// start must find itself first, never "another instance runs".
TEST(InstanceProbe, AskingNeverTurnsAwayAStartingWindow) {
    testing::TestApplication();
    TempFolder folder;
    const QString dir = QString::fromStdString(folder.path());
    std::atomic<bool> stop{false};
    std::atomic<int> probes{0};
    std::thread verbs([&] {
        while (!stop) {
            SingleInstance::IsRunning(QStringLiteral("keylume"), dir);
            ++probes;
        }
    });
    int turnedAway = 0;
    for (int start = 0; start < 1000; ++start) {
        SingleInstance window(QStringLiteral("keylume"), dir);
        if (window.Acquire() != SingleInstance::Result::First) ++turnedAway;
    }
    stop = true;
    verbs.join();
    EXPECT_GT(probes.load(), 0);
    EXPECT_EQ(turnedAway, 0);
}

}  // namespace
}  // namespace keylume

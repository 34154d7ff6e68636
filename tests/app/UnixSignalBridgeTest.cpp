#include "app/UnixSignalBridge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>

namespace keylume {
namespace {

TEST(UnixSignalBridgeTest, SignalsArriveAsQtSignalsOnTheEventLoop) {
    int terminate = 0, unplug = 0, plug = 0;
    {
        UnixSignalBridge bridge;
        ASSERT_TRUE(bridge.IsActive());
        // One bridge per process: a second one stays inactive.
        UnixSignalBridge second;
        EXPECT_FALSE(second.IsActive());

        QObject::connect(&bridge, &UnixSignalBridge::terminateRequested, [&] { ++terminate; });
        QObject::connect(&bridge, &UnixSignalBridge::unplugRequested, [&] { ++unplug; });
        QObject::connect(&bridge, &UnixSignalBridge::plugRequested, [&] { ++plug; });
        for (const int sig : {SIGUSR1, SIGUSR2, SIGTERM, SIGINT, SIGUSR2}) std::raise(sig);
        EXPECT_EQ(terminate + unplug + plug, 0);  // nothing runs inside the handler
        QElapsedTimer timer;
        timer.start();
        while (terminate + unplug + plug < 5 && timer.elapsed() < 5000)
            QCoreApplication::processEvents();
    }
    EXPECT_EQ(terminate, 2);
    EXPECT_EQ(unplug, 1);
    EXPECT_EQ(plug, 2);
    // The bridge is gone: the default dispositions are back.
    struct sigaction action {};
    sigaction(SIGTERM, nullptr, &action);
    EXPECT_EQ(action.sa_handler, SIG_DFL);
    // And a new bridge can be made.
    UnixSignalBridge again;
    EXPECT_TRUE(again.IsActive());
}

}  // namespace
}  // namespace keylume

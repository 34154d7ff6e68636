/*
 * Checks that jobs posted from another thread run on the Qt event loop's thread, in the order they
 * were posted. A second thread posts 100 jobs. Each job records its index and whether it ran on
 * the loop's thread, and the last job quits the loop.
 */
#include "keys/EventFdHookDispatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <thread>

namespace keylume {
namespace {

TEST(EventFdHookDispatcherTest, JobsPostedFromAnotherThreadRunInOrderOnTheLoopThread) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EventFdHookDispatcher dispatcher;
    const auto uiThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnUiThread = true;
    std::thread input([&] {
        for (int i = 0; i < 100; ++i)
            dispatcher.Post([&, i] {
                ran.push_back(i);
                allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
                if (i == 99) app.quit();
            });
    });
    QTimer::singleShot(5000, &app, &QCoreApplication::quit);  // a broken dispatcher ends here
    app.exec();
    // The loop has stopped by now, either through job 99 or through the timer. The poster thread
    // can be joined before the vectors it fed are read.
    input.join();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_TRUE(allOnUiThread);
}

}  // namespace
}  // namespace keylume

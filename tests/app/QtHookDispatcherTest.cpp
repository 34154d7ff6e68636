/*
 * Checks that jobs posted to QtHookDispatcher from a plain std::thread are queued and later run,
 * in posting order, on the thread pumping Qt events. The posting thread is joined first, so all 50
 * jobs are pending before any event is processed.
 */
#include "app/QtHookDispatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <thread>
#include <vector>

namespace keylume {
namespace {

TEST(QtHookDispatcherTest, JobsFromAnotherThreadRunOnTheUiThreadInOrder) {
    QObject context;
    QtHookDispatcher dispatcher(&context);
    std::vector<int> order;
    std::vector<QThread*> threads;
    std::thread input([&] {
        for (int i = 0; i < 50; ++i)
            dispatcher.Post([&, i] {
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            });
    });
    input.join();
    EXPECT_TRUE(order.empty());  // nothing runs before the event loop turns
    QElapsedTimer timer;
    timer.start();
    while (order.size() < 50 && timer.elapsed() < 5000) QCoreApplication::processEvents();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    for (QThread* t : threads) EXPECT_EQ(t, QThread::currentThread());
}

}  // namespace
}  // namespace keylume

#include "widgets/CSignalBridge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <thread>
#include <vector>

#include "tests/support/WaitFor.h"

namespace {

// A signal that arrives (on any thread) reaches the callback on the thread
// that runs the loop, once per signal, and the handlers before the bridge
// come back when it goes.
TEST(CSignalBridge, DeliversEachSignalOnTheLoopThread) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);

    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);

    std::vector<int> received;
    const std::thread::id loopThread = std::this_thread::get_id();
    bool onLoopThread = true;
    {
        CSignalBridge bridge([&](int signal) {
            received.push_back(signal);
            onLoopThread = onLoopThread && std::this_thread::get_id() == loopThread;
        });
        ASSERT_TRUE(bridge.IsActive());
        ::raise(SIGTERM);
        std::thread([] { ::kill(::getpid(), SIGINT); }).join();
        EXPECT_TRUE(WaitFor([&] {
            QCoreApplication::processEvents();
            return received.size() == 2;
        }));
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
        EXPECT_TRUE(onLoopThread);

        // A second bridge does not take the signals from the first.
        CSignalBridge second([](int) {});
        EXPECT_FALSE(second.IsActive());
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace

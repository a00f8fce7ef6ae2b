#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs the body on a thread of its own, so the test's thread keeps its nice
// value and each case starts from the thread's first value.
template <class F>
void OnFreshThread(F body) {
    std::thread thread(body);
    thread.join();
}

}  // namespace

TEST(ThreadPriorityTest, MovesTheCallingThreadAloneAroundItsStartingValue) {
    const int mainNice = CallingThreadNice();
    OnFreshThread([] {
        const int base = CallingThreadNice();
        // A higher nice value is always permitted.
        ASSERT_TRUE(SetCallingThreadPriority(EThreadPriority::belowNormal));
        EXPECT_EQ(CallingThreadNice(), base + kThreadPriorityNiceStep);
        // Back to normal and above need the privilege; without it the
        // thread keeps what it has and the call only says so.
        if (SetCallingThreadPriority(EThreadPriority::aboveNormal)) {
            EXPECT_EQ(CallingThreadNice(), base - kThreadPriorityNiceStep);
        } else {
            EXPECT_EQ(CallingThreadNice(), base + kThreadPriorityNiceStep);
        }
        if (SetCallingThreadPriority(EThreadPriority::normal)) {
            EXPECT_EQ(CallingThreadNice(), base);
        }
    });
    EXPECT_EQ(CallingThreadNice(), mainNice);
}

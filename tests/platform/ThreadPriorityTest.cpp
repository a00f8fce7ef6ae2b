#include "platform/ThreadPriority.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs the body on a thread of its own, so the test's thread keeps its
// nice value.
template <class F>
void OnFreshThread(F body) {
    std::thread thread(body);
    thread.join();
}

}  // namespace

TEST(ThreadPriorityTest, MovesTheCallingThreadAloneAroundTheProcessValue) {
    const int base = CallingThreadNice();
    OnFreshThread([base] {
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
    EXPECT_EQ(CallingThreadNice(), base);
}

TEST(ThreadPriorityTest, NormalUndoesThePriorityAThreadInherited) {
    // A thread made while its creator runs above normal starts above normal
    // too; normal brings it back to the process's value.
    const int base = CallingThreadNice();
    OnFreshThread([base] {
        if (!SetCallingThreadPriority(EThreadPriority::aboveNormal)) {
            return;  // not permitted here: nothing to inherit
        }
        OnFreshThread([base] {
            EXPECT_EQ(CallingThreadNice(), base - kThreadPriorityNiceStep);
            EXPECT_TRUE(SetCallingThreadPriority(EThreadPriority::normal));
            EXPECT_EQ(CallingThreadNice(), base);
        });
    });
}

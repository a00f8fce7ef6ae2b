/*
 * Feeds packets to a running status thread and checks, through the shared post log, both the order
 * of the resulting notifications and the effect of the pause flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/status/CStatusThread.h"
#include "tests/runtime_core_status/StatusTestFixture.h"
#include "tests/support/WaitFor.h"

// The thread drains what is posted to it in order, and drops what it
// takes while pausing.
TEST_F(CStatusTest, ThreadPostsInTheOrderPacketsCame) {
    CStatusServices services;
    services.notifications = &m_posts;
    services.localCic = &m_localCic;
    services.clock = &m_clock;
    services.positionState = &ThePositionState();
    auto thread = MakeWorker<CStatusThread>(nullptr, services);
    ASSERT_TRUE(thread->CreateThread());
    for (uint8_t i = 0; i < 50; ++i) {
        ASSERT_TRUE(thread->PostPacket(StatusPacket(0xFFFD, 0x2E, 0, {i})));
    }
    // Decoding happens on the worker, so the posts are taken only once all fifty have arrived.
    ASSERT_TRUE(WaitFor([&] { return m_posts.Count() == 50; }));
    const std::vector<std::string> posts = m_posts.Take();
    for (size_t i = 0; i < posts.size(); ++i) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "32811:%zX", i);
        EXPECT_EQ(posts[i], expected);
    }

    // The flag goes up before the packet is posted, and the count is read after Stop.
    thread->m_nPauseFlag = 1;
    thread->PostPacket(StatusPacket(0xFFFD, 0x2E, 0, {1}));
    EXPECT_TRUE(thread->Stop());
    EXPECT_EQ(m_posts.Count(), 0U);
}

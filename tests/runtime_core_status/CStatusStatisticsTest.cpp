#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/core/startup/CInitStrtServices.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "tests/runtime_core_status/StatusTestFixture.h"
#include "tests/support/CMemoryStatisticsStore.h"

// The status decoding counts into the statistics store it was given: call
// lights as receive reports of their card, busy reports as transmit reports,
// telephone line states as line reports; other reports count nothing.
TEST_F(CStatusTest, StatusReportsReachTheStoreCounters) {
    Feed(StatusPacket(6, 0x20, 1, {0x02}));                    // call light, TRI 6
    Feed(StatusPacket(5, 0x21, 1, {0x00, 0x00, 0x03, 0x00}));  // busy, TRC 5
    Feed(StatusPacket(5, 0x21, 1, {0x03, 0x00, 0x03, 0x00}));  // talk delay: not counted
    Feed(StatusPacket(7, 0x32, 1, {0x01, 0x02, 0x00, 0x09}));  // line status, QPL 7
    Feed(StatusPacket(7, 0x32, 0, {0x01, 0x02}));              // ring: not counted
    Feed(StatusPacket(6, 0x20, 1, {0x01}));                    // call light, TRI 6

    const CMemoryStatisticsStore& store = m_statistics;
    EXPECT_EQ(store.ReceiveCount(6), 2);
    EXPECT_EQ(store.ReceiveCount(5), 0);
    EXPECT_EQ(store.TransmitCount(5), 1);
    EXPECT_EQ(store.TransmitCount(6), 0);
    EXPECT_EQ(store.PhoneLineCount(), 1);
}

// The start-up builds its statistics records in the store it was handed,
// and the status decoding counts in that same store.
TEST_F(CStatusTest, StartUpRecordsAndStatusCountsShareOneStore) {
    CInitStrtServices services;
    services.statistics = &m_statistics;
    services.positionState = &ThePositionState();
    CInitStrtThread startUp(nullptr, services);
    startUp.PrepareStartUp();
    ASSERT_EQ(static_cast<size_t>(m_statistics.RecordCount()), TheCardTable().CardsByIndex().size());
    ASSERT_GT(m_statistics.RecordCount(), 0);

    Feed(StatusPacket(6, 0x20, 1, {0x02}));
    EXPECT_EQ(m_statistics.m_calls, (std::vector<std::string>{"R@6"}));
    EXPECT_EQ(m_statistics.ReceiveCount(6), 1);
    // Counting left the records the start-up built in place.
    EXPECT_EQ(static_cast<size_t>(m_statistics.RecordCount()), TheCardTable().CardsByIndex().size());
}

// The takeover table used at once by the status thread (received tables
// stored and applied) and the main thread (tables published): the buffer is
// only touched under the table's lock (ThreadSanitizer checks), and the
// marks end as the last table stored says.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/keys/takeover/CTakeoverTable.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A transmit thread that counts what any thread hands it.
class CCountingTxThread : public CKelvoThread {
public:
    CCountingTxThread() { SetFirstTransmitThread(this); }
    ~CCountingTxThread() override { SetFirstTransmitThread(nullptr); }
    CCountingTxThread(const CCountingTxThread&) = delete;
    CCountingTxThread& operator=(const CCountingTxThread&) = delete;
    int SendPacket(std::span<const uint8_t>, int) override {
        ++m_count;
        return 1;
    }
    std::atomic<int> m_count{0};
};

class CCountingNotificationHost : public CNotificationHost {
public:
    void PostNotification(uint32_t, intptr_t) override { ++m_count; }
    std::atomic<int> m_count{0};
};

TEST(CTakeoverTableThreadTest, ReceivedAndPublishedTablesMeetOnlyUnderTheLock) {
    CPositionRuntimeGuard globals;
    AddCardDefinition<CPicInfo>("POS 1", 1, 1);
    AddCardDefinition<CPicInfo>("POS 2", 1, 2);
    AddCardDefinition<CTrcInfo>("FIRE", 0, 5);
    AddCardDefinition<CTrcInfo>("POLICE", 0, 6);
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x11);
    CCountingTxThread tx;
    CCountingNotificationHost sink;
    InstallNotificationHost(&sink);

    CTakeoverTable table;
    // Received from POS 2: FIRE taken over here; published here: POLICE.
    const Bytes received = {0x80, 0x00, 0x00, 0x12, 90, 0x00, 12, 1, 0, 1, 0, 1, 0, 0x11, 0, 1, 0, 5, 0};
    const CTakeoverMap published{{0x11, {6}}};
    std::thread status([&] {
        for (int i = 0; i < 300; ++i) {
            table.StorePacket(received);
            table.Apply();
        }
    });
    for (int i = 0; i < 300; ++i) {
        table.Publish(published, 1, 1);
    }
    status.join();

    // The last table stored decides.
    table.Publish(published, 1, 0);
    EXPECT_EQ(dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(5))->IsTakenOver(), 0);
    EXPECT_EQ(dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(6))->IsTakenOver(), 1);
    EXPECT_GT(tx.m_count.load(), 300);
    InstallNotificationHost(nullptr);
}

// The main thread's handling of what an application posts may use the
// table at once, while the status thread's application goes on: nothing is
// posted while the table is locked.
class CReenteringSink : public CNotificationHost {
public:
    explicit CReenteringSink(CTakeoverTable& table) : m_table(table) {}
    ~CReenteringSink() override {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    CReenteringSink(const CReenteringSink&) = delete;
    CReenteringSink& operator=(const CReenteringSink&) = delete;

    void PostNotification(uint32_t, intptr_t) override {
        if (m_started.exchange(true)) {
            return;
        }
        std::future<void> done = m_done.get_future();
        m_thread = std::thread([this] {
            m_table.Apply();
            m_done.set_value();
        });
        m_bAppliedMeanwhile = done.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    }

    bool m_bAppliedMeanwhile = false;

private:
    CTakeoverTable& m_table;
    std::atomic<bool> m_started{false};
    std::promise<void> m_done;
    std::thread m_thread;
};

TEST(CTakeoverTableThreadTest, WhatAnApplicationPostsMayUseTheTableAtOnce) {
    CPositionRuntimeGuard globals;
    AddCardDefinition<CPicInfo>("POS 1", 1, 1);
    AddCardDefinition<CTrcInfo>("FIRE", 0, 5);
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x11);
    CCountingTxThread tx;
    CTakeoverTable table;
    CReenteringSink sink(table);
    InstallNotificationHost(&sink);

    table.StorePacket(Bytes{0x80, 0x00, 0x00, 0x12, 90, 0x00, 12, 1, 0, 1, 0, 1, 0, 0x11, 0, 1, 0, 5, 0});
    EXPECT_EQ(table.Apply(), 1);
    EXPECT_TRUE(sink.m_bAppliedMeanwhile);
    EXPECT_EQ(dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(5))->IsTakenOver(), 1);
    InstallNotificationHost(nullptr);
}

}  // namespace

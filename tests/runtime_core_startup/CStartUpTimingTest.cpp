#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/startup/CStartUpTiming.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::vector<uint8_t> kPacket = {0x00, 0x02, 0x00, 0x05, 0x8E, 0x08, 0x00};

// A running worker that only idles, so that posts to it wake its waiters as
// they wake the start-up thread.
class CIdleWorker : public CKelvoThread {
protected:
    int Run() override {
        while (m_nStopFlag.load() == 0) {
            IdleFor(milliseconds(20));
        }
        return 0;
    }
};

class StartUpTimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_worker->CreateThread());
        m_worker->ResumeThread();
    }

    // How long a wait of `ms` took.
    milliseconds TimedWait(uint32_t ms) {
        const auto start = Clock::now();
        m_timing.WaitForPacket(*m_worker, ms);
        return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    }

    CStartUpTiming m_timing;
    CWorkerPtr<CIdleWorker> m_worker = MakeWorker<CIdleWorker>();
};

TEST_F(StartUpTimingTest, AWaitEndsAtOnceWhenAPacketOrAPauseIsThere) {
    ASSERT_TRUE(m_worker->PostPacket(kPacket));
    EXPECT_LT(TimedWait(10000), milliseconds(2000));

    ASSERT_NE(m_worker->NextPacket(), nullptr);
    m_worker->m_nPauseFlag.store(1);
    EXPECT_LT(TimedWait(10000), milliseconds(2000));
}

TEST_F(StartUpTimingTest, APostFromAnotherThreadEndsTheWait) {
    // The post comes while the wait most likely runs; on a loaded machine
    // it may come before the wait starts, which ends the wait as well.
    std::atomic<bool> posted{false};
    std::thread poster([this, &posted] {
        std::this_thread::sleep_for(milliseconds(50));
        posted.store(true);
        m_worker->PostPacket(kPacket);
    });
    const milliseconds waited = TimedWait(10000);
    // The wait ended for the post, not before it, and long before its end.
    const bool postedBeforeTheEnd = posted.load();
    poster.join();
    EXPECT_TRUE(postedBeforeTheEnd);
    EXPECT_LT(waited, milliseconds(5000));
}

TEST_F(StartUpTimingTest, WithoutAPacketTheWaitLastsItsTime) {
    EXPECT_GE(TimedWait(60), milliseconds(60));
}

}  // namespace

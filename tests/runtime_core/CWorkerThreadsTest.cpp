#include "runtime/core/device/CWorkerThreads.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/app/CPositionState.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "runtime/core/status/CStatusProcessHndlr.h"
#include "runtime/core/status/CStatusThread.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;

namespace {

// A worker that, as it ends, sends one last packet through its transmit
// thread: the transmit thread must still be there.
class CSendingOnExit : public CKelvoThread {
public:
    explicit CSendingOnExit(CCICard* device, std::atomic<int>* sentOnExit)
        : CKelvoThread(device), m_sentOnExit(sentOnExit) {}

protected:
    int ExitInstance(int code) override {
        const uint8_t packet[7] = {0xFF, 0xFE, 0, 0, 0x90, 0, 0};
        if (GetTransmitThread() != nullptr && SendPacket(packet, 10) == 1) {
            ++*m_sentOnExit;
        }
        return code;
    }

private:
    std::atomic<int>* m_sentOnExit;
};

}  // namespace

TEST(WorkerThreadsTest, StartLinksAndStopOrder) {
    CTempDir dir;
    std::atomic<int> sentOnExit{0};
    CWorkerThreads::Factories factories{
        [&](CCICard* d) { return MakeWorker<CSendingOnExit>(d, &sentOnExit); },
        [&](CCICard* d) { return MakeWorker<CSendingOnExit>(d, &sentOnExit); },
        [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
        {&ThePositionState(), {}},
    };
    ThePositionState().SetState(PS_STARTING_LOCAL_INIT);
    {
        CWorkerThreads threads;
        ASSERT_TRUE(threads.Start(nullptr, factories, (dir / "Messages.txt").string()));
        EXPECT_EQ(threads.StartUp()->GetTransmitThread(), threads.SecondTransmit());
        EXPECT_EQ(threads.Diagnostics()->GetTransmitThread(), threads.SecondTransmit());
        EXPECT_EQ(threads.Status()->GetTransmitThread(), nullptr);
        EXPECT_EQ(GetFirstTransmitThread(), threads.FirstTransmit());
        threads.ResumeForStartUp();

        threads.StopAll(2000ms);
        EXPECT_EQ(threads.StopOrder(),
                  (std::vector<std::string>{"receive", "diagnostics", "status", "start-up", "second transmit",
                                            "first transmit"}));
        EXPECT_EQ(GetFirstTransmitThread(), nullptr);
    }
    // Both users of the second transmit thread could still send while ending.
    EXPECT_EQ(sentOnExit.load(), 2);
}

TEST(WorkerThreadsTest, FailedFactoryStopsWhatWasMade) {
    CTempDir dir;
    CWorkerThreads::Factories factories{
        [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
        [](CCICard*) { return CWorkerPtr<CKelvoThread>(); },
        [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
        {},
    };
    CWorkerThreads threads;
    EXPECT_FALSE(threads.Start(nullptr, factories, (dir / "Messages.txt").string()));
    EXPECT_FALSE(threads.IsStarted());
    EXPECT_EQ(GetFirstTransmitThread(), nullptr);
}

// The start-up and status threads run the program's position or none: a
// factory given services without it makes no thread and says why, so the
// worker threads do not start; the handlers refuse to be made without it.
TEST(WorkerThreadsTest, AStartUpOrStatusThreadWithoutItsPositionIsNotMade) {
    EXPECT_THROW(CInitStrtProcessHndlr(nullptr, CInitStrtServices{}), std::invalid_argument);
    EXPECT_THROW(CStatusProcessHndlr(nullptr, CStatusServices{}), std::invalid_argument);

    CTempDir dir;
    auto plain = [](CCICard* d) { return MakeWorker<CKelvoThread>(d); };
    const struct {
        const char* line;
        CWorkerThreads::Factories factories;
    } cases[] = {
        {"Start-up: the start-up thread was given no position state",
         {[](CCICard* d) { return MakeInitStrtThread(d, CInitStrtServices{}); }, plain, plain, {}}},
        {"Start-up: the status thread was given no position state",
         {plain, plain, [](CCICard* d) { return MakeStatusThread(d, CStatusServices{}); }, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CLogCapture log;
        CWorkerThreads threads;
        EXPECT_FALSE(threads.Start(nullptr, c.factories, (dir / "Messages.txt").string()));
        EXPECT_FALSE(threads.IsStarted());
        EXPECT_EQ(log.Take(), std::vector<std::string>{c.line});
    }
}

namespace {

// A card device with nothing to read that takes every packet.
class CQuietCard : public CCICard {
public:
    int IsOpen() override { return 1; }
    int SendPacket(const uint8_t*, int) override {
        ++m_sent;
        return 1;
    }
    int ReadPacket(uint8_t*, uint32_t) override {
        ++m_reads;
        std::this_thread::sleep_for(1ms);
        return 0;
    }
    int IsDisconnected() override { return 0; }
    int IsCam() override { return 0; }
    std::atomic<int> m_sent{0};
    std::atomic<int> m_reads{0};
};

}  // namespace

// Demo Mode suspends all six again, the reading and transmitting ones
// included; a packet sent through a transmit thread still resumes it.
TEST(WorkerThreadsTest, SuspendWorkerThreadsHoldsAllSix) {
    CTempDir dir;
    CQuietCard card;
    CWorkerThreads::Factories factories{
        [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
        [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
        [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
        {&ThePositionState(), {}},
    };
    CPositionRuntimeGuard globals;
    ThePositionState().SetState(PS_RUNNING);
    CWorkerThreads threads;
    ASSERT_TRUE(threads.Start(&card, factories, (dir / "Messages.txt").string()));
    threads.ResumeForStartUp();
    ASSERT_TRUE(WaitFor([&] { return card.m_reads.load() > 0; }));

    EXPECT_EQ(threads.SuspendWorkerThreads(), 0);  // the receive thread was running
    const std::vector<CKelvoThread*> six{threads.FirstTransmit(),  threads.StartUp(),
                                         threads.Diagnostics(),    threads.Status(),
                                         threads.SecondTransmit(), threads.Receive()};
    for (CKelvoThread* t : six) {
        EXPECT_TRUE(WaitFor([&] { return t->IsWaitingSuspended(); }));
    }
    const int reads = card.m_reads.load();

    const uint8_t packet[7] = {0x00, 0x23, 0xFF, 0xFE, 0x10, 0, 0};
    EXPECT_EQ(threads.FirstTransmit()->SendPacket(packet, 10), 1);
    EXPECT_TRUE(WaitFor([&] { return card.m_sent.load() == 1; }));
    EXPECT_TRUE(threads.Receive()->IsWaitingSuspended());
    EXPECT_EQ(card.m_reads.load(), reads);

    threads.StopAll(2000ms);
}

namespace {

// A start-up thread that notes, as it first runs, whether the receive
// thread already reads.
class CStartUpSeeingTheReceiver : public CKelvoThread {
public:
    CStartUpSeeingTheReceiver(CCICard* device, CWorkerThreads* threads, std::atomic<int>* early,
                              std::atomic<int>* ran)
        : CKelvoThread(device), m_threads(threads), m_early(early), m_ran(ran) {}

protected:
    int Run() override {
        if (!m_threads->Receive()->IsReading()) {
            ++*m_early;
        }
        ++*m_ran;
        return CKelvoThread::Run();
    }

private:
    CWorkerThreads* m_threads;
    std::atomic<int>* m_early;
    std::atomic<int>* m_ran;
};

// Keeps the calling thread, and the threads it makes, on one processor.
class COneProcessor {
public:
    COneProcessor() {
        sched_getaffinity(0, sizeof(m_before), &m_before);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_before)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        sched_setaffinity(0, sizeof(one), &one);
    }
    ~COneProcessor() { sched_setaffinity(0, sizeof(m_before), &m_before); }
    COneProcessor(const COneProcessor&) = delete;
    COneProcessor& operator=(const COneProcessor&) = delete;

private:
    cpu_set_t m_before{};
};

}  // namespace

// The start-up thread sends the logon as it starts and looks for the answer
// a fixed time later; only the receive thread reads that answer. Sharing one
// processor, the receive thread resumed before it may not have had a turn
// yet: the start-up thread must not run before it reads.
TEST(WorkerThreadsTest, TheStartUpThreadRunsOnlyOnceTheReceiveThreadReads) {
    CTempDir dir;
    CQuietCard card;
    CPositionRuntimeGuard globals;
    ThePositionState().SetState(PS_STARTING_LOCAL_INIT);
    const COneProcessor pinned;
    std::atomic<int> early{0};
    std::atomic<int> ran{0};
    constexpr int kStarts = 20;
    for (int i = 0; i < kStarts; ++i) {
        CWorkerThreads threads;
        CWorkerThreads::Factories factories{
            [&](CCICard* d) { return MakeWorker<CStartUpSeeingTheReceiver>(d, &threads, &early, &ran); },
            [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
            [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
            {&ThePositionState(), {}},
        };
        ASSERT_TRUE(threads.Start(&card, factories, (dir / "Messages.txt").string()));
        threads.ResumeForStartUp();
        ASSERT_TRUE(WaitFor([&] { return ran.load() == i + 1; }));
        threads.StopAll();
    }
    EXPECT_EQ(early.load(), 0) << "of " << kStarts << " starts";
}

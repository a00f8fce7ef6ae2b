#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/device/CProcessHndlr.h"
#include "runtime/core/device/CTxPcktNQThread.h"
#include "runtime/core/threads/CThreadAttacher.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardPacketBuilder.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;

namespace {

// Counts the packets its worker hands it; suspends the worker when idle.
class CCountingProcessor : public CProcessHndlr {
public:
    void ProcessStep() override {
        while (const uint8_t* p = DequeuePacket()) {
            m_last = p[4];
            ++m_count;
        }
        CProcessHndlr::ProcessStep();
    }
    std::atomic<int> m_count{0};
    std::atomic<int> m_last{0};
};

std::vector<uint8_t> Packet(uint8_t opcode) {
    return CardPacketOf(opcode, 0, {}, 0);
}

}  // namespace

TEST(KelvoThreadTest, CreatedSuspendedAndResumedByPosts) {
    CKelvoThread worker;
    CCountingProcessor processor;
    processor.SetOwner(&worker);
    worker.SetProcessHandler(&processor);
    ASSERT_TRUE(worker.CreateThread());
    // Created suspended: it waits before running anything.
    ASSERT_TRUE(WaitFor([&] { return worker.IsWaitingSuspended(); }));
    EXPECT_EQ(processor.m_count.load(), 0);

    // A thread suspended twice still runs after one post.
    worker.SuspendThread();
    EXPECT_TRUE(worker.PostPacket(Packet(0x20)));
    EXPECT_TRUE(WaitFor([&] { return processor.m_count.load() == 1; }));
    for (uint8_t i = 0; i < 50; ++i) {
        worker.PostPacket(Packet(i));
    }
    EXPECT_TRUE(WaitFor([&] { return processor.m_count.load() == 51; }));
    EXPECT_EQ(processor.m_last.load(), 49);
    EXPECT_TRUE(worker.Stop(1000ms));
    EXPECT_TRUE(worker.HasEnded());
}

TEST(KelvoThreadTest, SendPacketNeedsATransmitThread) {
    CKelvoThread worker;
    EXPECT_EQ(worker.SendPacket(Packet(1), 10), 0);

    class CRecordingTx : public CKelvoThread {
    public:
        int SendPacket(std::span<const uint8_t> packet, int code) override {
            m_opcode = CardPacket::Opcode(packet);
            m_code = code;
            return 1;
        }
        int m_opcode = -1;
        int m_code = -1;
    };
    CRecordingTx tx;
    worker.SetTransmitThread(&tx);
    EXPECT_EQ(worker.SendPacket(Packet(7), 99), 1);
    EXPECT_EQ(tx.m_opcode, 7);
    EXPECT_EQ(tx.m_code, 10);

    // The main thread sends through the first transmit thread.
    SetFirstTransmitThread(&tx);
    CFunctionHndlr h;
    h.NewPacketTo(0x23, 0x42, 0, 3);
    EXPECT_EQ(h.SendCommands(), 1);
    EXPECT_EQ(tx.m_opcode, 0x42);
    SetFirstTransmitThread(nullptr);
}

TEST(KelvoThreadTest, StopIsBoundedAndNeverKills) {
    // A worker stuck outside its suspension points is reported, not killed.
    class CStuck : public CKelvoThread {
    public:
        int Run() override {
            m_running.store(true);
            while (!m_release.load()) {
                std::this_thread::sleep_for(1ms);
            }
            return 3;
        }
        std::atomic<bool> m_release{false};
        std::atomic<bool> m_running{false};
    };
    auto stuck = MakeWorker<CStuck>();
    ASSERT_TRUE(stuck->CreateThread());
    stuck->ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return stuck->m_running.load(); }));
    EXPECT_FALSE(stuck->Stop(50ms));
    EXPECT_FALSE(stuck->HasEnded());
    stuck->m_release.store(true);
    EXPECT_TRUE(stuck->Stop(1000ms));
    EXPECT_EQ(stuck->GetExitCode(), 3);

    // A worker never resumed stops at once without running.
    CKelvoThread idle;
    ASSERT_TRUE(idle.CreateThread());
    EXPECT_TRUE(idle.Stop(1000ms));

    // OnStopRequested wakes a blocked worker (as closing the device does).
    class CBlocked : public CKelvoThread {
    public:
        int Run() override {
            m_running.store(true);
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return m_woken; });
            return 0;
        }
        void OnStopRequested() override {
            {
                std::lock_guard guard(m_mutex);
                m_woken = true;
            }
            m_cv.notify_all();
        }
        std::mutex m_mutex;
        std::condition_variable m_cv;
        bool m_woken = false;
        std::atomic<bool> m_running{false};
    };
    auto blocked = MakeWorker<CBlocked>();
    ASSERT_TRUE(blocked->CreateThread());
    blocked->ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return blocked->m_running.load(); }));
    EXPECT_TRUE(blocked->Stop(1000ms));
}

namespace {

// A member that says when it is destroyed.
struct CWitness {
    std::atomic<bool>* destroyed;
    ~CWitness() { destroyed->store(true); }
};

// A worker whose run loop uses a member of its own until it is stopped,
// and counts every look that finds the member already destroyed.
class CWithMember : public CKelvoThread {
public:
    CWithMember(std::atomic<bool>* destroyed, std::atomic<int>* late, bool stuck = false)
        : m_witness{destroyed}, m_late(late), m_stuck(stuck) {}
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_release{false};

protected:
    int Run() override {
        m_running.store(true);
        while (m_nStopFlag.load() == 0 || (m_stuck && !m_release.load())) {
            Look();
            IdleFor(m_stuck ? 1ms : std::chrono::milliseconds(60000));  // a stop wakes it
        }
        return 0;
    }
    int ExitInstance(int code) override {
        Look();
        return code;
    }

private:
    void Look() {
        if (m_witness.destroyed->load()) {
            ++*m_late;
        }
    }
    CWitness m_witness;
    std::atomic<int>* m_late;
    bool m_stuck;
};

}  // namespace

// The owner stops a worker before its subclass's members die, without the
// subclass stopping itself; one that does not end in time is stranded with
// its object, never destroyed under its running thread.
TEST(KelvoThreadTest, OwnerStopsWorkerBeforeItsMembersDie) {
    std::atomic<bool> destroyed{false};
    std::atomic<int> late{0};
    auto worker = MakeWorker<CWithMember>(&destroyed, &late);
    ASSERT_TRUE(worker->CreateThread());
    worker->ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return worker->m_running.load(); }));
    worker.reset();
    EXPECT_TRUE(destroyed.load());
    EXPECT_EQ(late.load(), 0);

    std::atomic<bool> stuckDestroyed{false};
    auto stuck = MakeWorker<CWithMember>(&stuckDestroyed, &late, true);
    CWithMember* raw = stuck.get();
    ASSERT_TRUE(stuck->CreateThread());
    stuck->ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return raw->m_running.load(); }));
    const size_t strandedBefore = StrandedWorkerCount();
    StopWorkerThread(std::move(stuck), 20ms);
    EXPECT_EQ(StrandedWorkerCount(), strandedBefore + 1);
    EXPECT_FALSE(stuckDestroyed.load());
    raw->m_release.store(true);  // it ends on its own; its object stays kept
    ASSERT_TRUE(WaitFor([&] { return raw->HasEnded(); }));
    EXPECT_FALSE(stuckDestroyed.load());
    ReapStrandedWorkers();  // now joined and destroyed
    EXPECT_TRUE(stuckDestroyed.load());
    EXPECT_EQ(StrandedWorkerCount(), strandedBefore);
    EXPECT_EQ(late.load(), 0);
}

namespace {

// A card device that takes every packet and counts them.
class CCountingCard : public CCICard {
public:
    int IsOpen() override { return 1; }
    int SendPacket(const uint8_t* packet, int) override {
        m_lastOpcode.store(CardPacket::Opcode(std::span(packet, CardPacket::kHeaderSize)));
        ++m_sent;
        return 1;
    }
    std::atomic<int> m_sent{0};
    std::atomic<int> m_lastOpcode{0};
};

// The application's side: gives a thread the current device.
class CFakeAttacher : public CThreadAttacher {
public:
    explicit CFakeAttacher(CCICard* device) : m_device(device) {}
    void AttachThread(CKelvoThread& thread, bool resume) override {
        ++m_calls;
        m_attached = &thread;
        m_resumed = resume;
        thread.m_pCard = m_device;
        if (resume) {
            thread.ResumeThread();
        }
    }
    CCICard* m_device;
    int m_calls = 0;
    CKelvoThread* m_attached = nullptr;
    bool m_resumed = false;
};

// The threads of this process. A joined thread may still be listed for a
// moment (the kernel wakes the joiner before it unlists the thread), so a
// count that must fall is waited for.
size_t ThreadCount() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                             std::filesystem::directory_iterator()));
}

}  // namespace

// A worker's own transmit thread gets the device through the attacher, is
// resumed, carries the worker's packets, and ends with the worker; a
// transmit thread lent to a worker outlives it.
TEST(KelvoThreadTest, OwnTransmitThreadLivesAndEndsWithItsWorker) {
    CPositionRuntimeGuard globals;
    ThePositionState().SetState(PS_RUNNING);
    CCountingCard card;
    CFakeAttacher attacher(&card);
    {
        // A sanitizer starts a helper thread of its own with the first one.
        CKelvoThread first;
        ASSERT_TRUE(first.CreateThread());
        ASSERT_TRUE(first.Stop(1000ms));
    }
    const size_t threadsBefore = ThreadCount();
    {
        CKelvoThread worker;
        ASSERT_TRUE(worker.CreateThread());
        ASSERT_TRUE(worker.StartTxThread(attacher));
        EXPECT_EQ(attacher.m_calls, 1);
        EXPECT_TRUE(attacher.m_resumed);
        ASSERT_NE(worker.GetTransmitThread(), nullptr);
        EXPECT_EQ(worker.GetTransmitThread(), attacher.m_attached);
        EXPECT_EQ(ThreadCount(), threadsBefore + 2);

        EXPECT_EQ(worker.SendPacket(Packet(0x21), 0), 1);
        EXPECT_TRUE(WaitFor([&] { return card.m_sent.load() == 1; }));
        EXPECT_EQ(card.m_lastOpcode.load(), 0x21);
        // A second start keeps the thread it has.
        ASSERT_TRUE(worker.StartTxThread(attacher));
        EXPECT_EQ(attacher.m_calls, 1);

        EXPECT_TRUE(worker.Stop(2000ms));
        EXPECT_EQ(worker.GetTransmitThread(), nullptr);
        EXPECT_TRUE(WaitFor([&] { return ThreadCount() == threadsBefore; }));
    }

    // Never run: its owner's end stops the transmit thread it started.
    {
        CKelvoThread idle;
        ASSERT_TRUE(idle.StartTxThread(attacher));
        EXPECT_EQ(ThreadCount(), threadsBefore + 1);
        idle.StopTxThread();
        EXPECT_EQ(idle.GetTransmitThread(), nullptr);
        EXPECT_TRUE(WaitFor([&] { return ThreadCount() == threadsBefore; }));
        ASSERT_TRUE(idle.StartTxThread(attacher));
    }
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == threadsBefore; }));

    // Lent: the worker stops, the transmit thread still sends.
    auto lent = MakeWorker<CTxPcktNQThread>(&card);
    ASSERT_TRUE(lent->CreateThread());
    {
        CKelvoThread worker;
        worker.SetTransmitThread(lent.get());
        ASSERT_TRUE(worker.CreateThread());
        worker.ResumeThread();
        worker.StopTxThread();
        EXPECT_EQ(worker.GetTransmitThread(), lent.get());
        EXPECT_TRUE(worker.Stop(2000ms));
    }
    EXPECT_FALSE(lent->HasEnded());
    EXPECT_EQ(lent->SendPacket(Packet(0x22), 10), 1);
    EXPECT_TRUE(WaitFor([&] { return card.m_lastOpcode.load() == 0x22; }));
}

// A thread created below normal runs five nice values lower than the
// process; one above normal runs where the process may raise it, else at
// the process's own value.
TEST(KelvoThreadTest, PriorityBecomesTheThreadsNiceValue) {
    class CNiceProbe : public CKelvoThread {
    public:
        int Run() override {
            m_nice.store(::getpriority(PRIO_PROCESS, 0));
            m_done.store(true);
            return 0;
        }
        std::atomic<int> m_nice{100};
        std::atomic<bool> m_done{false};
    };
    const int base = ::getpriority(PRIO_PROCESS, 0);
    auto below = MakeWorker<CNiceProbe>();
    ASSERT_TRUE(below->CreateThread(CKelvoThread::kPriorityBelowNormal));
    below->ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return below->m_done.load(); }));
    EXPECT_EQ(below->m_nice.load(), std::min(base + 5, 19));

    auto above = MakeWorker<CNiceProbe>();
    ASSERT_TRUE(above->CreateThread(CKelvoThread::kPriorityAboveNormal));
    above->ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return above->m_done.load(); }));
    EXPECT_TRUE(above->m_nice.load() == base || above->m_nice.load() == std::max(base - 5, -20));
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), base);  // the caller's own is unchanged
}

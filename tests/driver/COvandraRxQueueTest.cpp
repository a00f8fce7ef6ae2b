// The daemon's receive queue over the driver: replies to a client that does
// not read must not hold up the queue's stop.
#include "driver/COvandraRxQueue.h"
#include "tests/driver/CCicDevHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

TEST(OvandraRxQueueTest, StopDoesNotWaitForAReplyHeldUpByTheClient) {
    CCicDevHarness harness;
    COvandraRxQueue queue(harness.m_kernel);
    // As the daemon does: the handle is closed after the queue stops and
    // before it goes, so no completion of its read outlives it.
    struct CCloseFirst {
        CCicDevHarness& m_harness;
        ~CCloseFirst() { m_harness.Close(); }
    } closeFirst{harness};

    // The answer stands in for a client whose socket is full: the second
    // reply blocks until released. The first re-arms the client read, so
    // the packets already in the driver's ring answer it inside the drain.
    std::mutex lock;
    std::condition_variable signal;
    int answers = 0;
    bool released = false;
    std::vector<uint32_t> sequences;
    queue.Start(harness.m_file, [&](uint32_t sequence, NTSTATUS, uint32_t, std::span<const uint8_t>) {
        std::unique_lock guard(lock);
        sequences.push_back(sequence);
        ++answers;
        signal.notify_all();
        if (answers == 1) {
            guard.unlock();
            queue.Read(2, 255, 1);
            return;
        }
        signal.wait(guard, [&] { return released; });
    });
    queue.Read(1, 255, 1);
    ASSERT_TRUE(queue.ReadWaiting());

    std::vector<uint8_t> packet(7, 0x21);
    packet[CardPacket::kLengthByte] = 0;
    // Holding a spin lock keeps the deferred calls back, so the interrupt
    // puts every packet into the ring before the first deferred call runs.
    std::thread interrupts([&] {
        CKSpinLock spinLock;
        harness.m_kernel.AcquireSpinLock(spinLock);
        for (int i = 0; i < 3; ++i) {
            harness.m_farSide.Send(packet);
        }
        harness.m_kernel.ReleaseSpinLock(spinLock);
    });
    bool heldUp = false;
    {
        std::unique_lock guard(lock);
        heldUp = signal.wait_for(guard, std::chrono::seconds(5), [&] { return answers == 2; });
        released = !heldUp;
    }
    if (!heldUp) {
        signal.notify_all();
        interrupts.join();
        FAIL() << "the second reply never came";
    }

    // The client is dropped while its reply is held up: Stop returns at once.
    auto stopped = std::async(std::launch::async, [&queue] { queue.Stop(); });
    const bool stoppedInTime = stopped.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    {
        std::lock_guard guard(lock);
        released = true;
    }
    signal.notify_all();
    interrupts.join();
    stopped.wait();
    EXPECT_TRUE(stoppedInTime);
    EXPECT_EQ(sequences, (std::vector<uint32_t>{1, 2}));
}

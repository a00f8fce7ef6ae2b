// How the user kernel carries the card's events: the card acts inside the
// host's access, an interrupt raised inside a synchronised section is served
// when the section ends, and deferred calls run on the thread that queued
// them. Nothing is left for another thread to finish.
#include "tests/driver/CCicDevHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(CicDevKernelTest, SendIsTakenAndAcknowledgedBeforeItCompletes) {
    CCicDevHarness rig;
    for (const size_t length : {7u, 255u}) {
        const std::vector<uint8_t> packet = PatternPacket(length, 3);
        ASSERT_EQ(rig.Send(packet), STATUS_SUCCESS);
        // No waiting: the card took the packet inside the flag write and the
        // acknowledgement was served when the notification's section ended.
        EXPECT_EQ(rig.Ring().m_state, kCicDevStateReady);
        EXPECT_EQ(rig.m_farSide.Waiting(), 1u);
        EXPECT_EQ(rig.m_farSide.Receive(std::chrono::milliseconds(0)), packet);
    }
}

TEST(CicDevKernelTest, PendingReadCompletesOnTheInjectingThread) {
    CCicDevHarness rig;
    auto read = rig.Read();
    ASSERT_FALSE(read->Done());
    const auto packet = PatternPacket(60, 4);
    rig.m_farSide.Send(packet);
    // The interrupt and the deferred call ran before Send returned.
    ASSERT_TRUE(read->Done());
    EXPECT_EQ(read->m_status, STATUS_SUCCESS);
    EXPECT_EQ(read->m_output, packet);
    EXPECT_EQ(read->Completions(), 1);
}

TEST(CicDevKernelTest, DeferredCallQueuedInsideASectionIsLeftToItsThread) {
    // Another thread running deferred calls at passive level runs its own
    // only: taking over one queued inside a section would leave the card's
    // packets piling up in the ring whenever that thread is held up.
    struct CRun {
        std::thread::id m_thread;
        int m_nRuns = 0;
    };
    CUserKernel kernel;
    CRun inside;
    CRun outside;
    CKDpc insideDpc;
    CKDpc outsideDpc;
    const DeferredRoutine note = [](CKDpc*, void* context) {
        auto* run = static_cast<CRun*>(context);
        run->m_thread = std::this_thread::get_id();
        run->m_nRuns += 1;
    };
    kernel.InitializeDpc(&insideDpc, note, &inside);
    kernel.InitializeDpc(&outsideDpc, note, &outside);
    CKSpinLock lock;
    kernel.AcquireSpinLock(lock);
    ASSERT_TRUE(kernel.InsertQueueDpc(&insideDpc));
    std::thread([&] { kernel.InsertQueueDpc(&outsideDpc); }).join();
    EXPECT_EQ(outside.m_nRuns, 1);
    EXPECT_EQ(inside.m_nRuns, 0);
    kernel.ReleaseSpinLock(lock);
    EXPECT_EQ(inside.m_nRuns, 1);
    EXPECT_EQ(inside.m_thread, std::this_thread::get_id());
}

TEST(CicDevKernelTest, EchoInsideTheSendDoesNotHideItsAcknowledgement) {
    // The far side answers inside the card's take, while the host still
    // holds the interrupt: the answer must wait until the transmit
    // acknowledgement has been served, or it would overwrite the card's flag
    // and leave the device waiting for an acknowledgement forever.
    CCicDevHarness rig;
    rig.m_farSide.SetHandler([&rig](std::span<const uint8_t> packet) { rig.m_card.InjectPacket(packet); });
    for (uint8_t i = 0; i < 20; ++i) {
        const std::vector<uint8_t> packet = PatternPacket(7 + i * 12, i);
        ASSERT_EQ(rig.Send(packet), STATUS_SUCCESS) << int(i);
        auto read = rig.Read();
        ASSERT_TRUE(read->Done());
        EXPECT_EQ(read->m_output, packet);
    }
    EXPECT_EQ(rig.m_card.PacketsTaken(), 20u);
    EXPECT_EQ(rig.m_card.PacketsAcknowledged(), 20u);
}

TEST(CicDevKernelTest, StallBusyWaitsAtLeastTheTimeAsked) {
    CUserKernel kernel;
    for (const uint32_t microseconds : {1u, 40u, 250u}) {
        const auto start = std::chrono::steady_clock::now();
        kernel.StallExecutionProcessor(microseconds);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(microseconds));
    }
}

TEST(CicDevKernelTest, DeferredStallIsSpentAfterTheAnswerAndKeepsTheDeviceQuiet) {
    CCicDevHarness rig;
    rig.m_kernel.SetStallEnabled(true);
    // Long enough that the send is surely answered before it is over, even
    // under a sanitiser on a loaded machine.
    rig.m_kernel.SetStallMinimum(200000);
    rig.m_kernel.DeferStalls();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(rig.Send(PatternPacket(40, 1)), STATUS_SUCCESS);
    // Answered with the stall still running: the card's acknowledgement is
    // not served yet, so the device still waits for it.
    EXPECT_EQ(rig.Extension()->m_state, kCicDevStateTxPending);
    EXPECT_EQ(rig.m_farSide.Waiting(), 1u);
    rig.m_kernel.EndDeferredStalls();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(200000));
    EXPECT_FALSE(rig.m_kernel.NotedStallRunning());
    EXPECT_EQ(rig.Extension()->m_state, kCicDevStateReady);
    EXPECT_EQ(rig.Send(PatternPacket(7, 2)), STATUS_SUCCESS);

    // A deferred call another thread queues while a noted stall runs waits
    // for its end.
    CUserKernel kernel;
    kernel.SetStallEnabled(true);
    kernel.DeferStalls();
    const auto noted = std::chrono::steady_clock::now();
    kernel.StallExecutionProcessor(200000);
    EXPECT_LT(std::chrono::steady_clock::now() - noted, std::chrono::microseconds(100000));
    EXPECT_TRUE(kernel.NotedStallRunning());
    std::chrono::steady_clock::time_point ran;
    CKDpc dpc;
    kernel.InitializeDpc(
        &dpc,
        [](CKDpc*, void* context) {
            *static_cast<std::chrono::steady_clock::time_point*>(context) = std::chrono::steady_clock::now();
        },
        &ran);
    std::thread other([&] { kernel.InsertQueueDpc(&dpc); });
    other.join();
    EXPECT_GE(ran - noted, std::chrono::microseconds(200000));
    kernel.EndDeferredStalls();
    // Stalls are spent at once again.
    const auto again = std::chrono::steady_clock::now();
    kernel.StallExecutionProcessor(300);
    EXPECT_GE(std::chrono::steady_clock::now() - again, std::chrono::microseconds(300));
}

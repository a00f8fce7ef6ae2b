/*
 * Runs the real background diagnostics thread and drives it from the test thread, through its link
 * and by posted packets. The fixture makes the thread with the link attached but leaves it idle
 * until Start, so a test can first prepare the pause flag or the card table. What the thread does
 * shows up in the recorders for packets and notifications. Since it happens at its own pace, the
 * tests poll for it with WaitFor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "runtime/diag/bkgnd/CBkGndDiagLink.h"
#include "runtime/diag/bkgnd/CBkGndDiagThread.h"
#include "tests/runtime_bkgnd/BkGndDiagFixture.h"
#include "tests/support/WaitFor.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A running thread over the fixture's position (real clock).
class BkGndDiagThreadTest : public ::testing::Test {
protected:
    BkGndDiagThreadTest() {
        runtime.SetPacketSender(&sender);
        ThePositionState().SetOwnAddress(0x15);
        ThePositionState().SetState(PS_RUNNING);
        CBkGndDiagServices services;
        services.errorLog = &log;
        services.notifications = &notes;
        services.host = &host;
        thread = MakeBkGndDiagThread(nullptr, services, &link);
    }

    CBkGndDiagThread& Thread() { return static_cast<CBkGndDiagThread&>(*thread); }

    void Start() {
        ASSERT_TRUE(thread->CreateThread());
        thread->ResumeThread();
    }

    CPositionRuntimeGuard runtime;
    CBkGndSentPackets sender;
    CBkGndNotifications notes;
    CBkGndRecordingHost host;
    CErrorLog log;
    CBkGndDiagLink link;
    // Declared last so that it is destroyed first: the thread uses the link, log, host, notes and
    // sender above it.
    CWorkerPtr<CKelvoThread> thread;
};

TEST_F(BkGndDiagThreadTest, ThreadMessagesAreTakenOneARound) {
    Start();
    link.PostThreadMessage(1041);
    link.PostThreadMessage(CBkGndDiagThread::kMsgHoldBusTest);
    // The first message leaves no note, so one note shows that the loop went past it to the
    // second.
    EXPECT_TRUE(WaitFor([&] { return notes.Calls().size() == 1; }));
    EXPECT_THAT(notes.Calls(), ElementsAre("32856:0"));
    EXPECT_FALSE(Thread().TakeThreadMessage());
}

TEST_F(BkGndDiagThreadTest, ScreensReadyResumesSupervision) {
    Start();
    EXPECT_FALSE(Thread().GetHandler().IsSupervisionActive());
    link.ResumeSupervision();
    // Resuming is carried out by the thread a little later and has to be waited for, while
    // suspending has taken effect when the call returns.
    EXPECT_TRUE(WaitFor([&] { return Thread().GetHandler().IsSupervisionActive(); }));
    link.SuspendSupervision();
    EXPECT_FALSE(Thread().GetHandler().IsSupervisionActive());
}

TEST_F(BkGndDiagThreadTest, PausedTheThreadTakesNeitherPacketsNorMessages) {
    // Set before Start, or the loop could take something before it sees the pause.
    thread->m_nPauseFlag = 1;
    Start();
    const CCardPacket poll(0x15, 0x16, 0x92, 0, 0);
    thread->PostPacket(poll.Bytes());
    link.PostThreadMessage(CBkGndDiagThread::kMsgHoldBusTest);
    // Nothing happening gives no event to wait for, so the loop gets a fixed time to go wrong in.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_THAT(sender.Sent(), IsEmpty());
    EXPECT_THAT(notes.Calls(), IsEmpty());
    EXPECT_TRUE(thread->Stop());
    // The message was held back, not lost: it is still there once the thread has stopped.
    EXPECT_TRUE(Thread().TakeThreadMessage());
}

TEST_F(BkGndDiagThreadTest, APostedPacketFromACardOfTheTableIsDispatchedOnTheThread) {
    AddCardDefinition<CPicInfo>("POS2", 1, 6);
    TheCardTable().BuildCardTable(&TheCardTable());
    Start();
    // An unknown source is dropped; the known one's poll is answered.
    thread->PostPacket(CCardPacket(0x15, 0x17, 0x92, 0, 0).Bytes());
    // Source 0x16 is the card added above, rack 1 slot 6.
    thread->PostPacket(CCardPacket(0x15, 0x16, 0x92, 0, 0).Bytes());
    EXPECT_TRUE(WaitFor([&] { return !sender.Sent().empty(); }));
    EXPECT_THAT(sender.Sent(), ElementsAre("80 00 00 15 92 08 00"));
}

TEST_F(BkGndDiagThreadTest, TheLinkForgetsTheThreadWhenItGoes) {
    Start();
    EXPECT_TRUE(link.IsAttached());
    EXPECT_TRUE(thread->Stop());
    thread.reset();
    EXPECT_FALSE(link.IsAttached());
    EXPECT_FALSE(link.PostThreadMessage(CBkGndDiagThread::kMsgHoldBusTest));
    // With no thread attached these calls must simply return.
    link.StopAlarm();
    link.SuspendSupervision();
}

// The main thread stops the alarm and the bus test and suspends while the
// thread steps (run under ThreadSanitizer).
TEST_F(BkGndDiagThreadTest, TheMainThreadMayStopAndSuspendWhileTheThreadSteps) {
    Start();
    link.ResumeSupervision();
    for (int i = 0; i < 200; ++i) {
        link.StartAlarm();
        link.StopAlarm();
        link.StopAudioBusTest();
        if (i % 20 == 0) {
            link.SuspendSupervision();
            link.ResumeSupervision();
            link.RequestSettingsBroadcast();
        }
    }
    EXPECT_TRUE(thread->Stop());
}

}  // namespace

/*
 * Checks the alarm tone, the audio bus test and the evaluation of loop test results of the
 * background diagnostics. The tests step a hand-driven clock across each limit, one tick short and
 * then past it, and read the effect from the recorded packets, notifications and error log.
 * Incoming packets end a running test or silence the alarm, and an open dialog takes the results
 * for itself. The reply slots are global, so a test that puts its dialog in one takes it out
 * again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QObject>
#include <algorithm>

#include "runtime/core/state/CReservedAudioSlots.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "tests/runtime_bkgnd/BkGndDiagFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BkGndDiagAlarmTest : public BkGndDiagFixture {
protected:
    // The cards and the role are set before the processor is made, and supervision is resumed
    // last. The bus fixture below builds on this order.
    void SetUp() override {
        AddCards();
        MakeScp();
        SetDiagSetting(0, 0);  // no polling: the bus test and the alarm alone
        MakeDiag();
        diag->ResumeSupervision();
    }

    // How many records of a code the log holds, active or not.
    int RaisedCount(int code) const {
        // Counts cleared records too, which tells an error raised twice from one that stayed
        // active throughout.
        int n = 0;
        for (int i = 0; i < log.GetCount(); ++i) {
            n += log.GetRecord(i)->code == code ? 1 : 0;
        }
        return n;
    }
};

TEST_F(BkGndDiagAlarmTest, TheAlarmSoundsEveryFiveSecondsAndItsEndBeepsOnlyWithinHalfASecond) {
    SetDiagSetting(4, 1);
    diag->Alarm().Start();
    // A second Start on a sounding alarm posts nothing more, so there is still one notification.
    diag->Alarm().Start();
    EXPECT_THAT(notes.Calls(), ElementsAre("32874:1"));
    // 4990 + 9 is 4999 ms, one short of the interval; the next tick makes it 5000 and the tone is
    // posted again.
    Step(4990);
    Step(9);
    EXPECT_THAT(notes.Calls(), ElementsAre("32874:1"));
    Step(1);
    EXPECT_THAT(notes.Calls(), ElementsAre("32874:1", "32874:1"));
    // The stop comes 100 ms after the last tone, inside the half second, so it beeps. Further down
    // a gap of exactly 500 ms is already too long.
    Step(100);
    diag->Alarm().Stop();
    EXPECT_THAT(host.Calls(), ElementsAre("beep"));
    EXPECT_FALSE(diag->Alarm().IsOn());

    host.Clear();
    diag->Alarm().Start();
    Step(500);
    diag->Alarm().Stop();
    EXPECT_THAT(host.Calls(), IsEmpty());
}

TEST_F(BkGndDiagAlarmTest, TheAlarmStartsOnlyOnARunningPosition) {
    ThePositionState().SetState(PS_WAITING_FOR_INIT);
    diag->Alarm().Start();
    EXPECT_FALSE(diag->Alarm().IsOn());
    EXPECT_THAT(notes.Calls(), IsEmpty());
}

TEST_F(BkGndDiagAlarmTest, PacketSilencedStopsTheAlarmWhateverItsSubType) {
    // Start is repeated in each round, since the packet before has turned the alarm off.
    for (uint8_t sub : {0, 5, 31}) {
        diag->Alarm().Start();
        Receive(kPrinter, 226, sub);
        EXPECT_FALSE(diag->Alarm().IsOn()) << int(sub);
    }
}

// Adds what a bus test needs to the alarm set-up: its setting switched on, one reserved slot and a
// ready TRC. The slot, 31, is the 1F at the end of the expected packets.
class BkGndDiagBusTest : public BkGndDiagAlarmTest {
protected:
    void SetUp() override {
        BkGndDiagAlarmTest::SetUp();
        SetDiagSetting(2, 1);
        ThePositionRuntime().ReservedAudioSlots().Replace({31});
        TheCardTable().GetCard(kTrc)->SetCardState(CRtCardDef::kCardReady);
    }

    // The bus test's packets sent since the last call.
    std::vector<std::string> BusPackets() {
        std::vector<std::string> out;
        for (const std::string& packet : sender.Take()) {
            // The hex text takes three characters a byte, so position 12 is byte 4, the opcode.
            // Take empties the sender, so packets of other opcodes are dropped here.
            if (packet.substr(12, 2) == "90") {
                out.push_back(packet);
            }
        }
        return out;
    }
};

TEST_F(BkGndDiagBusTest, ABusTestStartsEvery8SecondsOnAnIdleTrcAndStopsAfterASecond) {
    // The clock stands at 1000: the first test starts past tick 8000.
    Step(7000);
    // 1000 + 7000 is exactly 8000, which is not yet past the limit; one more tick starts the test.
    EXPECT_THAT(BusPackets(), IsEmpty());
    Step(1);
    // The same order goes to the TRC and to two FF addresses. The first payload byte is 1 to start
    // and 0 to stop, the second is the slot.
    EXPECT_THAT(BusPackets(), ElementsAre("00 23 00 15 90 00 02 01 1F", "FF FD 00 15 90 08 02 01 1F",
                                          "FF FE 00 15 90 08 02 01 1F"));
    Step(1000);
    EXPECT_THAT(BusPackets(), IsEmpty());
    Step(1);
    EXPECT_THAT(BusPackets(), ElementsAre("00 23 00 15 90 00 02 00 1F", "FF FD 00 15 90 08 02 00 1F",
                                          "FF FE 00 15 90 08 02 00 1F"));
    // No answer came from the TRC within the second, so stopping the test also raises the error at
    // 0x23, which is 35.
    EXPECT_THAT(ActiveErrors(), ElementsAre("221@35"));
    EXPECT_EQ(log.GetRecord(0)->detail, 1);
}

TEST_F(BkGndDiagBusTest, AFailingBusIsReportedOnceUntilItPassesAgain) {
    Step(8000);
    Step(1001);
    EXPECT_EQ(RaisedCount(221), 1);
    // The first test began at tick 9000 and this step ends at 17001, 8001 ms later, so the next
    // one starts.
    Step(7000);  // the next test: fails again, reported no more
    Step(1001);
    EXPECT_EQ(RaisedCount(221), 1);
    Step(7000);  // the next one passes
    EXPECT_TRUE(diag->AudioTests().IsRunning());
    // Opcode 144 (0x90) with subtype 2 is the card's pass: it ends the test before its second is
    // up and lets a later failure be reported again.
    Receive(kTrc, 144, 2);
    EXPECT_FALSE(diag->AudioTests().IsRunning());
    Step(8001);  // and the one after fails: reported again
    Step(1001);
    EXPECT_EQ(RaisedCount(221), 2);
}

TEST_F(BkGndDiagBusTest, NoBusTestStartsWhileATestDialogIsOpen) {
    QObject dialog;
    ToneTestReplySlot.SetWindow(&dialog);
    Step(8000);
    // Taken out before the dialog goes out of scope, as the slot is global and would keep its
    // address.
    ToneTestReplySlot.SetWindow(nullptr);
    EXPECT_THAT(sender.Take(), IsEmpty());
}

TEST_F(BkGndDiagBusTest, DialingHoldsTheBusTestAndIsToldWhenTheBusIsFree) {
    diag->AudioTests().Hold();  // no test runs: "OK To Dial" at once
    EXPECT_THAT(notes.Calls(), ElementsAre("32856:0"));
    // 20 s hold more than two intervals, yet nothing starts while the hold lasts. After the
    // release one short step is enough, since the test is long due.
    Step(20000);
    EXPECT_THAT(BusPackets(), IsEmpty());
    diag->AudioTests().Release();
    Step(20);
    EXPECT_EQ(BusPackets().size(), 3U);
    notes.Clear();
    diag->AudioTests().Hold();  // a test runs: stopped, the card's answer tells
    // The three packets stop the running test. The bus is not free until the card has answered, so
    // the notification waits for the packet with subtype 3.
    EXPECT_EQ(BusPackets().size(), 3U);
    EXPECT_THAT(notes.Calls(), IsEmpty());
    Receive(kTrc, 144, 3);
    EXPECT_THAT(notes.Calls(), ElementsAre("32856:0"));
}

TEST_F(BkGndDiagBusTest, ABusyTrcOfThisPositionHoldsTheTestBack) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(kTrc));
    // Busy of type 0 (kind 1), made busy by this position.
    const CCardPacket busy(kOwn, kTrc, 0x21, 1, {0, 0x00, kOwn, 5});
    trc->TakeBusyStatus(busy.Bytes());
    ASSERT_EQ(trc->GetBusyState(), 1);
    Step(8000);
    // The step is long enough to start a test on an idle TRC, so the empty list comes from the
    // busy state alone.
    EXPECT_THAT(sender.Take(), IsEmpty());
}

TEST_F(BkGndDiagAlarmTest, ALoopTestBitThatGoesDownRaisesItsError) {
    SetDiagSetting(1, 1);
    struct Case {
        uint8_t before;
        uint8_t after;
        std::vector<std::string> errors;
    };
    // An error comes from a bit that falls, not from one that is low: 0F to 0D drops bit 2 and
    // gives 110, 0F to 06 drops bits 1 and 8 and gives two errors, while 00 to 0F only raises bits
    // and gives none.
    const Case cases[] = {
        {0x0F, 0x0B, {}},          // bit 4 is not evaluated
        {0x0F, 0x0D, {"110@35"}},  // receive loop
        {0x0F, 0x06, {"109@35", "111@35"}},
        {0x00, 0x0F, {}},
    };
    auto* trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(kTrc));
    for (const Case& c : cases) {
        trc->SetLoopTestBits(c.before);
        Receive(kTrc, 150, 1, {c.after});
        EXPECT_EQ(ActiveErrors(), c.errors) << int(c.before) << "->" << int(c.after);
        // Clears the card's errors so that the next case does not see them as still active.
        log.ClearLocationErrors(kTrc, false);
    }
}

TEST_F(BkGndDiagAlarmTest, ALoopTestResultForAnOpenDialogIsNotEvaluated) {
    SetDiagSetting(1, 1);
    QObject dialog;
    LoopTestReplySlot.SetWindow(&dialog);
    Receive(kTrc, 150, 1, {0x0F});
    // Dropping from 0F to 00 would raise errors if it were evaluated. With a window in the slot
    // each result becomes one window message instead.
    Receive(kTrc, 150, 1, {0x00});
    LoopTestReplySlot.SetWindow(nullptr);
    EXPECT_THAT(ActiveErrors(), IsEmpty());
    EXPECT_THAT(host.Calls(), ElementsAre("window:1035:0:0", "window:1035:0:0"));
}

}  // namespace

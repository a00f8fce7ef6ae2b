/*
 * Moves the clock through the supervision cycle and checks who is polled, when silence counts as a
 * failure and what a reply changes. Cards are polled first with opcode 145 (0x91), where a reply
 * brings on the next poll at once; positions follow with 146 (0x92). Most tests start from
 * PollUpToTrc, which leaves the TRC's poll open, and then let it run out or answer it. Nothing is
 * polled until supervision is resumed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/runtime_bkgnd/BkGndDiagFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BkGndDiagPollingTest : public BkGndDiagFixture {
protected:
    // A supervising position whose cycle has reached the TRC's poll.
    void PollUpToTrc() {
        AddCards();
        MakeScp();
        MakeDiag();
        diag->ResumeSupervision();
        // The first poll is out once more than ten seconds have passed since the resume.
        Step(10001);
        EXPECT_THAT(sender.Take(), ElementsAre("FF FE 00 15 91 00 00"));
        PollReply(0xFFFE);
        EXPECT_THAT(sender.Take(), ElementsAre("00 15 00 15 91 00 00"));
        PollReply(kOwn);
        EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 91 00 00"));
        PollReply(kPrinter);
        EXPECT_THAT(sender.Take(), ElementsAre("00 15 00 15 91 00 00"));
        // The own PIC is polled a second time after the printer, and its reply here carries the
        // master bit 0x10. Without that bit in a reply the own PIC takes the role itself, which
        // would add a packet.
        PollReply(kOwn, 0x80 | 0x10);  // the system master PIC
        EXPECT_THAT(sender.Take(), ElementsAre("00 23 00 15 91 00 00"));
    }
};

TEST_F(BkGndDiagPollingTest, ASilentCardIsReportedAndAnnouncedToEveryPosition) {
    PollUpToTrc();
    Step(1480);
    EXPECT_THAT(sender.Take(), IsEmpty());
    // 1480 ms of silence are tolerated; 21 more make 1501 and the card is given up.
    Step(21);
    EXPECT_THAT(ActiveErrors(), ElementsAre("201@35"));
    // Lost: 148/1 status 0, the TRC's hardware id in the address, blank revision.
    // Then the card round ends and the positions are polled.
    EXPECT_THAT(sender.Take(),
                ElementsAre("80 00 00 15 94 08 07 00 23 10 20 20 20 00", "00 12 00 15 92 00 00"));
    EXPECT_THAT(notes.Calls(), ElementsAre("32828:35"));
    EXPECT_EQ(TheCardTable().GetCard(kTrc)->GetCardState(), CRtCardDef::kCardNotResponding);
}

TEST_F(BkGndDiagPollingTest, ACardBackIsAnnouncedOnceAndLosesItsErrorsButSelfTest) {
    PollUpToTrc();
    // Raised by hand before the timeout adds 201, so the reply has two errors at the TRC to deal
    // with: 201 is cleared and 101 stays.
    log.RaiseError(101, 0, kTrc, CTime::GetCurrentTime());
    Step(1501);
    sender.Take();
    notes.Clear();
    // By now the poll has timed out and the round has moved on, but a late reply still brings the
    // card back.
    PollReply(kTrc);
    EXPECT_THAT(notes.Calls(), ElementsAre("32834:35"));
    EXPECT_THAT(sender.Take(), ElementsAre("80 00 00 15 94 08 07 01 23 00 20 20 20 00"));
    EXPECT_THAT(ActiveErrors(), ElementsAre("101@35"));
    EXPECT_EQ(TheCardTable().GetCard(kTrc)->GetCardState(), CRtCardDef::kCardReady);
    // A second reply announces nothing more.
    PollReply(kTrc);
    EXPECT_THAT(sender.Take(), IsEmpty());
}

TEST_F(BkGndDiagPollingTest, WithoutASystemMasterPicTheOwnPicTakesTheRole) {
    AddCards();
    MakeScp();
    MakeDiag();
    diag->ResumeSupervision();
    Step(10001);
    // The same replies as in PollUpToTrc, but none carries the master bit. After the TRC's, the
    // last, the own PIC has been sent 133/4 and is marked as master.
    for (uint16_t source : {uint16_t{0xFFFE}, kOwn, kPrinter, kOwn, kTrc}) {
        PollReply(source);
    }
    EXPECT_THAT(sender.Take(), ::testing::Contains("00 15 00 15 85 20 00"));
    EXPECT_EQ(dynamic_cast<CRtPicInfo*>(TheCardTable().GetCard(kOwn))->IsSystemMaster(), 1);
}

TEST_F(BkGndDiagPollingTest, APollIsTimedOutOnlyWithBothQueuesEmptyAndACardStartedUp) {
    PollUpToTrc();
    TheCardTable().GetCard(kTrc)->SetStartupState(3);
    // The same 1501 ms raise error 201 in the silent card test. Here the TRC's start-up state of 3
    // holds the timeout back.
    Step(1501);
    EXPECT_THAT(ActiveErrors(), IsEmpty());
    EXPECT_THAT(notes.Calls(), IsEmpty());
}

TEST_F(BkGndDiagPollingTest, SuspendedSupervisionPollsNothingAndSendsNoKeepAliveButAnswersPackets) {
    AddCards();
    MakeScp();
    MakeDiag();
    // 50 seconds, well past the first poll at 10 and several keep-alives at 15.
    for (int i = 0; i < 100; ++i) {
        Step(500);
    }
    EXPECT_THAT(sender.Take(), IsEmpty());
    Receive(0x16, 0x92, 0);
    // The answer, sub-type 1, goes to 80 00, every position, and not just to the one that asked.
    EXPECT_THAT(sender.Take(), ElementsAre("80 00 00 15 92 08 00"));
}

TEST_F(BkGndDiagPollingTest, TheSupervisingPositionKeepsTheOthersInformedEvery15Seconds) {
    AddCards();
    MakeScp();
    SetDiagSetting(0, 0);  // no polling, to see the keep-alive alone
    MakeDiag();
    diag->ResumeSupervision();
    Step(15000);
    EXPECT_THAT(sender.Take(), IsEmpty());
    // The 15000 ms must be exceeded, not just reached. The second round below shows that the time
    // then counts again from the last keep-alive.
    Step(500);
    EXPECT_THAT(sender.Take(), ElementsAre("80 00 00 15 88 18 00"));
    Step(15000);
    EXPECT_THAT(sender.Take(), IsEmpty());
    Step(500);
    EXPECT_THAT(sender.Take(), ElementsAre("80 00 00 15 88 18 00"));
}

TEST_F(BkGndDiagPollingTest, APositionThatDoesNotSuperviseSendsNoKeepAlive) {
    AddCards();
    MakeDiag();
    diag->ResumeSupervision();
    // 35 seconds would cover two keep-alives. Polls may still be sent, so only the opcode, at
    // characters 12 and 13 of the text, is checked.
    for (int i = 0; i < 70; ++i) {
        Step(500);
    }
    for (const std::string& packet : sender.Take()) {
        EXPECT_NE(packet.substr(12, 2), "88") << packet;
    }
}

TEST_F(BkGndDiagPollingTest, AResetCardNeedsLogonOnlyWhileSupervisionIsActive) {
    PollUpToTrc();
    ThePositionState().SetInitMode(0);  // running
    diag->SuspendSupervision();
    // A reply status without bit 0x80 reports a reset card. While suspended it leaves the start-up
    // state at 5 and the init mode at 0.
    PollReply(kTrc, 0x00);
    EXPECT_EQ(TheCardTable().GetCard(kTrc)->GetStartupState(), 5);
    EXPECT_EQ(ThePositionState().GetInitMode(), 0);
    diag->ResumeSupervision();
    PollReply(kTrc, 0x00);
    EXPECT_EQ(TheCardTable().GetCard(kTrc)->GetStartupState(), 0);
    EXPECT_EQ(TheCardTable().GetCard(kTrc)->GetInService(), 0);
    // The start-up is told to log the card on again.
    EXPECT_EQ(ThePositionState().GetInitMode(), 2);
}

TEST_F(BkGndDiagPollingTest, TheOwnPicResetRestartsTheStartUp) {
    PollUpToTrc();
    PollReply(kOwn, 0x00);
    // A reset of the own PIC affects the whole position, so the start-up begins again instead of
    // just logging one card on.
    EXPECT_THAT(host.Calls(), ElementsAre("restart"));
    EXPECT_EQ(ThePositionState().GetState(), PS_STARTING_LOCAL_INIT);
}

TEST_F(BkGndDiagPollingTest, ASilentPositionIsReportedAndClearedWhenItAnswers) {
    PollUpToTrc();
    auto* printer = dynamic_cast<CRtPicInfo*>(TheCardTable().GetCard(kPrinter));
    printer->SetReady(1);
    printer->SetInitialized(1);
    // The TRC's reply ends the card round, and the first position is polled at once.
    PollReply(kTrc);
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 92 00 00"));
    // A position gets 3000 ms to answer, longer than the 1500 a card gets. Its error is 410,
    // raised at the silent position.
    Step(3001);
    EXPECT_THAT(ActiveErrors(), ElementsAre("410@18"));
    EXPECT_EQ(printer->IsReady(), 0);
    // The next position, the own one, is polled; then the round ends.
    EXPECT_THAT(sender.Take(), ElementsAre("00 15 00 15 92 00 00"));
    // The answer comes after the round has moved on to the own position, and still clears the
    // error and sets the ready flag again.
    Receive(kPrinter, 0x92, 1);
    EXPECT_THAT(ActiveErrors(), IsEmpty());
    EXPECT_EQ(printer->IsReady(), 1);
}

}  // namespace

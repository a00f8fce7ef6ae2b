/*
 * Checks how a position takes, defers or gives back the supervising role when the supervising
 * position falls silent. A first poll arms the arbitration; after more than 30 s of silence the
 * position announces itself, and after more than 5 s without a stronger contender it takes the
 * role. Time is moved by Tick, which keeps card polling quiet, and the other positions are played
 * by packets with opcode 0x88, whose subtype says what they want. Results are read from the
 * announcements sent, the notifications and the position state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/runtime_bkgnd/BkGndDiagFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BkGndDiagArbitrationTest : public BkGndDiagFixture {
protected:
    void SetUp() override {
        AddCards();
        MakeDiag();
        diag->ResumeSupervision();
        SetDiagSetting(0, 1);
    }

    // The own PIC definition's "Leased T1" (0 lets the position become TSCP).
    static void SetLeasedT1(int value) {
        // Must follow AddCards, which builds the table this card is looked up in.
        dynamic_cast<CPicInfo*>(TheCardTable().GetCard(kOwn))->m_podInfo.m_nLeasedT1 = value;
    }

    // A poll from the supervising position enables the arbitration.
    void PolledBy(uint16_t scp) {
        Receive(scp, 0x92, 0);
        // Throws away whatever the poll made the position send, so that later checks see just the
        // arbitration.
        sender.Take();
    }

    std::vector<std::string> Announcements() {
        std::vector<std::string> out;
        for (const std::string& packet : sender.Take()) {
            // Byte 4 of the hex text is the opcode. The whole sent list is taken, so a call also
            // serves to forget earlier announcements.
            if (packet.substr(12, 2) == "88") {
                out.push_back(packet);
            }
        }
        return out;
    }

    // Steps without polling, so only the arbitration speaks.
    void Tick(uint32_t ms) {
        SetDiagSetting(0, 1);
        // The state is changed for the length of the step and put back afterwards, because packets
        // received between ticks must meet a running position.
        ThePositionState().SetState(PS_WAITING_FOR_INIT);  // polls only while Running
        Step(ms);
        ThePositionState().SetState(PS_RUNNING);
    }
};

TEST_F(BkGndDiagArbitrationTest, NothingHappensBeforeASupervisingPositionPolled) {
    // 40 steps of 1000 ms go well past the 30 s limit, so it is the missing poll that keeps the
    // position quiet.
    for (int i = 0; i < 40; ++i) {
        Tick(1000);
    }
    EXPECT_THAT(Announcements(), IsEmpty());
}

TEST_F(BkGndDiagArbitrationTest, ThePositionAnnouncesAfter30SecondsAndBecomesTscp5SecondsLater) {
    SetLeasedT1(0);
    PolledBy(0x11);
    // Exactly 30000 ms is not enough, the next tick is; the 5000 ms wait that follows is checked
    // in the same way.
    Tick(30000);
    EXPECT_THAT(Announcements(), IsEmpty());
    Tick(1);
    // Sent to 80 00 from 00 15 with a payload of 8 bytes. They are all zero here: the sender is
    // neither the configured SCP nor a temporary one yet.
    EXPECT_THAT(Announcements(), ElementsAre("80 00 00 15 88 00 08 00 00 00 00 00 00 00 00"));
    Tick(5000);
    EXPECT_EQ(ThePositionState().IsTemporaryScp(), 0);
    Tick(1);
    EXPECT_EQ(ThePositionState().IsTemporaryScp(), 1);
    // Taking the temporary role is logged as error 405 at the own address, 0x15 or 21.
    EXPECT_THAT(ActiveErrors(), ElementsAre("405@21"));
    EXPECT_THAT(notes.Calls(), ElementsAre("32936:0", "32841:0"));
}

TEST_F(BkGndDiagArbitrationTest, TheConfiguredScpAnnouncesItselfAndTakesUpItsRole) {
    ThePositionState().SetScp();
    PolledBy(0x11);
    Tick(30001);
    // The first payload byte is 1 because this position is the configured SCP.
    EXPECT_THAT(Announcements(), ElementsAre("80 00 00 15 88 00 08 01 00 00 00 00 00 00 00"));
    // A contender that is not the SCP does not hold it back.
    Receive(0x11, 0x88, 0, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THAT(Announcements(), IsEmpty());
    Tick(5001);
    EXPECT_TRUE(ThePositionState().IsControlling());
    EXPECT_EQ(ThePositionState().IsTemporaryScp(), 0);
}

TEST_F(BkGndDiagArbitrationTest, OfTwoContendersTheLowerAddressWins) {
    SetLeasedT1(0);
    PolledBy(0x11);
    Tick(30001);
    Announcements();
    // A lower address contends: this position defers.
    Receive(0x12, 0x88, 0, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THAT(Announcements(), IsEmpty());
    Tick(5001);
    EXPECT_EQ(ThePositionState().IsTemporaryScp(), 0);
    // A higher address contends: this position contends again.
    Receive(0x16, 0x88, 0, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THAT(Announcements(), ElementsAre("80 00 00 15 88 00 08 00 00 00 00 00 00 00 00"));
    Tick(5001);
    EXPECT_EQ(ThePositionState().IsTemporaryScp(), 1);
}

TEST_F(BkGndDiagArbitrationTest, AnIneligiblePositionPostsTheStatusBarEveryTickUntilAnScpSpeaks) {
    // A value other than 0 bars the position from the temporary role, so it goes on posting 32841
    // and IsTemporaryScp stays 0.
    SetLeasedT1(1);
    PolledBy(0x11);
    Tick(30001);
    Tick(5001);
    Tick(20);
    Tick(20);
    EXPECT_THAT(notes.Calls(), ElementsAre("32841:0", "32841:0", "32841:0"));
    EXPECT_EQ(ThePositionState().IsTemporaryScp(), 0);
    // The first payload byte 1 marks the sender as an SCP, which ends the repeated posts.
    Receive(0x11, 0x88, 0, {1, 0, 0, 0, 0, 0, 0, 0});
    notes.Clear();
    Tick(20);
    EXPECT_THAT(notes.Calls(), IsEmpty());
}

TEST_F(BkGndDiagArbitrationTest, KeepAlivesAndPollsHoldTheArbitrationBack) {
    SetLeasedT1(0);
    PolledBy(0x11);
    // Four rounds make 60 s, twice the limit, but each keep-alive (subtype 3) comes after 15 s and
    // starts the silence afresh.
    for (int i = 0; i < 4; ++i) {
        Tick(15000);
        Receive(0x11, 0x88, 3);
    }
    EXPECT_THAT(Announcements(), IsEmpty());
}

TEST_F(BkGndDiagArbitrationTest, TheKeepAliveMarksItsPositionRunningSoItsLossIsReported) {
    auto* scp = dynamic_cast<CRtPicInfo*>(TheCardTable().GetCard(kPrinter));
    ASSERT_NE(scp, nullptr);
    // AddCards sets the start-up state and service of the card but leaves it uninitialised; the
    // keep-alive alone changes that.
    EXPECT_EQ(scp->IsInitialized(), 0);
    Receive(kPrinter, 0x88, 3);
    EXPECT_EQ(scp->IsReady(), 1);
    EXPECT_EQ(scp->IsInitialized(), 1);
}

TEST_F(BkGndDiagArbitrationTest, ATscpGivesTheRoleBackWhenTheScpReturns) {
    SetLeasedT1(0);
    // Subtype 4 gives the temporary role at once, without the two waits.
    Receive(0x11, 0x88, 4);
    EXPECT_EQ(ThePositionState().IsTemporaryScp(), 1);
    EXPECT_THAT(notes.Calls(), ElementsAre("32841:0", "32936:0"));
    EXPECT_THAT(ActiveErrors(), ElementsAre("405@21"));
    notes.Clear();
    // Subtype 1 takes the role back and also clears error 405, so the log is empty of active
    // errors again.
    Receive(0x11, 0x88, 1);
    EXPECT_EQ(ThePositionState().IsTemporaryScp(), 0);
    EXPECT_THAT(ActiveErrors(), IsEmpty());
    EXPECT_THAT(notes.Calls(), ElementsAre("32841:0"));
}

TEST_F(BkGndDiagArbitrationTest, ASupervisingPositionAnswersAnAnnouncementWithItsOwn) {
    SetLeasedT1(0);
    Receive(0x11, 0x88, 4);
    sender.Take();
    Receive(0x11, 0x88, 0, {0, 0, 0, 0, 0, 0, 0, 0});
    // The fifth payload byte is 1 for a temporary SCP, while the first stays 0 as it is not the
    // configured one.
    EXPECT_THAT(Announcements(), ElementsAre("80 00 00 15 88 00 08 00 00 00 00 01 00 00 00"));
}

TEST_F(BkGndDiagArbitrationTest, AResignedScpIgnoresAnnouncementsAndRequests) {
    ThePositionState().SetScpResigned(1);
    // Subtypes 0 and 2 are both tried, and neither draws an announcement from a position that has
    // resigned.
    Receive(0x11, 0x88, 0, {0, 0, 0, 0, 0, 0, 0, 0});
    Receive(0x11, 0x88, 2);
    EXPECT_THAT(Announcements(), IsEmpty());
}

}  // namespace

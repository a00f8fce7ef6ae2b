/*
 * Checks the switch-over of redundant card pairs, for TRC channels and for QPL lines. Each fixture
 * links two cards by their backup names, marks one as standby and makes this position the
 * supervising one. The switch is then set off by a reported failure, by a day of idling or by an
 * order from another position. The tests follow it through the standby flags, the state copied to
 * the partner, the packets sent and the notifications.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "model/cards/CQplInfo.h"
#include "runtime/core/app/CSimulSelectState.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "tests/runtime_bkgnd/BkGndDiagFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A redundant TRC pair: 0x23 active, 0x24 its standby partner.
class BkGndDiagBackupTest : public BkGndDiagFixture {
protected:
    static constexpr uint16_t kPartner = 0x24;

    void SetUp() override {
        auto* partner = AddCardDefinition<CTrcInfo>("TRC2", 2, 4);
        // The partner is defined before AddCards, which builds the table from the definitions
        // present. TRC1 does not exist until then, so its own backup name follows afterwards.
        partner->SetBackupName("TRC1");
        AddCards();
        dynamic_cast<CTrcInfo*>(TheCardTable().GetCard(kTrc))->SetBackupName("TRC2");
        Partner().SetStandby(1);
        MakeScp();
        SetDiagSetting(0, 0);
        MakeDiag();
        diag->ResumeSupervision();
    }

    static CRtTrcInfo& Active() { return *dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(kTrc)); }
    static CRtTrcInfo& Partner() { return *dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(kPartner)); }
};

TEST_F(BkGndDiagBackupTest, AFailedActiveTrcHandsItsChannelToItsPartner) {
    // Gives the active card relays that differ from the partner's, so the copy can be seen in the
    // partner and in the last packet, 4B with 05.
    Active().GetAuxIo().SetRelays(0x05);
    diag->CardPoll().ReportCardFailureAt(kTrc);
    // Opcode 86 goes out twice for each card, to the card itself and to 80 00: subtype 08 for the
    // card that becomes standby, 00 for the one that takes over. The payload is the card address,
    // low byte first.
    EXPECT_THAT(sender.Take(), ElementsAre("00 23 00 15 86 08 02 23 00", "80 00 00 15 86 08 02 23 00",
                                           "00 24 00 15 86 00 02 24 00", "80 00 00 15 86 00 02 24 00",
                                           "FF FD 00 15 51 00 04 00 24 00 00", "00 24 00 15 4B 00 01 05"));
    EXPECT_EQ(Active().IsStandby(), 1);
    EXPECT_EQ(Partner().IsStandby(), 0);
    EXPECT_EQ(Partner().GetAuxIo().GetRelays(), 0x05);
    // The parameter holds the failed card in the upper 16 bits and the partner in the lower: 0x23
    // and 0x24 give 0x230024.
    EXPECT_THAT(notes.Calls(), ElementsAre("32830:" + std::to_string(0x230024), "32828:35"));
}

TEST_F(BkGndDiagBackupTest, TheOwnPicHearsTheSelectFlagsWithSimultaneousSelect) {
    // Both cards of the pair are selected here; 72 carries "selected" (2)
    // and, while several channels are selected at once, 1 more.
    struct Case {
        bool simulSelect;
        const char* select;
    };
    for (const Case& c :
         {Case{false, "FF FD 00 15 48 00 03 00 24 02"}, Case{true, "FF FD 00 15 48 00 03 00 24 03"}}) {
        SCOPED_TRACE(c.simulSelect);
        ThePositionRuntime().Part<CSimulSelectState>().on.store(c.simulSelect);
        // Set anew in every round, because the switch in the round before has exchanged the roles.
        Active().SetStandby(0);
        Partner().SetStandby(1);
        Active().SetSelected(1);
        Partner().SetSelected(1);
        diag->CardPoll().ReportCardFailureAt(kTrc);
        const auto sent = sender.Take();
        ASSERT_GE(sent.size(), 6u);
        // The first four packets are the 86 orders to the pair, so the select packet is number 4,
        // counted from 0.
        EXPECT_EQ(sent[4], c.select);
        EXPECT_EQ(sent[5], "FF FD 00 15 51 00 04 00 24 0F 01");
        notes.Clear();
    }
}

TEST_F(BkGndDiagBackupTest, APartnerNotReadyTakesNothingOver) {
    // With the partner not responding, no packet is sent and the roles stay. 32832 is posted in
    // place of 32830, with the same pair of addresses.
    Partner().SetCardState(CRtCardDef::kCardNotResponding);
    diag->CardPoll().ReportCardFailureAt(kTrc);
    EXPECT_THAT(sender.Take(), IsEmpty());
    EXPECT_EQ(Active().IsStandby(), 0);
    EXPECT_THAT(notes.Calls(), ElementsAre("32832:" + std::to_string(0x230024), "32828:35"));
}

TEST_F(BkGndDiagBackupTest, AStandbyTrcTakesOverFromItsIdlePartnerAfterADay) {
    // 23 hours here and 1 hour and 1 ms below make 86,400,001 ms, just past a day. The first poll
    // reply therefore switches nothing and the second does.
    clock.AdvanceTicks(23 * 3600 * 1000);
    diag->CardPoll().ReportCardFailureAt(kPartner);  // a standby card's failure switches nothing
    sender.Take();
    notes.Clear();
    // Set after the failure report, so that the poll replies below are what the timed switch is
    // tested on.
    SetDiagSetting(5, 1);
    PollReply(kPartner);
    EXPECT_EQ(Partner().IsStandby(), 1);
    clock.AdvanceTicks(3600 * 1000 + 1);
    PollReply(kPartner);
    EXPECT_EQ(Partner().IsStandby(), 0);
    EXPECT_EQ(Active().IsStandby(), 1);
    EXPECT_THAT(notes.Calls(), ElementsAre("32830:" + std::to_string(0x230024)));
}

TEST_F(BkGndDiagBackupTest, AnOrderFromTheSupervisingPositionSwitchesWithoutCardPackets) {
    ThePositionState().ClearScp();
    // Opcode 134 is 0x86, with the card to take over as payload, low byte first: 0x24. The
    // supervising role is cleared first, so this position follows the order and does not give it.
    Receive(0x12, 134, 0, {0x24, 0x00});
    EXPECT_EQ(Partner().IsStandby(), 0);
    EXPECT_EQ(Active().IsStandby(), 1);
    for (const std::string& packet : sender.Take()) {
        // What is sent goes to FF FD, none of it to the two cards or to 80 00, unlike a switch
        // this position decides on itself.
        EXPECT_EQ(packet.substr(0, 5), "FF FD") << packet;
    }
    EXPECT_THAT(notes.Calls(), ElementsAre("32830:" + std::to_string(0x230024)));
}

// A redundant QPL pair: 0x26 active, 0x27 its standby partner.
class BkGndDiagLineBackupTest : public BkGndDiagFixture {
protected:
    static constexpr uint16_t kQpl = 0x26;
    static constexpr uint16_t kQplPartner = 0x27;

    void SetUp() override {
        // Each card names the other as its backup, and both are defined before AddCards builds the
        // table.
        for (const auto& [name, slot, partner] :
             {std::tuple{"QPL1", uint16_t{6}, "QPL2"}, std::tuple{"QPL2", uint16_t{7}, "QPL1"}}) {
            auto* qpl = AddCardDefinition<CQplInfo>(name, 2, slot);
            qpl->m_nRedundant = 1;
            qpl->m_strBackupName = partner;
        }
        AddCards();
        Line(kQplPartner).SetStandby(1);
        MakeScp();
        MakeDiag();
        diag->ResumeSupervision();
    }

    static CRtQplInfo& Line(uint16_t index) {
        return *dynamic_cast<CRtQplInfo*>(TheCardTable().GetCard(index));
    }
};

TEST_F(BkGndDiagLineBackupTest, TheCardTakingOverCarriesOnWithTheLinesCalls) {
    // Puts different states on the lines of the active card, so that a copy that mixes up the
    // lines is noticed.
    Line(kQpl).SetOnLine(0x15, 0);
    Line(kQpl).SetPatch(1, 0x23, 2);
    Line(kQpl).SetRinging(1, 3);
    diag->CardPoll().ReportCardFailureAt(kQpl);
    EXPECT_EQ(Line(kQplPartner).IsStandby(), 0);
    EXPECT_EQ(Line(kQpl).IsStandby(), 1);
    // Compares all four lines, also those left idle, since taking over must not invent a call.
    for (int line = 0; line < 4; ++line) {
        SCOPED_TRACE(line);
        const CTelLineState from = Line(kQpl).GetLineSnapshot(line);
        const CTelLineState to = Line(kQplPartner).GetLineSnapshot(line);
        EXPECT_EQ(to.m_byState, from.m_byState);
        EXPECT_EQ(to.m_wOwner, from.m_wOwner);
        EXPECT_EQ(to.m_byPatch, from.m_byPatch);
        EXPECT_EQ(to.m_wPatchChannel, from.m_wPatchChannel);
        EXPECT_EQ(to.m_nRinging, from.m_nRinging);
    }
    // Fixed values are checked as well, because the comparison above would also pass if both cards
    // had lost their calls.
    EXPECT_EQ(Line(kQplPartner).GetOwnerPosition(0), 0x15);
    EXPECT_EQ(Line(kQplPartner).IsRinging(3), 1);
    // Just the four 86 orders: a line pair has no select or relay packets, unlike the TRC pair.
    EXPECT_THAT(sender.Take(), ElementsAre("00 26 00 15 86 08 02 26 00", "80 00 00 15 86 08 02 26 00",
                                           "00 27 00 15 86 00 02 27 00", "80 00 00 15 86 00 02 27 00"));
}

}  // namespace

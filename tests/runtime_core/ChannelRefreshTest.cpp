/*
 * Sets up cards with known packed state, has the position state refresh them, and compares the
 * recorded key events in exact order. A TRC card is one channel whose key is its address; a TRI
 * card has three, keyed receiver * 256 + address, so receiver 2 of card 8 is 520. A refresh also
 * enters channels in the patch group registry and passes a call light to the linked partner card.
 * Events are recorded as text, so a changed order or number shows up as a differing string.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "tests/runtime_core/CProgramTableTest.h"
#include "tests/support/CRecordingKeyHost.h"

namespace {

// Changes bytes of a card's packed state and restores it.
template <class R>
void Repack(R& card, std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
    // The state is saved first so that bytes not listed keep their present values. A failed ASSERT
    // leaves just this helper, not the test that called it.
    std::array<uint8_t, R::kPackedStateSize> packed{};
    ASSERT_EQ(card.SaveState(packed), packed.size());
    for (const auto& [at, value] : bytes) {
        packed[at] = value;
    }
    ASSERT_EQ(card.RestoreState(packed), 1);
}

// Keys come back in list order. GetNext returns the current entry and moves pos on, and an empty
// group gives a null head position, so the loop never starts.
std::vector<uint16_t> GroupOf(uint8_t group) {
    std::vector<uint16_t> keys;
    for (auto pos = ThePositionRuntime().PatchGroupRegistry().GetHeadPosition(group); pos;) {
        keys.push_back(ChannelKeyOf(ThePositionRuntime().PatchGroupRegistry().GetNext(pos)));
    }
    return keys;
}

class ChannelRefreshTest : public CProgramTableTest {
protected:
    CRecordingKeyHost m_keys;
    CPositionState m_state;
};

}  // namespace

// The two cards name each other as backup, which makes them partners. Several numbers in the
// events are packed: 50331649 is 0x03000001 with frequency 3 in the top byte, 1793 is 0x0701 with
// group 7 above the low byte, and 262149 is 0x00040005, input 4 on card 5. An input is active when
// its bit is 0: 0x2D is 101101 in binary, with bits 1 and 4 clear. Byte 7 counts frequencies from
// 0, so 2 means frequency 3.
TEST_F(ChannelRefreshTest, TrcEventsInOrder) {
    AddCard<CTrcInfo>("Fire", 0, 5)->SetBackupName("Fire B");
    AddCard<CTrcInfo>("Fire B", 0, 6)->SetBackupName("Fire");
    Build();
    auto* fire = Card<CRtTrcInfo>(5);
    ASSERT_NE(fire, nullptr);
    // Call light and EIP tone, busy, frequency 3, patch group 7, inputs 1
    // and 4 active, ready.
    Repack(*fire, {{0, 0x41}, {1, 1}, {7, 2}, {8, 7}, {11, 0x2D}, {31, 0}});

    m_state.RefreshTrcStatus(*fire, 5);
    EXPECT_EQ(m_keys.Calls(), (std::vector<std::string>{
                                  "E14@5:179,0", "E161@5:0,50331649+src", "E162@5:5,1793", "E14@5:175,1",
                                  "T5", "E14@5:180,1", "H9:3,5", "E8@5:0,65541", "E8@5:0,262149", "E44@5:0,5",
                                  "E46@5:0,5", "E50@5:0,5", "E159@5:0,0", "E62@5:1,0"}));
    EXPECT_EQ(GroupOf(7), (std::vector<uint16_t>{5}));
    // The call light went to the redundant partner.
    EXPECT_EQ(Card<CRtTrcInfo>(6)->GetCallLight(), 1);
}

TEST_F(ChannelRefreshTest, TrcConferenceGroupsAndCardStates) {
    AddCard<CTrcInfo>("Fire", 0, 5);
    Build();
    auto* fire = Card<CRtTrcInfo>(5);
    ASSERT_NE(fire, nullptr);
    struct Case {
        uint8_t group;
        char letter;
        uint8_t cardState;
        std::vector<std::string> expected;  // the events after the frequency
    };
    // Groups 65 and 66 produce a conference event, 182 or 183 depending on group and position
    // letter, instead of the E162 of a patch group. The last two cases have no group and vary just
    // the card state.
    const std::vector<Case> cases = {
        {65, 'A', 0, {"E14@5:182,0"}},
        {65, 'B', 0, {"E14@5:183,0"}},
        {66, 0, 0, {"E14@5:183,0"}},  // no telephone controller yet
        {0, 'A', 3, {}},
        {0, 'A', 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.group) << c.letter << int(c.cardState));
        // One card serves all the cases, so each sets group, inputs and card state anew. 0x3F
        // leaves no input active, which keeps input events out of the list.
        Repack(*fire, {{8, c.group}, {11, 0x3F}, {31, c.cardState}});
        m_keys.SetPositionLetter(c.letter);
        m_keys.Clear();
        m_state.RefreshTrcStatus(*fire, 5);
        const auto calls = m_keys.Calls();
        ASSERT_GE(calls.size(), 7u);
        // Cutting two events from the front and six from the back leaves what the group alone
        // added.
        EXPECT_EQ(std::vector<std::string>(calls.begin() + 2, calls.end() - 6), c.expected);
        const std::vector<std::string> tail(calls.end() - 2, calls.end());
        if (c.cardState == 0) {
            EXPECT_EQ(tail, (std::vector<std::string>{"E159@5:0,0", "E62@5:1,0"}));
        } else {
            // State 3 is reported through E160 and state 1 through E159, but both end with the
            // value 2 in E62, where a ready card gives 1.
            const std::string off = c.cardState == 3 ? "E160@5:0,1" : "E159@5:0,1";
            EXPECT_EQ(tail, (std::vector<std::string>{off, "E62@5:2,0"}));
        }
        // A conference channel must not be entered in the patch group registry, nor must one
        // without a group.
        EXPECT_TRUE(GroupOf(c.group).empty());
    }
}

// Each receiver gets its full run of events before the next begins, and the events for the card as
// a whole follow under receiver 1's key, 264. Group and call light are kept per receiver: E162
// appears just for 520 and the lit 175 just for 776. The card state is shared, so all three report
// E160.
TEST_F(ChannelRefreshTest, TriEventsPerReceiver) {
    AddCard<CTriInfo>("Rx", 0, 8);
    Build();
    auto* rx = Card<CRtTriInfo>(8);
    ASSERT_NE(rx, nullptr);
    // Receiver 2 in patch group 9, input 0 active, card off line; the call
    // light of receiver 3 only.
    Repack(*rx, {{2, 9}, {10, 0x3E}, {32, 3}});
    rx->SetCallLight(1, 3);

    m_state.RefreshTriStatus(*rx, 8);
    EXPECT_EQ(m_keys.Calls(),
              (std::vector<std::string>{"E14@264:179,0", "E160@264:0,1", "E62@264:2,0", "E14@520:179,0",
                                        "E162@520:520,2305", "E160@520:0,1", "E62@520:2,0", "E14@776:179,0",
                                        "E14@776:175,1", "E160@776:0,1", "E62@776:2,0", "E9@264:3,8",
                                        "E8@264:0,264"}));
    EXPECT_EQ(GroupOf(9), (std::vector<uint16_t>{520}));
}

TEST_F(ChannelRefreshTest, WholeRefreshSkipsStandbyAndOtherCardsThenAppliesVolumes) {
    AddCard<CTrcInfo>("Fire", 0, 5)->SetBackupName("Fire B");
    AddCard<CTrcInfo>("Fire B", 0, 6)->SetBackupName("Fire");
    AddCard<CTriInfo>("Rx", 0, 8);
    AddCard<CPicInfo>("Console", 1, 0);
    Build();
    // Standby alone makes IsCardFailed answer 1, and that keeps card 6 out of the refresh below.
    Card<CRtTrcInfo>(6)->SetStandby(1);
    EXPECT_EQ(IsCardFailed(Card<CRtTrcInfo>(6)), 1);
    EXPECT_EQ(IsCardFailed(Card<CRtTrcInfo>(5)), 0);
    EXPECT_EQ(IsCardFailed(TheCardTable().GetCard(0x10)), 0);

    m_state.RefreshChannelStatus();
    std::vector<std::string> starts;
    for (const auto& call : m_keys.Calls()) {
        // Each refreshed channel opens with this event, so the filtered list names the channels
        // visited, in order: one for the TRC card and three for the TRI card.
        if (call.rfind("E14@", 0) == 0 && call.find(":179,0") != std::string::npos) {
            starts.push_back(call);
        }
    }
    EXPECT_EQ(starts,
              (std::vector<std::string>{"E14@5:179,0", "E14@264:179,0", "E14@520:179,0", "E14@776:179,0"}));
    const auto calls = m_keys.Calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"VApply:0", "VSelections"}));
}

TEST_F(ChannelRefreshTest, ReceiveStateGoesToTheLinkedCard) {
    AddCard<CTriInfo>("Rx A", 0, 8)->SetBackupName("Rx B");
    AddCard<CTriInfo>("Rx B", 0, 9)->SetBackupName("Rx A");
    AddCard<CTrcInfo>("Lonely", 0, 5)->SetBackupName("Rx A");  // another card type: no link
    Build();
    auto* a = Card<CRtTriInfo>(8);
    auto* b = Card<CRtTriInfo>(9);
    EXPECT_EQ(GetLinkedCard(a), b);
    EXPECT_EQ(GetLinkedCard(Card<CRtTrcInfo>(5)), nullptr);
    a->SetCallLight(1, 2);
    EXPECT_EQ(GetChannelRxState(a, 2), 1);
    // The state reaches the same receiver on the partner and no other; clearing it below travels
    // the same way.
    EXPECT_EQ(b->GetCallLight(2), 1);
    EXPECT_EQ(b->GetCallLight(1), 0);
    a->SetCallLight(0, 2);
    EXPECT_EQ(GetChannelRxState(a, 2), 0);
    EXPECT_EQ(b->GetCallLight(2), 0);
    // This test adds no card at 0x10, and the answer is then 0.
    EXPECT_EQ(GetChannelRxState(TheCardTable().GetCard(0x10), 1), 0);
}

/*
 * Exercises the patch key, which joins channels and telephone lines to its patch group or takes
 * them out again. Some tests send press and release through the key press flow, others call the
 * handler's status, channel key and command entry points directly. What the key does next depends
 * on the group the channel or line is in at that moment, so the tests set that state by hand and
 * then compare the captured packets, operator messages and key view. In demo mode the channel's
 * card state changes as well.
 */
#include "runtime/keys/radio/CChannelPatchHndlr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/functions/CChannelPatch.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/ChannelKey.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTestKeyView.h"

namespace {

// Card index of cage 4, slot 5: the cage is in the high four bits, the slot in the low four.
constexpr int kChannel = 0x45;
constexpr uint8_t kGroup = 7;

// Sets up a console, one channel and one telephone line, and a key bound to the channel. The
// definitions must be added before Build() makes the card table from them, and the key comes after
// that.
class CChannelPatchHndlrTest : public CKeyHandlerTest {
protected:
    CChannelPatchHndlrTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 4, 5);
        AddCard<CTrcTelInfo>("TEL 1", 2, 3);
        Build();
        m_key = Key(BIND_TRC, m_view);
        m_handler = dynamic_cast<CChannelPatchHndlr*>(m_key->GetHandler());
    }

    // A patch key of the test's group, bound by the kind to the channel.
    static std::unique_ptr<CRtFunction> Key(uint16_t kind, CTestKeyView*& keyView) {
        auto data = std::make_unique<CChannelPatch>();
        data->m_wPatchGroup = kGroup;
        data->m_wBindingKind = kind;
        data->m_card.m_wCage = 4;
        data->m_card.m_wSlot = 5;
        auto view = std::make_unique<CTestKeyView>(std::move(data));
        // The pointer has to be taken before the move below, which leaves view empty. The
        // CRtFunction then owns the view, so keyView is valid no longer than the returned key.
        keyView = view.get();
        auto key = std::make_unique<CRtFunction>(std::move(view));
        key->CreateHandler(0);
        return key;
    }

    int Press(int event) { return RunKeyPressFlow(*m_key, event, nullptr); }

    CCapturingTxThread m_tx;
    CTestKeyView* m_view = nullptr;
    // Declared after m_tx and so destroyed before it; the hosts and globals of the base fixture
    // outlive both.
    std::unique_ptr<CRtFunction> m_key;
    CChannelPatchHndlr* m_handler = nullptr;
};

TEST_F(CChannelPatchHndlrTest, PressPatchesAndReleaseUnpatchesWithTheKeysGroup) {
    ASSERT_NE(m_handler, nullptr);
    Press(1);
    Press(0);
    ASSERT_EQ(m_tx.m_packets.size(), 2U);
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<uint8_t>& p = m_tx.m_packets[i];
        // Seven bytes come before the payload and p[6] gives its length: 7 + 4 = 11.
        ASSERT_EQ(p.size(), 11U);
        EXPECT_EQ((p[0] << 8 | p[1]) & 0x0FFF, kChannel);
        EXPECT_EQ(p[4], 0x4C);
        EXPECT_EQ(p[5], i == 0 ? 0x08 : 0x00);  // sub-type 1 patch, 0 unpatch
        EXPECT_EQ(p[6], 4);
        EXPECT_EQ((std::vector<uint8_t>(p.begin() + 7, p.end())),
                  (std::vector<uint8_t>{kGroup, 0x00, 0x34, 0x00}));
    }
}

TEST_F(CChannelPatchHndlrTest, InDemoModeTheChannelAnswersAsItsCardWould) {
    // Outside demo mode the card state stays as it is until something reports a change; here the
    // press itself must set the group, the source and the registry entry, and the release must
    // undo them.
    ThePositionState().SetState(PS_DEMO_MODE);
    auto* trc = dynamic_cast<CRtTrcInfo*>(Card(kChannel));
    ASSERT_NE(trc, nullptr);
    Press(1);
    EXPECT_EQ(trc->GetPatchGroup(), kGroup);
    EXPECT_EQ(trc->GetPatchSource(), kOwnAddress);
    EXPECT_TRUE(PatchGroupRegistry().IsInList(kGroup, ChannelKeyItem(kChannel)));
    Press(0);
    EXPECT_EQ(trc->GetPatchGroup(), 0);
    EXPECT_EQ(trc->GetPreviousPatchGroup(), kGroup);
    EXPECT_FALSE(PatchGroupRegistry().IsInList(kGroup, ChannelKeyItem(kChannel)));
    // 69 is channel 0x45. The last number packs the group above the on/off bit: 7 << 8 | 1 = 1793
    // for the patch, 7 << 8 = 1792 for the unpatch.
    EXPECT_EQ(m_notifications.Calls(), (std::vector<std::string>{"E162@69:0,1793", "E162@69:0,1792"}));
    EXPECT_EQ(m_tx.m_packets.size(), 2U);  // the commands still go to the transmit thread
}

TEST_F(CChannelPatchHndlrTest, AConferencedChannelIsRefused) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(Card(kChannel));
    ASSERT_NE(trc, nullptr);
    // 66 counts as a conference and not as an ordinary patch group, so the press must leave the
    // channel alone and the key unlit.
    trc->SetPatchGroup(66);
    Press(1);
    EXPECT_TRUE(m_tx.m_packets.empty());
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1121}));
    EXPECT_EQ(m_view->GetState(), 0);
}

TEST_F(CChannelPatchHndlrTest, TheKeyFollowsItsGroupsStatusOnly) {
    CChannelPatchHndlr other;
    // The status value has the group in its high byte and on or off in its low byte. The sender is
    // a different handler, as when another key of the group reports.
    m_handler->OnStatus(162, kGroup << 8 | 1, 0, &other);
    EXPECT_EQ(m_view->GetState(), 1);
    m_handler->OnStatus(162, (kGroup + 1) << 8 | 0, 0, &other);  // another group
    EXPECT_EQ(m_view->GetState(), 1);
    m_handler->OnStatus(162, kGroup << 8 | 0, 0, &other);
    EXPECT_EQ(m_view->GetState(), 0);
    // Following a status changes the view but not the handler's own on flag.
    EXPECT_EQ(m_handler->GetOnFlag(), 0);
}

TEST_F(CChannelPatchHndlrTest, AChannelCellInTheModeJoinsOrLeavesTheGroup) {
    constexpr uint16_t kTypeChannelCell = 14;
    CRtFunction cell(std::make_unique<CTestKeyView>(Function(kTypeChannelCell, BIND_TRC, 4, 5)));
    cell.CreateHandler(0);
    auto* trc = dynamic_cast<CRtTrcInfo*>(Card(kChannel));
    m_handler->OnChannelKey(&cell, 1);
    // Stands in for the card's answer, since the command went no further than the capturing
    // thread. With the group now equal to the key's, the same cell press has to unpatch.
    trc->SetPatchGroup(kGroup);
    m_handler->OnChannelKey(&cell, 1);
    trc->SetPatchGroup(70);  // in a telephone conference
    m_handler->OnChannelKey(&cell, 1);
    ASSERT_EQ(m_tx.m_packets.size(), 2U);
    EXPECT_EQ(m_tx.m_packets[0][5], 0x08);  // patched in
    EXPECT_EQ(m_tx.m_packets[1][5], 0x00);  // out again
    EXPECT_EQ(m_tx.m_packets[1][7], kGroup);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1121}));
}

TEST_F(CChannelPatchHndlrTest, APhoneCellInTheModePatchesItsLineWhenItMay) {
    CPhoneLine* line = TheCardTable().FindLineByName("TEL 1");
    ASSERT_NE(line, nullptr);
    struct Case {
        const char* name;
        const char* lineName;
        uint8_t state;   // 0 idle, 1 on line, 2 on hold
        uint16_t owner;  // the position that has it on line
        uint8_t conference;
        uint8_t patch;  // the line's patch group now
        int32_t cardState;
        int message;                   // 0: the command below is sent
        std::vector<uint8_t> command;  // opcode, sub-type byte, length, payload
    };
    // A line on hold is accepted whatever its owner, but a line that is on line must belong to
    // this position (0x34). Moving a held line from group 3 to 7 takes a single patch command,
    // with no unpatch first. Taking a line out sends group 0, unlike a channel's unpatch, which
    // names the group.
    const std::vector<Case> cases = {
        {"on line here: patched in", "TEL 1", 1, 0x34, 0, 0, 0, 0, {0x4C, 0x08, 4, kGroup, 0x00, 0x34, 0}},
        {"on hold in the group: out", "TEL 1", 2, 0x35, 0, kGroup, 0, 0, {0x4C, 0x00, 4, 0, 0x00, 0x34, 0}},
        {"on hold in another group: moved",
         "TEL 1",
         2,
         0,
         0,
         3,
         0,
         0,
         {0x4C, 0x08, 4, kGroup, 0x00, 0x34, 0}},
        {"on line at another position", "TEL 1", 1, 0x35, 0, 0, 0, 1102, {}},
        {"idle", "TEL 1", 0, 0, 0, 0, 0, 1124, {}},
        {"in a telephone conference", "TEL 1", 1, 0x34, 'A', 0, 0, 1120, {}},
        {"card off line", "TEL 1", 1, 0x34, 0, 0, 3, 1100, {}},
        {"no such line", "TEL 9", 1, 0x34, 0, 0, 0, 1100, {}},
    };
    // This kind of key does not patch on its press: it becomes the pending mode function and waits
    // for a cell to be pressed.
    CTestKeyView* controlView = nullptr;
    auto control = Key(BIND_CHANNEL_CELL_CONTROL, controlView);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same line and card serve all the cases, so every value is written in each round,
        // zeros included. Otherwise the card state 3 of one case would still refuse the line in
        // the next.
        line->SetOnLine(c.owner);
        line->SetLineState(c.state);
        line->SetConferenced(c.conference);
        line->SetPatch(c.patch, 0);
        line->GetServingCard()->SetCardState(c.cardState);
        auto data = std::make_unique<CPhoneCell>();
        data->m_strLineName = c.lineName;
        CRtFunction phoneCell(std::make_unique<CTestKeyView>(std::move(data)));
        phoneCell.CreateHandler(0);
        m_tx.m_packets.clear();
        m_messages.m_codes.clear();

        EXPECT_EQ(RunKeyPressFlow(*control, 1, nullptr), 1);
        ASSERT_EQ(GetPendingModeFunction(), control.get());
        EXPECT_EQ(RunKeyPressFlow(phoneCell, 1, nullptr), 1);
        // The mode lasts for one cell press and ends even when the line is refused, so each round
        // has to press the control key again.
        EXPECT_EQ(GetPendingModeFunction(), nullptr);
        if (c.message != 0) {
            EXPECT_EQ(m_messages.m_codes, (std::vector<int>{c.message}));
            EXPECT_TRUE(m_tx.m_packets.empty());
            continue;
        }
        EXPECT_TRUE(m_messages.m_codes.empty());
        ASSERT_EQ(m_tx.m_packets.size(), 1U);
        const std::vector<uint8_t>& p = m_tx.m_packets[0];
        EXPECT_EQ((p[0] << 8 | p[1]) & 0x0FFF, 0x23);
        EXPECT_EQ((std::vector<uint8_t>(p.begin() + 4, p.end())), c.command);
    }
}

TEST_F(CChannelPatchHndlrTest, PrepareCommandPatchesTheCircuitWithTheGroupItCarries) {
    // This handler belongs to no key, so the group 9 in the packets can come only from the high
    // byte of the value passed in. An index without a card (0x99) returns 0 and sends nothing.
    CChannelPatchHndlr sender;
    EXPECT_EQ(sender.PrepareCommand(kChannel, 9 << 8 | 1), 1);
    EXPECT_EQ(sender.PrepareCommand(kChannel, 9 << 8), 1);
    EXPECT_EQ(sender.PrepareCommand(0x99, 9 << 8 | 1), 0);
    ASSERT_EQ(m_tx.m_packets.size(), 2U);
    EXPECT_EQ((std::vector<uint8_t>(m_tx.m_packets[0].begin() + 5, m_tx.m_packets[0].end())),
              (std::vector<uint8_t>{0x08, 4, 9, 0x00, 0x34, 0}));
    EXPECT_EQ((std::vector<uint8_t>(m_tx.m_packets[1].begin() + 5, m_tx.m_packets[1].end())),
              (std::vector<uint8_t>{0x00, 4, 9, 0x00, 0x34, 0}));
}

}  // namespace

/*
 * Checks the keys that switch a channel's repeater and self repeat, and the key that holds the
 * select monitor on. Keys are built with their handlers on test views and pressed through the
 * normal key flow, or their handlers are called directly for status events and channel cells. The
 * results are read from the captured packets, the messages, the view's state and the pending mode.
 * The two switch keys run through the same tables of cases, because they differ only in opcode,
 * byte values and the state that counts as latched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/voting/CRepeaterDisableHndlr.h"
#include "runtime/keys/voting/CSelectMonitorHndlr.h"
#include "runtime/keys/voting/CSelfRepeatHndlr.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTestKeyView.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kTypeRepeater = 46;
constexpr uint16_t kTypeSelfRepeat = 50;
constexpr uint16_t kTypeChannelCell = 14;
// Cage 4, slot 5 as one address: 4 * 16 + 5 = 0x45.
constexpr int kChannel = 0x45;

class ChannelSwitchKeysTest : public CKeyHandlerTest {
protected:
    ChannelSwitchKeysTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 4, 5);
        Build();
    }

    // A key of the type bound by the kind (to the TRC at 4/5 when bound).
    std::unique_ptr<CRtFunction> Key(uint16_t type, uint16_t kind) {
        auto key =
            std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(Function(type, kind, 4, 5), 1));
        key->CreateHandler(0);
        return key;
    }
    // Gives null for a key whose view is not a CTestKeyView; the keys in these tests are all built
    // on one.
    static CTestKeyView* View(const CRtFunction& key) {
        return dynamic_cast<CTestKeyView*>(key.GetKeyView());
    }
    // A press (1) or release (0) as the screen delivers it.
    static int Press(CRtFunction& key, int event) { return RunKeyPressFlow(key, event, nullptr); }
    CRtTrcInfo* Trc() { return dynamic_cast<CRtTrcInfo*>(Card(kChannel)); }

    CCapturingTxThread m_tx;
};

// Both keys work alike but for the opcode, the bytes and the state that
// shows them latched.
struct SwitchCase {
    // The packets are compared whole: channel 0x0045, own address 0x0034, opcode, length 0x0001
    // and one data byte. That byte runs opposite ways: a pressed repeater key sends 0 to disable,
    // a pressed self repeat key sends 1 to switch on.
    uint16_t type;
    Bytes press;
    Bytes release;
};

TEST_F(ChannelSwitchKeysTest, ABoundKeySendsItsCommandOnPressAndRelease) {
    const SwitchCase cases[] = {
        {kTypeRepeater,
         {0x00, 0x45, 0x00, 0x34, 68, 0x00, 0x01, 0x00},
         {0x00, 0x45, 0x00, 0x34, 68, 0x00, 0x01, 0x01}},
        {kTypeSelfRepeat,
         {0x00, 0x45, 0x00, 0x34, 69, 0x00, 0x01, 0x01},
         {0x00, 0x45, 0x00, 0x34, 69, 0x00, 0x01, 0x00}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.type);
        m_tx.m_packets.clear();
        auto key = Key(c.type, BIND_TRC);
        ASSERT_EQ(Press(*key, 1), 1);
        ASSERT_EQ(Press(*key, 0), 1);
        EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{c.press, c.release}));
        EXPECT_TRUE(m_messages.m_codes.empty());
    }
}

TEST_F(ChannelSwitchKeysTest, TheKeyFollowsTheStateTheCardReports) {
    struct Case {
        uint16_t type;
        // A pointer to the setter lets one loop drive both states. The repeater key is latched at
        // state 0, when the repeater is off, the self repeat key at state 1.
        void (CRtTrcInfo::*set)(int32_t);
        int32_t latchedState;
        int32_t otherState;
    };
    const Case cases[] = {
        {kTypeRepeater, &CRtTrcInfo::SetRepeaterState, 0, 1},
        {kTypeSelfRepeat, &CRtTrcInfo::SetSelfRepeatState, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto key = Key(c.type, BIND_TRC);
        (Trc()->*c.set)(c.latchedState);
        // Setting the state on the card does not reach the key by itself; the key takes it over
        // when a status event of its own type arrives for its channel.
        key->GetHandler()->OnStatus(c.type, 0, kChannel, nullptr);
        EXPECT_EQ(View(*key)->GetState(), 1);
        EXPECT_EQ(key->GetHandler()->GetOnFlag(), 1);
        // Another key's event, or a card the table does not hold, changes nothing.
        (Trc()->*c.set)(c.otherState);
        // The card already holds the other state here, so a key that wrongly listened to type 44
        // or to address 0x99 would go dark and fail the check.
        key->GetHandler()->OnStatus(44, 0, kChannel, nullptr);
        key->GetHandler()->OnStatus(c.type, 0, 0x99, nullptr);
        EXPECT_EQ(View(*key)->GetState(), 1);
        key->GetHandler()->OnStatus(c.type, 0, kChannel, nullptr);
        EXPECT_EQ(View(*key)->GetState(), 0);
        EXPECT_EQ(key->GetHandler()->GetOnFlag(), 0);
    }
}

TEST_F(ChannelSwitchKeysTest, AChannelCellInTheModeIsToggledFromItsCardsState) {
    struct Case {
        uint16_t type;
        void (CRtTrcInfo::*set)(int32_t);
        int32_t state;
        // The byte expected is the opposite of the state the card reports, for both types: state 1
        // sends 0, state 0 sends 1.
        uint8_t sent;
    };
    // The repeater on (1) is disabled with byte 0; self repeat on is switched off.
    const Case cases[] = {
        {kTypeRepeater, &CRtTrcInfo::SetRepeaterState, 1, 0},
        {kTypeRepeater, &CRtTrcInfo::SetRepeaterState, 0, 1},
        {kTypeSelfRepeat, &CRtTrcInfo::SetSelfRepeatState, 1, 0},
        {kTypeSelfRepeat, &CRtTrcInfo::SetSelfRepeatState, 0, 1},
    };
    auto cell = Key(kTypeChannelCell, BIND_TRC);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " state " << c.state);
        m_tx.m_packets.clear();
        auto control = Key(c.type, BIND_CHANNEL_CELL_CONTROL);
        // Pressing the control key only starts the mode; nothing is sent until a cell names the
        // channel.
        ASSERT_EQ(Press(*control, 1), 1);
        EXPECT_EQ(GetPendingModeFunction(), control.get());
        EXPECT_TRUE(m_tx.m_packets.empty());
        (Trc()->*c.set)(c.state);
        // The cell supplies the channel and the control key the command. One packet goes out and
        // the mode ends, so each case needs a new press of its control key.
        control->GetHandler()->OnChannelKey(cell.get(), 1);
        ASSERT_EQ(m_tx.m_packets.size(), 1U);
        EXPECT_EQ(m_tx.m_packets[0][4], c.type == kTypeRepeater ? 68 : 69);
        // Byte 7 is the first one after the 7-byte header, here the only data byte.
        EXPECT_EQ(m_tx.m_packets[0][7], c.sent);
        EXPECT_EQ(GetPendingModeFunction(), nullptr);
    }
}

TEST_F(ChannelSwitchKeysTest, AChannelThatCannotBeUsedIsRefusedAndTheKeyLetGo) {
    auto bound = Key(kTypeRepeater, BIND_TRC);
    Trc()->SetTakenOver(1);
    // Lights the key beforehand, so that the 0 expected below shows it was let go and not merely
    // never lit.
    View(*bound)->m_nState = 1;
    // The flow still answers 1 although the channel is taken over: the refusal shows as message 7
    // and a dark key, not in the result.
    ASSERT_EQ(Press(*bound, 1), 1);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{7}));
    EXPECT_EQ(View(*bound)->GetState(), 0);
    EXPECT_EQ(bound->GetHandler()->GetOnFlag(), 0);
    // A release shows nothing more.
    Press(*bound, 0);
    EXPECT_EQ(m_messages.m_codes.size(), 1U);

    // Nothing selected: message 10.
    auto selected = Key(kTypeSelfRepeat, BIND_SELECTED_CHANNEL);
    Press(*selected, 1);
    EXPECT_EQ(m_messages.m_codes.back(), 10);

    // A channel cell without a TRC in the mode: message 2, and the mode ends.
    auto control = Key(kTypeSelfRepeat, BIND_CHANNEL_CELL_CONTROL);
    // Nothing was added at cage 9, slot 9, so the cell is bound to a card that does not exist.
    auto cell = std::make_unique<CRtFunction>(
        std::make_unique<CTestKeyView>(Function(kTypeChannelCell, BIND_TRC, 9, 9)));
    cell->CreateHandler(0);
    Press(*control, 1);
    control->GetHandler()->OnChannelKey(cell.get(), 1);
    EXPECT_EQ(m_messages.m_codes.back(), 2);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    // Covers all three refusals above: none of them sent a packet.
    EXPECT_TRUE(m_tx.m_packets.empty());
}

TEST_F(ChannelSwitchKeysTest, SelectedChannelsGetTheCommandOneByOne) {
    // Adds a second channel, 0x46, to the rack the constructor has already built, hence the second
    // Build.
    AddCard<CTrcInfo>("Police", 4, 6);
    Build();
    auto fire = Key(kTypeChannelCell, BIND_TRC);
    auto police = std::make_unique<CRtFunction>(
        std::make_unique<CTestKeyView>(Function(kTypeChannelCell, BIND_TRC, 4, 6)));
    police->CreateHandler(0);
    // The cells' handlers go straight into the selection list, with the higher address first. The
    // packets must follow the list, 0x46 then 0x45, and not the address order.
    ThePositionRuntime().SelectionList().Add(police->GetHandler());
    ThePositionRuntime().SelectionList().Add(fire->GetHandler());
    auto key = Key(kTypeSelfRepeat, BIND_SELECTED_CHANNEL);
    Press(*key, 1);
    ASSERT_EQ(m_tx.m_packets.size(), 2U);
    EXPECT_EQ(m_tx.m_packets[0][1], 0x46);
    EXPECT_EQ(m_tx.m_packets[1][1], 0x45);
    EXPECT_EQ(m_tx.m_packets[1][7], 1);
    EXPECT_TRUE(m_messages.m_codes.empty());
}

TEST_F(ChannelSwitchKeysTest, SelectMonitorHoldsTheMonitorOnWhilePressed) {
    auto key = Key(CSelectMonitorHndlr::kFunctionType, BIND_NOT_BOUND);
    CKeyPressHndlr* handler = key->GetHandler();
    ASSERT_NE(dynamic_cast<CSelectMonitorHndlr*>(handler), nullptr);
    // OnKey is called directly so that the view can be chosen; the handler acts only for the view
    // of its own key.
    EXPECT_EQ(handler->OnKey(key->GetKeyView(), 1, nullptr, 1), 1);
    EXPECT_EQ(handler->OnKey(key->GetKeyView(), 0, nullptr, 1), 1);
    // These packets go to address 0xFFFE, not to a single channel as with the switch keys.
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0xFF, 0xFE, 0x00, 0x34, 86, 0x00, 0x01, 0x01},
                                                  {0xFF, 0xFE, 0x00, 0x34, 86, 0x00, 0x01, 0x00}}));
    const std::vector<std::string> calls = m_notifications.Calls();
    // Other notifications may have been recorded earlier, so only the last two are compared; the
    // size check keeps the index from running below zero.
    ASSERT_GE(calls.size(), 2U);
    EXPECT_EQ(calls[calls.size() - 2], "H49:16384,1+src");
    EXPECT_EQ(calls.back(), "H49:16384,0+src");
    // Not its own view: nothing.
    CTestKeyView other;
    EXPECT_EQ(handler->OnKey(&other, 1, nullptr, 1), 0);
    EXPECT_EQ(m_tx.m_packets.size(), 2U);
}

}  // namespace

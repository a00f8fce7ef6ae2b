/*
 * Presses frequency keys against a console with one radio channel and checks what reaches the
 * channel, the transmit thread, the message list and the notifications. Each test starts with
 * SetUpChannel, since keys and cells address the card it builds, and then drives keys through the
 * press flow or hands a handler its status calls directly. Keys count frequencies from 1, while
 * the channel's stored value counts from 0. The mode tests also depend on a pending mode function
 * kept outside the keys: a control key sets it and the next key pressed ends it.
 */
#include "runtime/keys/radio/CChannelFrequencyHndlr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "model/functions/CChannelFrequency.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTestKeyView.h"

namespace {

// Cage 4 in the high digit and slot 5 in the low one, so this matches the address given to AddCard
// and to the keys. In notification strings it shows up in decimal as 69.
constexpr int kChannel = 0x45;

class CChannelFrequencyHndlrTest : public CKeyHandlerTest {
protected:
    // With local true the channel changes frequency without a packet, with false a command is
    // sent. The model fields are set before Build, because the runtime card is fetched only
    // afterwards. The fatal assertion leaves just this helper, so a test would carry on with a
    // null m_trc.
    void SetUpChannel(bool local) {
        AddCard<CPicInfo>("Console", 3, 4);
        auto* trc = AddCard<CTrcInfo>("Fire", 4, 5);
        trc->m_nMaxFrequencies = 3;
        trc->m_nLocalFreqChange = local ? 1 : 0;
        Build();
        m_trc = dynamic_cast<CRtTrcInfo*>(Card(kChannel));
        ASSERT_NE(m_trc, nullptr);
    }
    // A frequency key for setting n on the channel (or bound otherwise).
    static std::unique_ptr<CRtFunction> Key(uint16_t n, uint16_t kind = BIND_TRC, int32_t autoHide = 0) {
        auto data = std::make_unique<CChannelFrequency>();
        // 0 makes a key that steps through the frequencies, while any other value names one
        // frequency counted from 1.
        data->m_wFrequency = n;
        data->m_nAutoHide = autoHide;
        data->m_wBindingKind = kind;
        // The card address is filled in for every binding kind. A channel cell control key ignores
        // it in favour of the pressed cell, as the case of the cell without a card shows.
        data->m_card.m_wCage = 4;
        data->m_card.m_wSlot = 5;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data)));
        // The handler exists only after this call, so GetHandler must not be relied on earlier.
        key->CreateHandler(0);
        return key;
    }
    static int Press(CRtFunction& key, int event) { return RunKeyPressFlow(key, event, nullptr); }

    // A channel cell key on the card at cage/slot.
    static std::unique_ptr<CRtFunction> Cell(uint16_t cage, uint16_t slot) {
        auto cell = std::make_unique<CRtFunction>(
            std::make_unique<CTestKeyView>(Function(kTypeChannelCell, BIND_TRC, cage, slot)));
        cell->CreateHandler(0);
        return cell;
    }

    static constexpr uint16_t kTypeChannelCell = 14;
    CCapturingTxThread m_tx;
    // Points at the card found by SetUpChannel and is not owned here.
    CRtTrcInfo* m_trc = nullptr;
};

// Remembers the keys whose pop-up screen was to be hidden.
class CHidingFamilyHost : public CKeyFamilyHost {
public:
    // The host registers itself for the whole process and the destructor clears that again, so an
    // instance must live across the presses it is to observe. Copying is ruled out because a
    // destroyed copy would clear the registration of the original.
    CHidingFamilyHost() { InstallKeyFamilyHost(this); }
    ~CHidingFamilyHost() override { InstallKeyFamilyHost(nullptr); }
    CHidingFamilyHost(const CHidingFamilyHost&) = delete;
    CHidingFamilyHost& operator=(const CHidingFamilyHost&) = delete;
    void HidePopupScreen(CRtFunction* key) override { m_hidden.push_back(key); }
    std::vector<CRtFunction*> m_hidden;
};

// With three frequencies and a start at 0, the presses store 1, 2 and then 0 again. Each press is
// paired with a release so that the next one counts as a new press.
TEST_F(CChannelFrequencyHndlrTest, RotateStepsThroughTheChannelsFrequenciesAndWraps) {
    SetUpChannel(true);
    auto rotate = Key(0);
    ASSERT_NE(dynamic_cast<CChannelFrequencyHndlr*>(rotate->GetHandler()), nullptr);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        Press(*rotate, 1);
        Press(*rotate, 0);
        seen.push_back(m_trc->GetFrequency());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(m_tx.m_packets.empty());  // kept by the console itself
}

// The stored frequency becomes the commanded target straight after the press, although no report
// from the channel is simulated.
TEST_F(CChannelFrequencyHndlrTest, ACommandedChangeSends66AndKeepsTheTargetWithoutAReport) {
    SetUpChannel(false);
    auto second = Key(2);
    Press(*second, 1);
    ASSERT_FALSE(m_tx.m_packets.empty());
    const std::vector<uint8_t>& p = m_tx.m_packets[0];
    ASSERT_EQ(p.size(), 8U);
    // The address is the low 12 bits of the first two bytes, high byte first; the top four bits
    // are masked off and not checked.
    EXPECT_EQ((p[0] << 8 | p[1]) & 0x0FFF, kChannel);
    EXPECT_EQ(p[4], 0x42);
    EXPECT_EQ(p[5], 0x00);
    EXPECT_EQ(p[6], 1);
    EXPECT_EQ(p[7], 1);  // frequency 2, counted from 0
    EXPECT_EQ(m_trc->GetFrequency(), 1);
}

// Frequency 5 exceeds the channel's three, so the press returns 0, raises message 340 and leaves
// the stored value at 0.
TEST_F(CChannelFrequencyHndlrTest, AFrequencyTheChannelDoesNotHaveIsRefused) {
    SetUpChannel(true);
    auto fifth = Key(5);
    EXPECT_EQ(Press(*fifth, 1), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{340}));
    EXPECT_EQ(m_trc->GetFrequency(), 0);
}

TEST_F(CChannelFrequencyHndlrTest, ChannelCellControlChangesTheCellPressedNextWithoutKeyingIt) {
    SetUpChannel(true);
    auto control = Key(2, BIND_CHANNEL_CELL_CONTROL);
    auto cell = Cell(4, 5);
    EXPECT_EQ(RunKeyPressFlow(*control, 1, nullptr), 1);
    // The control key only arms the mode; it stays pending until another key is pressed.
    EXPECT_EQ(GetPendingModeFunction(), control.get());
    // The mode is announced with the key's frequency to the keys that follow.
    EXPECT_EQ(m_notifications.Calls().back(), "H16:32," + std::to_string(1 | 2 << 16) + "+src");

    // Dropping the arming announcement lets the exact list below cover the cell's press alone.
    m_notifications.Clear();
    EXPECT_EQ(RunKeyPressFlow(*cell, 1, nullptr), 1);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(m_trc->GetFrequency(), 1);
    EXPECT_TRUE(m_tx.m_packets.empty());  // no key packet: the cell only named the channel
    EXPECT_EQ(cell->GetKeyView()->GetState(), 0);
    // The order matters: first the control key announces its release (state 0, frequency 2), then
    // the change on channel 69 is announced as pressed and right after as released. The pressed
    // value is 1 + 131072 + 33554432 = 33685505.
    EXPECT_EQ(m_notifications.Calls(),
              (std::vector<std::string>{"H16:32," + std::to_string(2 << 16),
                                        "E16@69:2," + std::to_string(2 << 16 | 2 << 24 | 1) + "+src",
                                        "E16@69:2," + std::to_string(2 << 16) + "+src"}));
    // The mode is over: the cell's release is its own again, and unkeys
    // nothing it did not key.
    RunKeyPressFlow(*cell, 0, nullptr);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

// A failed change still uses up the mode, and the cell's press still returns 1 because the mode
// took it. Otherwise the operator's next cell would be changed unexpectedly.
TEST_F(CChannelFrequencyHndlrTest, ACellThatCannotChangeEndsTheModeWithItsReason) {
    SetUpChannel(true);
    struct Case {
        const char* name;
        uint16_t n;
        uint16_t slot;  // of the cell pressed
        bool selectedInSimulSelect;
        int message;
    };
    const std::vector<Case> cases = {
        {"frequency beyond the channel's", 5, 5, false, 340},
        {"selected channel in simultaneous select", 2, 5, true, 330},
        {"cell without a card", 2, 9, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selection and messages outlive a pass of the loop, so both are set afresh to keep one
        // case from deciding the next.
        SetSimulSelectMode(c.selectedInSimulSelect);
        SetChannelSelectState(c.selectedInSimulSelect ? 1 : 0, m_trc, 0);
        m_messages.m_codes.clear();
        auto control = Key(c.n, BIND_CHANNEL_CELL_CONTROL);
        auto cell = Cell(4, c.slot);
        RunKeyPressFlow(*control, 1, nullptr);
        EXPECT_EQ(RunKeyPressFlow(*cell, 1, nullptr), 1);
        EXPECT_EQ(GetPendingModeFunction(), nullptr);
        EXPECT_EQ(m_messages.m_codes, (std::vector<int>{c.message}));
        EXPECT_EQ(m_trc->GetFrequency(), 0);
        RunKeyPressFlow(*cell, 0, nullptr);
    }
    SetSimulSelectMode(false);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

// The result of OnOtherKey tells whether the press was consumed: 1 for a mode key of the same
// frequency, 0 for one of another frequency, which is left to act itself. The mode ends either
// way, so it is armed again in between.
TEST_F(CChannelFrequencyHndlrTest, AnotherModeKeyOfTheSameFrequencyIsTakenOtherKeysActThemselves) {
    SetUpChannel(true);
    auto control = Key(2, BIND_CHANNEL_CELL_CONTROL);
    auto same = Key(2, BIND_CHANNEL_CELL_CONTROL);
    auto other = Key(3, BIND_CHANNEL_CELL_CONTROL);
    auto* handler = control->GetHandler();
    RunKeyPressFlow(*control, 1, nullptr);
    EXPECT_EQ(handler->OnOtherKey(same.get(), 1, nullptr, 0), 1);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    RunKeyPressFlow(*control, 1, nullptr);
    EXPECT_EQ(handler->OnOtherKey(other.get(), 1, nullptr, 0), 0);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
}

TEST_F(CChannelFrequencyHndlrTest, FrequencyKeysLightWhileAKeyOfTheirFrequencyIsPressed) {
    SetUpChannel(true);
    auto second = Key(2);
    auto third = Key(3);
    auto selected = Key(2, BIND_SELECTED_CHANNEL);
    CChannelFrequencyHndlr presser;
    // Packs a status value: the state in the low bits, the key's frequency from bit 16 and a
    // further frequency from bit 24. The handlers pick out the state and compare the key's
    // frequency with their own.
    const auto report = [](int state, int n, int f) {
        return static_cast<intptr_t>(state | n << 16 | f << 24);
    };
    for (auto* key : {second.get(), third.get()}) {
        key->GetHandler()->OnStatus(16, 2, report(1, 2, 2), &presser);
    }
    EXPECT_EQ(second->GetKeyView()->GetState(), 1);
    EXPECT_EQ(third->GetKeyView()->GetState(), 0);
    // The key goes dark on state 0 for its frequency, though the top field now differs from that
    // of the press.
    second->GetHandler()->OnStatus(16, 2, report(0, 2, 1), &presser);
    EXPECT_EQ(second->GetKeyView()->GetState(), 0);
    EXPECT_EQ(second->GetHandler()->GetOnFlag(), 0);
    // Another event or the key's own announcement changes nothing.
    second->GetHandler()->OnStatus(17, 2, report(1, 2, 2), &presser);
    second->GetHandler()->OnStatus(16, 2, report(1, 2, 2), second->GetHandler());
    EXPECT_EQ(second->GetKeyView()->GetState(), 0);
    // A "selected channel" key's press reaches the other keys of that kind.
    selected->GetHandler()->OnNotify(16, BIND_SELECTED_CHANNEL, report(1, 2, 0), &presser);
    EXPECT_EQ(selected->GetKeyView()->GetState(), 1);
    // A key bound to a card does not follow this notification, even though its frequency matches.
    second->GetHandler()->OnNotify(16, BIND_SELECTED_CHANNEL, report(1, 2, 0), &presser);
    EXPECT_EQ(second->GetKeyView()->GetState(), 0);
}

// Both keys get a press and a release, yet only the one with auto-hide set is recorded, and only
// once. The plain key comes last, so frequency 2 remains, stored as 1.
TEST_F(CChannelFrequencyHndlrTest, AutoHideReleasesTheKeyAndHidesItsPopUp) {
    SetUpChannel(true);
    CHidingFamilyHost parts;
    auto hiding = Key(1, BIND_TRC, 1);
    auto plain = Key(2);
    for (auto* key : {hiding.get(), plain.get()}) {
        Press(*key, 1);
        Press(*key, 0);
    }
    EXPECT_EQ(parts.m_hidden, (std::vector<CRtFunction*>{hiding.get()}));
    EXPECT_EQ(hiding->GetKeyView()->GetState(), 0);
    EXPECT_EQ(m_trc->GetFrequency(), 1);
}

// PrepareCommand takes the frequency counted from 0 and puts it in the last byte unchanged, so 2
// arrives as 0x02. The refused call for 0x99 adds no packet, which leaves the count at one.
TEST_F(CChannelFrequencyHndlrTest, PrepareCommandBuildsTheFrequencyCommandForTheCircuit) {
    SetUpChannel(true);
    CChannelFrequencyHndlr sender;
    EXPECT_EQ(sender.PrepareCommand(0x45, 2), 1);
    sender.SendCommands();
    EXPECT_EQ(sender.PrepareCommand(0x99, 2), 0);  // no card there
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    const std::vector<uint8_t>& p = m_tx.m_packets[0];
    EXPECT_EQ((p[0] << 8 | p[1]) & 0x0FFF, kChannel);
    EXPECT_EQ((std::vector<uint8_t>(p.begin() + 4, p.end())), (std::vector<uint8_t>{0x42, 0x00, 0x01, 0x02}));
}

}  // namespace

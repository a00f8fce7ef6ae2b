/*
 * Checks how a mute key lowers a channel to its mute level and restores its volume level, and how
 * it follows mute, select and volume events from elsewhere. The fixture builds one channel at
 * volume level 12 and a mute key bound to it, so the tests can go straight to presses or handler
 * calls. Results are read from the captured packets, the channel's mute state and the key's view.
 */
#include "runtime/keys/radio/CChannelMuteHndlr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTestKeyView.h"

namespace {

constexpr uint16_t kTypeChannelMute = 17;
constexpr int kMuteChannel = 0x45;

class CChannelMuteHndlrTest : public CKeyHandlerTest {
protected:
    // The card must be built before its volume level can be set. A constructor cannot use fatal
    // assertions, so the first test checks that the handler has the expected type.
    CChannelMuteHndlrTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 4, 5)->m_fPositionMuteLevel = -6.0F;
        Build();
        SetChannelVolumeLevel(12, Card(kMuteChannel), 0);
        auto view = std::make_unique<CTestKeyView>(Function(kTypeChannelMute, BIND_TRC, 4, 5));
        // The raw pointer is taken before the view moves into the key, which then owns it; m_view
        // is valid only as long as m_key.
        m_view = view.get();
        m_key = std::make_unique<CRtFunction>(std::move(view));
        m_key->CreateHandler(0);
        m_handler = dynamic_cast<CChannelMuteHndlr*>(m_key->GetHandler());
    }

    // The key's press (1) or release (0) as the screen delivers it; 0 when refused.
    int Press(int event) { return RunKeyPressFlow(*m_key, event, nullptr); }
    // The level bytes of the last packet: sub-index << 4, card index, level, selected.
    std::vector<uint8_t> LastLevel() const {
        const std::vector<uint8_t>& p = m_tx.m_packets.back();
        return std::vector<uint8_t>(p.begin() + 7, p.end());
    }

    CCapturingTxThread m_tx;
    CTestKeyView* m_view = nullptr;
    std::unique_ptr<CRtFunction> m_key;
    CChannelMuteHndlr* m_handler = nullptr;
};

TEST_F(CChannelMuteHndlrTest, PressSendsTheMuteLevelAndReleaseTheVolumeLevel) {
    ASSERT_NE(m_handler, nullptr);
    ASSERT_EQ(Press(1), 1);
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    const std::vector<uint8_t>& packet = m_tx.m_packets[0];
    // To the own position, opcode 81 sub-type 0, 4 bytes; level 12 less 6 dB is 10.
    EXPECT_EQ((std::vector<uint8_t>{packet[0], packet[1], packet[4], packet[5], packet[6]}),
              (std::vector<uint8_t>{0x00, 0x34, 0x51, 0x00, 0x04}));
    EXPECT_EQ(LastLevel(), (std::vector<uint8_t>{0x00, 0x45, 10, 0}));
    EXPECT_EQ(IsChannelMuted(Card(kMuteChannel), 0), 1);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and ignores whatever follows it.
    EXPECT_EQ(m_notifications.Calls().back().rfind("E17@69:10,1", 0), 0U) << m_notifications.Calls().back();

    ASSERT_EQ(Press(0), 1);
    EXPECT_EQ(LastLevel(), (std::vector<uint8_t>{0x00, 0x45, 12, 0}));
    EXPECT_EQ(IsChannelMuted(Card(kMuteChannel), 0), 0);
}

// The refusal comes before any effect: the press returns 0 with message 350, nothing is sent and
// the channel stays unmuted.
TEST_F(CChannelMuteHndlrTest, ASelectedChannelIsNotMuted) {
    SetChannelSelectState(1, Card(kMuteChannel), 0);
    EXPECT_EQ(Press(1), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{350}));
    EXPECT_TRUE(m_tx.m_packets.empty());
    EXPECT_EQ(IsChannelMuted(Card(kMuteChannel), 0), 0);
}

// Status calls from another handler carry the new level and state, so this key shows 9 and pressed
// without being touched. Event 47 releases it, while event 21 does so only when its last value is
// 1.
TEST_F(CChannelMuteHndlrTest, TheKeyFollowsOtherMuteKeysAndShowsReleasedOnSelectOrVolumeUnmute) {
    CChannelMuteHndlr other;
    m_handler->OnStatus(kTypeChannelMute, 9, 1, &other);
    EXPECT_EQ(m_handler->GetMuteLevel(), 9);
    EXPECT_EQ(m_view->GetState(), 1);
    m_handler->OnStatus(47, 1, 1, &other);
    EXPECT_EQ(m_view->GetState(), 0);
    // Pressed state is restored first, otherwise the volume events below would have nothing to
    // release.
    m_handler->OnStatus(kTypeChannelMute, 9, 1, &other);
    m_handler->OnStatus(21, 50, 0, &other);  // a volume move alone changes nothing
    EXPECT_EQ(m_view->GetState(), 1);
    m_handler->OnStatus(21, 50, 1, &other);
    EXPECT_EQ(m_view->GetState(), 0);
    EXPECT_EQ(m_handler->GetOnFlag(), 0);
}

TEST_F(CChannelMuteHndlrTest, AChannelCellPressedInTheModeTogglesItsChannelsMute) {
    constexpr uint16_t kTypeChannelCell = 14;
    // This key names no card; the channel to mute comes from the cell passed to OnChannelKey.
    auto cellControl = std::make_unique<CRtFunction>(
        std::make_unique<CTestKeyView>(Function(kTypeChannelMute, BIND_CHANNEL_CELL_CONTROL)));
    cellControl->CreateHandler(0);
    auto* mute = dynamic_cast<CChannelMuteHndlr*>(cellControl->GetHandler());
    ASSERT_NE(mute, nullptr);
    CRtFunction cell(std::make_unique<CTestKeyView>(Function(kTypeChannelCell, BIND_TRC, 4, 5)));
    cell.CreateHandler(0);

    mute->OnChannelKey(&cell, 1);
    EXPECT_EQ(IsChannelMuted(Card(kMuteChannel), 0), 1);
    EXPECT_EQ(LastLevel(), (std::vector<uint8_t>{0x00, 0x45, 10, 0}));
    // The same press value is passed again, so it is the channel's current mute state that decides
    // between muting and unmuting.
    mute->OnChannelKey(&cell, 1);
    EXPECT_EQ(IsChannelMuted(Card(kMuteChannel), 0), 0);
    EXPECT_EQ(LastLevel(), (std::vector<uint8_t>{0x00, 0x45, 12, 0}));

    SetChannelSelectState(1, Card(kMuteChannel), 0);
    mute->OnChannelKey(&cell, 1);
    EXPECT_EQ(IsChannelMuted(Card(kMuteChannel), 0), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{350}));
    // Still the two packets from the toggles above: the refused mute of the selected channel sent
    // none.
    EXPECT_EQ(m_tx.m_packets.size(), 2U);
}

}  // namespace

/*
 * Drives a channel volume slider through grab (1), drag (3) and release (0) events on a clock the
 * test moves by hand. A slider position is turned into a level, and a level goes out when it
 * differs from the last one sent and the send interval allows it; a release sends what was held
 * back. Mute and selection state of the channel are read before a grab takes effect, and status
 * from other keys moves the slider without a drag.
 */
#include "runtime/keys/radio/CChannelVolumeHndlr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CTestKeyView.h"

namespace {

// Also the number in the announcements: "E21@69" is this type for channel 0x45, which is 69 in
// decimal.
constexpr uint16_t kTypeChannelVolume = 21;
constexpr int kVolumeChannel = 0x45;

class CChannelVolumeHndlrTest : public CKeyHandlerTest {
protected:
    CChannelVolumeHndlrTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        auto* trc = AddCard<CTrcInfo>("Fire", 4, 5);
        // With this range a position reads as a percentage of the top level 15, rounded to the
        // nearest: 50 gives 7.5 and so 8, 70 gives 10.5 and so 11, 80 gives 12.
        trc->m_nVolumeMin = 0;
        trc->m_nVolumeMax = 100;
        Build();
        auto view = std::make_unique<CTestKeyView>(Function(kTypeChannelVolume, BIND_TRC, 4, 5));
        m_view = view.get();
        m_key = std::make_unique<CRtFunction>(std::move(view));
        m_key->CreateHandler(0);
        m_handler = dynamic_cast<CChannelVolumeHndlr*>(m_key->GetHandler());
    }

    // A slider event at the position after ms milliseconds; 0 when refused.
    int Slide(int event, int position, uint32_t ms = 0) {
        m_clock.AdvanceTicks(ms);
        // The view is moved before the handler is asked, so a refused event still leaves the
        // slider view at the new position unless the handler puts it back.
        m_view->SetState(position, nullptr, 0);
        if (m_handler->CanPress(event) == 0) {
            return 0;
        }
        return m_handler->OnKey(m_view, event, nullptr, position);
    }
    // The levels sent, in order (each packet checked for its header).
    std::vector<int> LevelsSent() const {
        std::vector<int> levels;
        for (const std::vector<uint8_t>& p : m_tx.m_packets) {
            // The level p[9] is left out here because it is the value returned. p[0] and p[1] are
            // the own address 0x0034, p[7] and p[8] the channel 0x0045, and p[6] counts the four
            // bytes from p[7] on.
            EXPECT_EQ((std::vector<uint8_t>{p[0], p[1], p[4], p[5], p[6], p[7], p[8], p[10]}),
                      (std::vector<uint8_t>{0x00, 0x34, 0x51, 0x00, 0x04, 0x00, 0x45, 0x00}));
            levels.push_back(p[9]);
        }
        return levels;
    }

    CClockGuard m_clock{10000};
    CCapturingTxThread m_tx;
    CTestKeyView* m_view = nullptr;
    std::unique_ptr<CRtFunction> m_key;
    CChannelVolumeHndlr* m_handler = nullptr;
};

TEST_F(CChannelVolumeHndlrTest, DraggingSendsAtMostOneLevelPer100MsAndTheReleaseSendsTheLast) {
    ASSERT_NE(m_handler, nullptr);
    ASSERT_EQ(Slide(1, 50), 1);  // level 8, sent at once
    Slide(3, 60, 30);            // 9: held back
    Slide(3, 70, 90);            // 11: 120 ms after the last, sent
    Slide(3, 71, 10);            // still 11: nothing
    Slide(3, 80, 10);            // 12: held back
    EXPECT_EQ(LevelsSent(), (std::vector<int>{8, 11}));
    // Just 30 ms have passed since level 11 went out, so the release does not wait for the 100 ms
    // to be over.
    Slide(0, 80, 10);
    EXPECT_EQ(LevelsSent(), (std::vector<int>{8, 11, 12}));
    EXPECT_EQ(GetChannelVolumeLevel(Card(kVolumeChannel), 0), 12);
    const std::vector<std::string> calls = m_notifications.Calls();
    ASSERT_FALSE(calls.empty());
    // rfind with start 0 can match only at the beginning, so this is a prefix test and the rest of
    // the text is left open.
    EXPECT_EQ(calls.back().rfind("E21@69:80,0", 0), 0U) << calls.back();

    // A release with the last level already sent sends nothing more.
    Slide(1, 20, 500);
    Slide(0, 20, 500);
    EXPECT_EQ(LevelsSent(), (std::vector<int>{8, 11, 12, 3}));
}

TEST_F(CChannelVolumeHndlrTest, GrabbingAMutedChannelUnmutesItAtItsStoredLevelFirst) {
    SetChannelVolumeLevel(5, Card(kVolumeChannel), 0);
    SetChannelMuted(1, Card(kVolumeChannel), 0);
    // Two levels come from one grab: the stored 5 that goes with the unmuting, then 15 for
    // position 100.
    Slide(1, 100);
    EXPECT_EQ(LevelsSent(), (std::vector<int>{5, 15}));
    EXPECT_EQ(IsChannelMuted(Card(kVolumeChannel), 0), 0);
    // Level 5 lies at about a third of the range. Converting it back must give 5 again, or the
    // announced slider position would stand for another level.
    const int position = m_handler->PositionFromLevel(5);
    EXPECT_EQ(m_handler->LevelFromPosition(position), 5);
    bool announced = false;
    for (const std::string& call : m_notifications.Calls()) {
        announced |= call.rfind("E21@69:" + std::to_string(position) + ",1", 0) == 0;
    }
    EXPECT_TRUE(announced);
}

TEST_F(CChannelVolumeHndlrTest, ASelectedChannelKeepsItsVolumeAndOtherKeysMoveTheSlider) {
    SetChannelSelectState(1, Card(kVolumeChannel), 0);
    EXPECT_EQ(Slide(1, 50), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{360}));
    EXPECT_TRUE(m_tx.m_packets.empty());

    CChannelVolumeHndlr other;
    m_handler->OnStatus(kTypeChannelVolume, 40, 0, &other);
    EXPECT_EQ(m_view->GetState(), 40);
    // 40 percent of 15 is 6: the level follows the slider although nothing was dragged.
    EXPECT_EQ(m_handler->GetCurrentLevel(), 6);
    // Passing the handler itself as the sender must change nothing, so 70 is dropped and the view
    // stays at 40.
    m_handler->OnStatus(kTypeChannelVolume, 70, 0, m_handler);  // its own announcement
    EXPECT_EQ(m_view->GetState(), 40);
}

}  // namespace

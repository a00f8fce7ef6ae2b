/*
 * Feeds phone status messages to the handlers and checks two outputs: notifications to the keys,
 * and requests to the host, which are recorded as short strings. A message is one integer holding
 * a line or card key, a state and a third byte. Depending on it, the handlers update the line or
 * channel, tell the keys or ask the host. Notifications are drained before a step so that a
 * comparison covers that step alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/NotificationIds.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/frame/CPhoneStatusHandlers.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"

namespace {

// Keeps what the handlers ask of the program: "ringing E1", "server 293",
// "ali 37".
class CRecordingPhoneStatusHost : public CPhoneStatusHost {
public:
    void SendLineRinging(std::string_view line) override {
        m_calls.push_back("ringing " + std::string(line));
    }
    void SendLineStatusToServer(uint16_t lineKey) override {
        m_calls.push_back("server " + std::to_string(lineKey));
    }
    void SwitchAliController(uint16_t cardIndex) override {
        m_calls.push_back("ali " + std::to_string(cardIndex));
    }
    std::vector<std::string> m_calls;
};

class CPhoneStatusHandlersTest : public CPhoneLineTest {
protected:
    // kQti is 37, so the key is 256 + 37 = 293, the number seen in the expected strings.
    static constexpr uint16_t kE1 = 0x0100 | kQti;  // 293

    // The key takes the low 16 bits, the state the next eight and the third byte the top:
    // Param(293, 1, 'B') gives 0x42010125. Shifting as uint32_t keeps a third byte of 0x80 or more
    // out of an int's sign bit.
    static intptr_t Param(uint16_t key, uint8_t state, uint8_t third = 0) {
        return static_cast<intptr_t>(static_cast<uint32_t>(third) << 24 | static_cast<uint32_t>(state) << 16 |
                                     key);
    }

    CRecordingPhoneStatusHost m_parts;
    CPhoneStatusHandlers m_handlers{m_parts, ThePositionRuntime().Part<CPhoneLineManager>()};
};

TEST_F(CPhoneStatusHandlersTest, RingDialingAndFlashTellThePhoneKeys) {
    struct Case {
        const char* name;
        uint32_t id;
        uint16_t key;
        uint8_t state;
        std::vector<std::string> notified;
    };
    const std::vector<Case> cases = {
        {"dialing", NotifyId::PhoneDialingStatus, kE1, 1, {"H103:8,293"}},
        {"dialing ended", NotifyId::PhoneDialingStatus, kE1, 0, {"H103:9,293"}},
        {"dialing, unknown state", NotifyId::PhoneDialingStatus, kE1, 2, {}},
        {"flash", NotifyId::PhoneFlashStatus, kE1, 0, {"H107:1,293", "H78:1,293"}},
        {"flash, other state", NotifyId::PhoneFlashStatus, kE1, 1, {}},
        {"ring stopped", NotifyId::PhoneRingStatus, kE1, 0, {"H12:0,176", "H103:7,293"}},
        {"ring, unknown state", NotifyId::PhoneRingStatus, kE1, 3, {}},
        {"no such line", NotifyId::PhoneDialingStatus, 0x0500 | kQti, 1, {}},
    };
    // None of these cases reaches the host: even a stopped ring is not reported to the server,
    // unlike a starting one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeNotifications();
        m_handlers.OnPhoneStatus(c.id, Param(c.key, c.state));
        EXPECT_EQ(TakeNotifications(), c.notified);
        EXPECT_TRUE(m_parts.m_calls.empty());
    }
}

TEST_F(CPhoneStatusHandlersTest, ARingIsAnnouncedOnceAndGoesToTheServer) {
    TakeNotifications();
    m_handlers.OnPhoneStatus(NotifyId::PhoneRingStatus, Param(kE1, 1));
    EXPECT_EQ(m_parts.m_calls, (std::vector<std::string>{"ringing E1", "server 293"}));
    EXPECT_EQ(Line("E1")->IsRinging(), 1);
    const std::vector<std::string> notified = TakeNotifications();
    ASSERT_GE(notified.size(), 2U);
    // The screens refresh before the phone cells hear of the ring.
    const auto refresh = std::find(notified.begin(), notified.end(), "H12:0,176");
    EXPECT_NE(refresh, notified.end());
    // The ring event must be last; the refresh is a different entry in the same list, so it was
    // sent earlier.
    EXPECT_EQ(notified.back(), "H103:6,293");

    // The second ring of the same call is not announced again.
    m_parts.m_calls.clear();
    m_handlers.OnPhoneStatus(NotifyId::PhoneRingStatus, Param(kE1, 1));
    EXPECT_EQ(m_parts.m_calls, (std::vector<std::string>{"server 293"}));
}

TEST_F(CPhoneStatusHandlersTest, ConferenceModeOfALineAndOfAChannel) {
    TakeNotifications();
    m_handlers.OnSetPhoneConferenceMode(Param(kE1, 1, 'B'));
    uint8_t conferenced = 0;
    Line("E1")->GetConferenced(conferenced);
    EXPECT_EQ(conferenced, 'B');
    EXPECT_EQ(TakeNotifications(), std::vector<std::string>{"H103:12,293"});

    const auto own =
        static_cast<uint8_t>(ThePositionRuntime().Part<CPhoneLineManager>().Lines().GetPositionLetter());
    // A letter that is surely not this position's: 'A' gives 'B', while 'Z' gives 'Y' to stay
    // within the alphabet.
    const auto other = static_cast<uint8_t>(own == 'Z' ? 'Y' : own + 1);
    auto* trc = dynamic_cast<CRtTrcInfo*>(Card(kTrc));
    ASSERT_NE(trc, nullptr);
    struct Step {
        uint8_t on;
        uint8_t letter;
        uint8_t group;
        const char* event;
    };
    // The channel's event says whether this position's conference is
    // concerned (182) or another's (183).
    const std::vector<Step> steps = {
        {1, other, other, "E14@7:183,0"},
        {0, 0, 0, "E14@7:183,0"},
        {1, own, own, "E14@7:182,0"},
        {0, 0, 0, "E14@7:182,0"},
    };
    // The order of the steps matters. Switching off carries letter 0, so the event has to follow
    // from the group the channel was in: 183 after the other position's letter, 182 after this
    // one's.
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, static_cast<char>(step.letter)));
        m_handlers.OnSetPhoneConferenceMode(Param(kTrc, step.on, step.letter));
        EXPECT_EQ(trc->GetPatchGroup(), step.group);
        EXPECT_EQ(TakeNotifications(), std::vector<std::string>{step.event});
    }
    const auto& channels =
        ThePositionRuntime().Part<CPhoneLineManager>().Conference().GetConferenceChannels();
    // Checked after the final off step: the channel stays listed although its group is back to 0.
    EXPECT_NE(std::find(channels.begin(), channels.end(), trc), channels.end());
}

TEST_F(CPhoneStatusHandlersTest, AFailedLineCardMarksItsFourLines) {
    TakeNotifications();
    // One card key stands for four line keys, 256 apart: 38, 38 + 256 = 294, then 550 and 806.
    m_handlers.OnQplFailure(kQpl);
    EXPECT_EQ(TakeNotifications(),
              (std::vector<std::string>{"H103:10,38", "H103:10,294", "H103:10,550", "H103:10,806"}));
    EXPECT_EQ(m_parts.m_calls,
              (std::vector<std::string>{"server 38", "server 294", "server 550", "server 806"}));
}

TEST_F(CPhoneStatusHandlersTest, TddModeReachesTheTddKeysOnlyForALineOnLineHere) {
    CPhoneLine* line = Line("E1");
    TakeNotifications();
    line->SetTddMode(0, 2);  // the card's last mode setting: VCO
    // The line is idle here: its TDD state must still be updated, but no key is told.
    m_handlers.OnTddModeDetected(Param(kE1, 2));
    EXPECT_EQ(line->IsTddDetected(), 1);
    EXPECT_EQ(line->GetTddMode(), 2);
    EXPECT_EQ(line->GetTddCarryOver(), 2);
    m_handlers.OnTddModeSet(Param(kE1, 0));
    EXPECT_TRUE(TakeNotifications().empty());

    // With the line on line here, both messages reach the keys, in different pairs: detection goes
    // to H144 and H145, a mode setting to H143 and H142.
    PutOnLine(line);
    m_handlers.OnTddModeDetected(Param(kE1, 0));
    EXPECT_EQ(line->IsTddDetected(), 0);
    EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{"H144:26,293", "H145:26,293"}));
    m_handlers.OnTddModeSet(Param(kE1, 0));
    EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{"H143:26,293", "H142:26,293"}));

    PutOnLine(line, 0x0035);
    m_handlers.OnTddModeSet(Param(kE1, 0));
    EXPECT_TRUE(TakeNotifications().empty());
}

}  // namespace

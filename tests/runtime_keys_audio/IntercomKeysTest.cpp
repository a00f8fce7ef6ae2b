/*
 * Tests the keys that talk from the own position to another one. A press is checked against the
 * position's state, the card aimed at and any running transmit, and then starts a talk that lasts
 * until the release; the last call key does the same towards whoever called last. The tests
 * compare packets, notifications, operator messages and the calls to the telephone lines. Each
 * test starts with the position running, since a press during start-up is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/functions/CPosLastCall.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/audio/CIntercomHost.h"
#include "runtime/keys/audio/CPosLastCallHndlr.h"
#include "runtime/keys/audio/CPositionIntercomHndlr.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"
#include "tests/runtime_keys_audio/CAudioKeyTest.h"

namespace {

constexpr uint16_t kTypePositionIntercom = 42;
constexpr uint16_t kTypePosLastCall = 112;

// Stands in for the screens by installing itself for its lifetime. It cannot be copied, because
// the installed pointer refers to this very object and the destructor takes it out again.
class CScreenHost : public CIntercomHost {
public:
    CScreenHost() { InstallIntercomHost(this); }
    ~CScreenHost() override { InstallIntercomHost(nullptr); }
    CScreenHost(const CScreenHost&) = delete;
    CScreenHost& operator=(const CScreenHost&) = delete;
    void ShowScreen(const std::string& name) override { m_shown.push_back(name); }
    bool IsScreenOnTop(std::string_view name) const override { return name == m_onTop; }
    std::vector<std::string> m_shown;
    std::string m_onTop;
};

// A key view that keeps its status lines.
class CStatusLineView : public CTestKeyView {
public:
    using CTestKeyView::CTestKeyView;
    int SetStatusLine(int n, std::string_view text, uint32_t textColour, uint32_t backColour) override {
        // Number, text and the two colours are joined into one string, with the colours in
        // decimal: 16777215 is 0xFFFFFF and 8388608 is 0x800000.
        m_lines.push_back(std::to_string(n) + ":" + std::string(text) + ":" + std::to_string(textColour) +
                          "/" + std::to_string(backColour));
        return 0;
    }
    std::vector<std::string> m_lines;
};

// The own position "Console" (0x34, audio slot 1 = 0x41), "North" (0x22)
// and the TRC "Fire" (0x45); the position runs.
class IntercomKeysTest : public CAudioKeyTest {
protected:
    IntercomKeysTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CPicInfo>("North", 2, 2);
        AddCard<CTrcInfo>("Fire", 4, 5);
        Build();
        Card(0x34)->SetAudioSlots(0x40, 0x41, 0, 0);
        ThePositionState().SetState(PS_RUNNING);
    }
    // The kind can be changed so that a test can aim the key at a card that is not a position.
    CTestKey IntercomKey(uint16_t cage, uint16_t slot, uint16_t kind = BIND_PIC) {
        return MakeKey(
            kTypePositionIntercom,
            [&](CData& d) {
                d.m_wBindingKind = kind;
                d.m_card.m_wCage = cage;
                d.m_card.m_wSlot = slot;
            },
            2);
    }
    // A channel held by a keyless transmit, or released (an unkeyed channel
    // keeps its released flag, which is no transmit).
    void SetTransmitting(int on) {
        auto* fire = dynamic_cast<CRtTrcInfo*>(Card(0x45));
        CTrcTransmitState state = fire->GetTransmitState();
        // The handler pointer is what marks a transmit. With it null the channel counts as free,
        // even though m_nTransmitting is then 1.
        state.m_pHandler = on != 0 ? &m_transmit : nullptr;
        state.m_nTransmitting = on != 0 ? 0 : 1;
        fire->SetTransmitState(state);
    }
    CTransmitHndlr m_transmit;
    CScreenHost m_host;
    // The telephone lines, told of each talk as of a transmit key.
    CRecordingKeyFamilyHost m_lines;
};

TEST_F(IntercomKeysTest, TalkingToAPositionKeysItWhileHeld) {
    CTestKey key = IntercomKey(2, 2);
    ASSERT_NE(key.Handler<CPositionIntercomHndlr>(), nullptr);
    ASSERT_EQ(key.Event(1), 1);
    EXPECT_EQ(PosIntercomTalking(), 1);
    ASSERT_EQ(key.Event(0), 1);
    EXPECT_EQ(PosIntercomTalking(), 0);
    // The packets go to 0x22 from 0x34 and carry one byte, the own audio slot 0x41. The sixth byte
    // tells the start, 0x08, from the end, 0x00.
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x00, 0x22, 0x00, 0x34, 0x07, 0x08, 0x01, 0x41},
                                                 {0x00, 0x22, 0x00, 0x34, 0x07, 0x00, 0x01, 0x41}}));
    // Each step first tells of the key event and then sends notification 68, with code 3 at the
    // start of the talk and 4 at its end.
    EXPECT_EQ(m_notifications.Calls(),
              (std::vector<std::string>{"E42@34:0,1+src", "H68:3,0", "E42@34:0,0+src", "H68:4,0"}));
    EXPECT_EQ(m_lines.m_calls, (std::vector<std::string>{"T1", "T0"}));
}

TEST_F(IntercomKeysTest, IntercomIsRefusedWhereItCannotTalk) {
    struct Case {
        const char* what;
        uint16_t kind, cage, slot;
        int state;
        int transmitting;
        int message;
    };
    // The first two cases aim at the same address, 0x45, which holds the TRC: bound as a channel
    // the key gives 505, and bound as a position it gives 2 because no PIC is there.
    const Case cases[] = {
        {"a channel card", BIND_TRC, 4, 5, PS_RUNNING, 0, 505},
        {"no card there", BIND_PIC, 4, 5, PS_RUNNING, 0, 2},
        {"starting up", BIND_PIC, 2, 2, PS_SYSTEM_START_UP, 0, 1},
        {"own position", BIND_PIC, 3, 4, PS_RUNNING, 0, 500},
        {"transmitting", BIND_PIC, 2, 2, PS_RUNNING, 1, 506},
    };
    for (const Case& c : cases) {
        ThePositionState().SetState(c.state);
        SetTransmitting(c.transmitting);
        CTestKey key = IntercomKey(c.cage, c.slot, c.kind);
        // Emptied for each case, so the comparison sees the message of this press alone.
        m_messages.m_codes.clear();
        EXPECT_EQ(key.Event(1), 0) << c.what;
        EXPECT_EQ(key.Event(0), 0) << c.what;  // a release shows nothing
        EXPECT_EQ(m_messages.m_codes, (std::vector<int>{c.message})) << c.what;
    }
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(PosIntercomTalking(), 0);
}

TEST_F(IntercomKeysTest, AChannelUnkeyedEarlierDoesNotHoldTheIntercomBack) {
    ThePositionState().SetState(PS_RUNNING);
    // Leaves the channel with its released flag set and no handler, the state in which an earlier
    // transmit ends.
    SetTransmitting(0);
    CTestKey key = IntercomKey(2, 2);
    EXPECT_EQ(key.Event(1), 1);
    EXPECT_EQ(key.Event(0), 1);
    EXPECT_TRUE(m_messages.m_codes.empty());
}

TEST_F(IntercomKeysTest, LastCallTalksBackToTheLastCallerAndPopsItsScreenUp) {
    auto data = CreateFunctionObject(kTypePosLastCall);
    dynamic_cast<CPosLastCall&>(*data).m_nPopUpOnNewCall = 1;
    auto view = std::make_unique<CStatusLineView>(std::move(data), 2);
    CStatusLineView* shown = view.get();
    shown->m_strScreenTitle = "Intercom";
    // The key takes over the view, and shown stays valid for as long as the key lives.
    CTestKey key{shown, std::make_unique<CRtFunction>(std::move(view))};
    key.function->CreateHandler(0);
    auto* handler = key.Handler<CPosLastCallHndlr>();
    ASSERT_NE(handler, nullptr);

    // Nobody has called yet, so there is no one to talk back to and the press gives message 1202.
    EXPECT_EQ(key.Event(1), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1202}));

    handler->OnNotify(kTypePosLastCall, 0, 0x45, nullptr);  // not a position
    EXPECT_EQ(handler->GetLastCaller(), CPosLastCallHndlr::kNoCaller);
    handler->OnNotify(kTypePosLastCall, 0, 0x10022, nullptr);
    EXPECT_EQ(handler->GetLastCaller(), 0x22);
    EXPECT_EQ(shown->m_lines, (std::vector<std::string>{"1:North:16777215/8388608"}));
    // The screen is asked for by its title in capitals, Intercom becoming INTERCOM.
    EXPECT_EQ(m_host.m_shown, (std::vector<std::string>{"INTERCOM"}));
    m_host.m_onTop = "INTERCOM";
    // The same call with the screen already on top; it must not be shown a second time.
    handler->OnNotify(kTypePosLastCall, 0, 0x22, nullptr);
    EXPECT_EQ(m_host.m_shown.size(), 1U);

    // A known caller does not lift the transmit rule: the press is refused with 506, and the talk
    // starts once the channel is free.
    SetTransmitting(1);
    EXPECT_EQ(key.Event(1), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{1202, 506}));
    SetTransmitting(0);
    ASSERT_EQ(key.Event(1), 1);
    EXPECT_EQ(PosIntercomTalking(), 1);
    key.Event(0);
    EXPECT_EQ(PosIntercomTalking(), 0);
    // One start and one end in all, so the two refused presses sent nothing.
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x00, 0x22, 0x00, 0x34, 0x07, 0x08, 0x01, 0x41},
                                                 {0x00, 0x22, 0x00, 0x34, 0x07, 0x00, 0x01, 0x41}}));
    EXPECT_EQ(m_lines.m_calls, (std::vector<std::string>{"T1", "T0"}));
}

}  // namespace

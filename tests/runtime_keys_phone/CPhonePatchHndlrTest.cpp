/*
 * Presses the phone patch, Telephone On Line and Log Out keys through the flow a key view uses and
 * checks what follows: return values, message codes, captured packets, notifications and the
 * channel's transmit state. An accepted patch press also switches on the keyless handler reached
 * through the position runtime, and the tests then key and unkey the channel through that shared
 * instance. The patch fixture resets the instance and the position flags before and after a test,
 * so that no test starts with another's patch on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/CCardArray.h"
#include "model/NotificationIds.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CMessageBox.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CLogOutHndlr.h"
#include "runtime/keys/phone/CPhoneKeysPatchHost.h"
#include "runtime/keys/phone/CPhoneLineKeyHost.h"
#include "runtime/keys/phone/CPhonePatchHndlr.h"
#include "runtime/keys/phone/CTelephoneOnlineHndlr.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kTypeSelect = 47;
// An address is the card's two AddCard numbers as hex digits: Fire is added with 1 and 2 and found
// at 0x12, Police with 1 and 3 at 0x13.
constexpr uint16_t kFire = 0x12;
constexpr uint16_t kPolice = 0x13;
constexpr uint8_t kSlot0 = 0x21;

// The patch on and off at the local CIC (77/0) for Fire.
const Bytes kPatchOn = {0xFF, 0xFE, 0x00, 0x34, 0x4D, 0x00, 0x03, 0x01, 0x00, 0x12};
// Differs from kPatchOn in the eighth byte alone. The seventh byte counts what follows it: 3 here,
// for the switch byte and the address 00 12, and 7 in kPatchKey.
const Bytes kPatchOff = {0xFF, 0xFE, 0x00, 0x34, 0x4D, 0x00, 0x03, 0x00, 0x00, 0x12};
// Fire keyed and unkeyed for the patch: byte 1 before the position's slot 0.
const Bytes kPatchKey = {0x00, 0x12, 0x00, 0x34, 0x01, 0x08, 0x07,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x01, kSlot0};
const Bytes kPatchUnkey = {0x00, 0x12, 0x00, 0x34, 0x00, 0x00, 0x03, 0x00, 0x01, kSlot0};

// Telephone lines on line, as the line controller would answer.
class CLinesOnline : public CKeyFamilyHost {
public:
    // The host is installed as a pointer to this object, so the destructor has to withdraw it. A
    // test holds one as a local, and the lines count as on line until its scope ends.
    CLinesOnline() { InstallKeyFamilyHost(this); }
    ~CLinesOnline() override { InstallKeyFamilyHost(nullptr); }
    CLinesOnline(const CLinesOnline&) = delete;
    CLinesOnline& operator=(const CLinesOnline&) = delete;
    bool HasLinesOnline() override { return true; }
};

// A key's handler over its own function data, registered as the program
// does after creating it (no key view).
template <class H>
struct CKey {
    explicit CKey(std::unique_ptr<CData> function) : data(std::move(function)) {
        // The data is attached first, so that it is in place when the handler is registered and
        // initialised.
        handler.m_pFunctionData = data.get();
        handler.RegisterHandler();
        handler.InitHandler();
    }
    // Declared before the handler and so destroyed after it, because the handler points at this
    // data.
    std::unique_ptr<CData> data;
    H handler;
};

// A press (1) or release (0) as the key view hands it on: refused events do
// not reach OnKey.
int Key(CKeyPressHndlr& handler, int event) {
    // The tests expect 1 for an accepted event and 0 for a refused one; asserting 1 after a press
    // makes sure a patch is on before a test goes further.
    return RunKeyPressFlow(handler, event, nullptr);
}

// A position with two channels, a receiver and its own console card, off hook and with no patch:
// here a press succeeds once a channel is selected.
class CPhonePatchTest : public CKeyHandlerTest {
public:
    CPhonePatchTest() {
        // Ticks come from m_now, so a test moves time by adding to it. The lambda holds this,
        // which is why the destructor takes the source away again.
        SetTickSource([this] { return m_now; });
        CPhonePatchHndlr::Keyless(ThePositionRuntime()).ResetPatch();
        AddCard<CTrcInfo>("Fire", 1, 2);
        AddCard<CTrcInfo>("Police", 1, 3);
        AddCard<CTriInfo>("Rx", 1, 4);
        AddCard<CPicInfo>("Console", 3, 4);
        Build();
        Card(kOwnAddress)->SetAudioSlots(kSlot0, 5, 0, 0);
        ThePositionState().m_nOffHook = 1;
        ThePositionState().m_nPhonePatchActive = 0;
        ThePositionState().m_nPhonePatchVox = 0;
    }
    ~CPhonePatchTest() override {
        // The selection list has to let go of the select handlers while they still exist:
        // m_selected is destroyed after this body, and the list would be left with pointers to
        // dead handlers.
        m_keys.clear();
        for (auto& selected : m_selected) {
            ThePositionRuntime().SelectionList().Remove(&selected->handler);
        }
        SetSimulSelectMode(false);
        CPhonePatchHndlr::Keyless(ThePositionRuntime()).ResetPatch();
        ThePositionState().m_nOffHook = 0;
        ThePositionState().m_nPhonePatchActive = 0;
        ThePositionState().m_nPhonePatchVox = 0;
        SetTickSource(nullptr);
    }

    CRtTrcInfo& Trc(uint16_t index) { return *dynamic_cast<CRtTrcInfo*>(Card(index)); }
    // Returns a copy, so a test fetches the state again after a step, and a changed copy has to go
    // back through SetTransmitState().
    CTrcTransmitState State(uint16_t index) { return Trc(index).GetTransmitState(); }

    // A select key on the card at the slot, selected at this position.
    void Select(uint16_t kind, uint16_t slot, uint16_t subIndex = 0) {
        auto& bound = m_selected.emplace_back(
            std::make_unique<CKey<CKeyPressHndlr>>(Function(kTypeSelect, kind, 1, slot, subIndex)));
        ThePositionRuntime().SelectionList().Add(&bound->handler);
    }
    // The key lives on the heap, so the returned reference stays good when a further key is added,
    // as the test with two keys needs.
    CPhonePatchHndlr& PatchKey() {
        auto& key = m_keys.emplace_back(std::make_unique<CKey<CPhonePatchHndlr>>(
            Function(CPhonePatchHndlr::kFunctionType, BIND_SELECTED_CHANNEL)));
        return key->handler;
    }
    // Takes the packets out, so a comparison sees just what was sent since the previous call. A
    // bare Sent() drops the packets of a setup step.
    std::vector<Bytes> Sent() {
        std::vector<Bytes> sent = std::move(m_tx.m_packets);
        m_tx.m_packets.clear();
        return sent;
    }

    uint32_t m_now = 50000;
    CCapturingTxThread m_tx;
    CPhoneKeysPatchHost m_patchParts;
    std::vector<std::unique_ptr<CKey<CKeyPressHndlr>>> m_selected;
    std::vector<std::unique_ptr<CKey<CPhonePatchHndlr>>> m_keys;
};

TEST_F(CPhonePatchTest, APressIsRefusedWithTheReasonAndLatchesNothing) {
    struct Case {
        const char* name;
        std::function<void(CPhonePatchTest&)> arrange;
        int message;
    };
    const std::vector<Case> cases = {
        {"telephone on hook",
         [](CPhonePatchTest& t) {
             ThePositionState().m_nOffHook = 0;
             t.Select(BIND_TRC, 2);
         },
         562},
        {"simultaneous select on",
         [](CPhonePatchTest& t) {
             SetSimulSelectMode(true);
             t.Select(BIND_TRC, 2);
         },
         566},
        {"nothing selected", [](CPhonePatchTest&) {}, 560},
        {"a receiver selected", [](CPhonePatchTest& t) { t.Select(BIND_TRI, 4, 1); }, 564},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        CPhonePatchHndlr& key = PatchKey();
        m_messages.m_codes.clear();
        EXPECT_EQ(Key(key, 1), 0);
        EXPECT_EQ(m_messages.m_codes, std::vector<int>{c.message});
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(key.GetOnFlag(), 0);
        EXPECT_EQ(CPhonePatchHndlr::Keyless(ThePositionRuntime()).GetOnFlag(), 0);
        // Undoes the arranged state, on which the "nothing selected" case depends. m_selected
        // keeps its entries, so Remove() is called again for handlers already taken off, in later
        // rounds and in the destructor.
        for (auto& selected : m_selected) {
            ThePositionRuntime().SelectionList().Remove(&selected->handler);
        }
        SetSimulSelectMode(false);
        ThePositionState().m_nOffHook = 1;
    }
}

TEST_F(CPhonePatchTest, LinesOnLineRefuseThePatch) {
    CLinesOnline lines;
    Select(BIND_TRC, 2);
    CPhonePatchHndlr& key = PatchKey();
    EXPECT_EQ(Key(key, 1), 0);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{573});
    EXPECT_TRUE(Sent().empty());
}

// Follows the channel through one exchange: SendPatchSetup() keys it, giving state 2 with a patch
// handler as owner, and SendPatchTransmit() unkeys it, giving state 1 with no owner.
TEST_F(CPhonePatchTest, PartySpeakingKeysAndStoppingUnkeysTheChannel) {
    Select(BIND_TRC, 2);
    CPhonePatchHndlr& key = PatchKey();
    ASSERT_EQ(Key(key, 1), 1);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{0});
    EXPECT_EQ(Sent(), std::vector<Bytes>{kPatchOn});
    // The global instance now holds the patch for the main frame.
    EXPECT_EQ(CPhonePatchHndlr::Keyless(ThePositionRuntime()).GetOnFlag(), 1);
    EXPECT_EQ(ThePositionRuntime().Service<CPhonePatchHost>().Installed()->GetPhonePatchTrc(), Card(kFire));
    // The other Phone Patch keys and the channel's keys are told.
    EXPECT_EQ(m_notifications.Calls(), (std::vector<std::string>{"H40:40,1+src", "E40@18:1,0+src"}));

    CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchSetup(Card(kFire));
    EXPECT_EQ(Sent(), std::vector<Bytes>{kPatchKey});
    CTrcTransmitState state = State(kFire);
    EXPECT_EQ(state.m_nState, 2);
    EXPECT_EQ(state.m_nTransmitting, 0);
    EXPECT_TRUE(IsPhonePatchHandler(state.m_pHandler));
    EXPECT_EQ(ThePositionState().m_nPhonePatchActive.load(), 1);
    // Keyed already: a second setup sends nothing.
    CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchSetup(Card(kFire));
    EXPECT_TRUE(Sent().empty());

    // Moves the clock from 50000 to 50700, so the time check below shows that unkeying stamps the
    // channel anew.
    m_now += 700;
    EXPECT_EQ(CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchTransmit(Card(kFire)), 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{kPatchUnkey});
    state = State(kFire);
    EXPECT_EQ(state.m_nState, 1);
    EXPECT_EQ(state.m_pHandler, nullptr);
    EXPECT_EQ(state.m_nTransmitting, 1);
    EXPECT_EQ(state.m_dwTime, m_now);
    EXPECT_EQ(ThePositionState().m_nPhonePatchActive.load(), 0);
}

TEST_F(CPhonePatchTest, ReleasedWhileThePartySpeaksUnkeysBeforeThePatchGoesOff) {
    Select(BIND_TRC, 2);
    CPhonePatchHndlr& key = PatchKey();
    ASSERT_EQ(Key(key, 1), 1);
    CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchSetup(Card(kFire));
    Sent();
    // One release has to end two things. The vectors compare in order, so the test fails if
    // kPatchOff goes out before the channel is unkeyed.
    ASSERT_EQ(Key(key, 0), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kPatchUnkey, kPatchOff}));
    EXPECT_EQ(State(kFire).m_pHandler, nullptr);
    EXPECT_EQ(CPhonePatchHndlr::Keyless(ThePositionRuntime()).GetOnFlag(), 0);
    EXPECT_EQ(ThePositionRuntime().Service<CPhonePatchHost>().Installed()->GetPhonePatchTrc(), nullptr);
}

TEST_F(CPhonePatchTest, VoxOfAnotherChannelOrAChannelAnotherKeyOwnsIsIgnored) {
    Select(BIND_TRC, 2);
    CPhonePatchHndlr& key = PatchKey();
    ASSERT_EQ(Key(key, 1), 1);
    Sent();
    // The patch is on for Fire, so a setup for Police must neither send a packet nor move that
    // channel out of state 0.
    CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchSetup(Card(kPolice));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(State(kPolice).m_nState, 0);

    // Plays another key that owns the channel. Neither patch call may take it over, and
    // SendPatchTransmit() returns 0 because the patch did not key it.
    CTransmitHndlr transmit;
    CTrcTransmitState owned = State(kFire);
    owned.m_nState = 4;
    owned.m_pHandler = &transmit;
    Trc(kFire).SetTransmitState(owned);
    CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchSetup(Card(kFire));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(State(kFire).m_pHandler, &transmit);
    EXPECT_EQ(CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchTransmit(Card(kFire)), 0);
    EXPECT_TRUE(Sent().empty());
    // The channel still points at the local handler; clearing the state keeps that pointer from
    // outliving the test body and being met by the fixture's ResetPatch().
    Trc(kFire).SetTransmitState(CTrcTransmitState{});
}

TEST_F(CPhonePatchTest, ALineTakenOnLineTurnsThePatchOff) {
    Select(BIND_TRC, 2);
    CPhonePatchHndlr& key = PatchKey();
    ASSERT_EQ(Key(key, 1), 1);
    Sent();
    // The channel was not keyed by the patch here, so a lone kPatchOff is expected, with no
    // kPatchUnkey before it.
    EXPECT_EQ(key.OnNotify(CPhonePatchHndlr::kFunctionType, CPhonePatchHndlr::kEventLineOnline, 0,
                           &ThePositionRuntime().Part<CPhoneLineManager>()),
              1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{kPatchOff});
    EXPECT_EQ(key.GetOnFlag(), 0);
    EXPECT_EQ(CPhonePatchHndlr::Keyless(ThePositionRuntime()).GetOnFlag(), 0);
}

TEST_F(CPhonePatchTest, ASecondKeyFollowsTheFirstsStateAndChannel) {
    Select(BIND_TRC, 2);
    CPhonePatchHndlr& first = PatchKey();
    CPhonePatchHndlr& second = PatchKey();
    ASSERT_EQ(Key(first, 1), 1);
    // The test hands the event to the second key itself: 1 means on, and the first key is the
    // source whose card and circuit address the second must end up with.
    EXPECT_EQ(second.OnNotify(CPhonePatchHndlr::kFunctionType, CPhonePatchHndlr::kEventPatchKey, 1, &first),
              1);
    EXPECT_EQ(second.GetOnFlag(), 1);
    EXPECT_EQ(second.GetCurrentCard(), Card(kFire));
    EXPECT_EQ(second.GetCircuitAddress(), first.GetCircuitAddress());
    Sent();
    // The second one switches it off for both.
    ASSERT_EQ(Key(second, 0), 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{kPatchOff});
    EXPECT_EQ(CPhonePatchHndlr::Keyless(ThePositionRuntime()).GetOnFlag(), 0);
}

TEST_F(CPhonePatchTest, TheChannelOperationsReleaseThePatchThroughTheGlobalInstance) {
    Select(BIND_TRC, 2);
    CPhonePatchHndlr& key = PatchKey();
    ASSERT_EQ(Key(key, 1), 1);
    CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchSetup(Card(kFire));
    Sent();
    ASSERT_TRUE(ThePositionRuntime().Service<CPhonePatchHost>().Installed()->IsPhonePatchOn());
    // No key takes part in this release, so the call itself must unkey the channel before the
    // patch goes off.
    ThePositionRuntime().Service<CPhonePatchHost>().Installed()->ReleasePhonePatch();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kPatchUnkey, kPatchOff}));
    EXPECT_FALSE(ThePositionRuntime().Service<CPhonePatchHost>().Installed()->IsPhonePatchOn());
}

TEST_F(CPhonePatchTest, TheTelephoneGoingOnHookTurnsThePatchOff) {
    Select(BIND_TRC, 2);
    CPhonePatchHndlr& key = PatchKey();
    ASSERT_EQ(Key(key, 1), 1);
    CPhonePatchHndlr::Keyless(ThePositionRuntime()).SendPatchSetup(Card(kFire));
    Sent();
    m_notifications.Clear();
    CUdpControlService service(CUdpControlSocket::Ports{0, 0});
    // m_nOffHook stays 1 throughout, so it is this call and not the flag that turns the patch off.
    service.PhonePatchOnHook();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kPatchUnkey, kPatchOff}));
    EXPECT_EQ(CPhonePatchHndlr::Keyless(ThePositionRuntime()).GetOnFlag(), 0);
    // The Phone Patch keys follow the keyless handler.
    EXPECT_EQ(m_notifications.Calls(), (std::vector<std::string>{"H40:40,0+src", "E40@18:0,0+src"}));
    EXPECT_EQ(key.OnNotify(CPhonePatchHndlr::kFunctionType, CPhonePatchHndlr::kEventPatchKey, 0,
                           &CPhonePatchHndlr::Keyless(ThePositionRuntime())),
              1);
    EXPECT_EQ(key.GetOnFlag(), 0);
    // Already off: nothing more is sent.
    service.PhonePatchOnHook();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CPhonePatchTest, TheLineControllersPartsAnswerForThePatchAndTelephoneOnLine) {
    CPhoneLineKeyHost parts(ThePositionRuntime().Part<CPhoneLineManager>());
    Select(BIND_TRC, 2);
    CPhonePatchHndlr& key = PatchKey();
    ASSERT_EQ(Key(key, 1), 1);
    Sent();
    parts.SendPatchSetup(Card(kFire));
    EXPECT_EQ(Sent(), std::vector<Bytes>{kPatchKey});
    EXPECT_TRUE(parts.IsPhonePatchHndlr(State(kFire).m_pHandler));
    EXPECT_EQ(parts.SendPatchTransmit(Card(kFire)), 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{kPatchUnkey});

    // The mode is kept outside the fixture, so the test sets it to 0 here and again at its end.
    SetTelephoneOnlineMode(0);
    parts.PressTelephoneOnline();
    EXPECT_TRUE(parts.IsTelephoneOnlineMode());
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFF, 0xFE, 0x00, 0x34, 0x55, 0x00, 0x01, 0x01}}));
    CTelephoneOnlineHndlr online;
    EXPECT_TRUE(parts.IsTelephoneOnlineHndlr(&online));
    EXPECT_FALSE(parts.IsTelephoneOnlineHndlr(&key));
    SetTelephoneOnlineMode(0);
}

TEST_F(CPhonePatchTest, TelephoneOnLineSwitchesTheModeAndGoesOffWhenTheLinesAreReleased) {
    SetTelephoneOnlineMode(0);
    CKey<CTelephoneOnlineHndlr> key(Function(CTelephoneOnlineHndlr::kFunctionType, BIND_NOT_BOUND));
    ASSERT_EQ(Key(key.handler, 1), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFF, 0xFE, 0x00, 0x34, 0x55, 0x00, 0x01, 0x01}}));
    EXPECT_EQ(TelephoneOnlineMode(), 1);
    // The result tells whether the mode changed: 1 here, with a packet ending in 0, and 0 for the
    // repeat below, which sends nothing.
    EXPECT_EQ(key.handler.OnNotify(CTelephoneOnlineHndlr::kFunctionType, 0, 0, nullptr), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xFF, 0xFE, 0x00, 0x34, 0x55, 0x00, 0x01, 0x00}}));
    EXPECT_EQ(TelephoneOnlineMode(), 0);
    // Off already: the release event changes nothing.
    EXPECT_EQ(key.handler.OnNotify(CTelephoneOnlineHndlr::kFunctionType, 0, 0, nullptr), 0);
    EXPECT_TRUE(Sent().empty());
}

// Message boxes are answered from a script and notifications recorded, so a press neither waits
// for a user nor logs anyone out.
class CLogOutTest : public CKeyHandlerTest {
protected:
    CLogOutTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        Build();
    }
    void EnableLogin(int on) { ThePositionState().GetOwnPicInfo()->m_nEnableOperatorLogin = on; }

    std::shared_ptr<CScriptedMessageBoxHost> m_host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_hostScope{m_host};
    CRecordingServices m_services;
};

TEST_F(CLogOutTest, AsksBeforeLoggingOutAndOnlyWhereLoginIsEnabled) {
    CKey<CLogOutHndlr> key(Function(CLogOutHndlr::kFunctionType, BIND_NOT_BOUND));
    EnableLogin(0);
    EXPECT_EQ(Key(key.handler, 1), 0);
    EXPECT_TRUE(m_host->Asked().empty());

    EnableLogin(1);
    m_host->SetNextAnswer(IDCANCEL);
    // Cancel still counts as an accepted press, so the result does not show whether a log out
    // follows; the recorded calls do.
    EXPECT_EQ(Key(key.handler, 1), 1);
    ASSERT_EQ(m_host->Asked().size(), 1U);
    EXPECT_EQ(m_host->Asked()[0].text, "Are you sure you want to log out of this position");
    EXPECT_EQ(m_host->Asked()[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(m_services.Calls().empty());

    m_host->SetNextAnswer(IDOK);
    EXPECT_EQ(Key(key.handler, 1), 1);
    EXPECT_EQ(m_services.Calls(), std::vector<std::string>{"P" + std::to_string(NotifyId::LogOut) + ":0"});
}

}  // namespace

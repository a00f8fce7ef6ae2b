/*
 * Checks how channel status messages turn into packets, key events, operator messages and requests
 * to other key families. A test builds a rack of cards, puts cards and the shared position state
 * into a situation, and calls one handler with a packed parameter. The results are then read from
 * four recorders: the captured packets, the notifications, the message codes and the call log of a
 * fake host. The fake also supplies the answers the handlers ask for. Position and selection state
 * are shared between tests, so they are set up anew, and the rack must be built before a card is
 * looked up.
 */
#include "runtime/keys/frame/CChannelStatusHandlers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/ChannelKey.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CTestKeyView.h"
#include "tests/support/CardPacketBuilder.h"

namespace {

constexpr uint16_t kTrc = 0x15;    // cage 1 slot 5
constexpr uint16_t kTrc2 = 0x16;   // cage 1 slot 6
constexpr uint16_t kOther = 0x35;  // another position, cage 3 slot 5
// BuildRack gives this audio slot to the card at kOther, and the busy audio tests expect it back
// as the first payload byte.
constexpr uint8_t kOtherSlot = 0x2A;

// What the handlers asked of the other key families, as short texts, and
// the answers the test gives.
class CFakeStatusHost : public CChannelStatusHost {
public:
    bool IsLoginDialogShowing() override { return m_login; }
    bool IsAnyChannelTransmitting() override { return m_transmitting; }
    bool HasCurrentTransmitHandler() override { return m_currentTransmit; }
    void TransmitOnSelectedChannels(int keyFlag) override { Log("Transmit:" + std::to_string(keyFlag)); }
    // Hands the owner out once and forgets it, so a second call returns null.
    CKeyPressHndlr* TakeEipToneOwner(CRtTrcInfo&) override { return std::exchange(m_eipOwner, nullptr); }
    bool IsEncoderBusy() override { return m_encoderBusy; }
    void OnPageSent(CCardDef& trc) override { Log("PageSent:" + std::to_string(Index(trc))); }
    bool IsPositionIntercomActive() override { return m_intercom; }
    void OnTransmitKey(int keyFlag) override { Log("TransmitKey:" + std::to_string(keyFlag)); }
    void RestoreAliController(uint16_t cardIndex) override { Log("RestoreAli:" + std::to_string(cardIndex)); }
    void SendLineStatusToServer(uint16_t lineKey) override { Log("LineToServer:" + std::to_string(lineKey)); }
    CCardDef* PhonePatchTrc() override { return m_patchTrc; }
    void SendPatchSetup(CCardDef* trc) override { Log("PatchSetup:" + std::to_string(Index(*trc))); }
    void SendPatchTransmit(CCardDef* trc) override { Log("PatchTransmit:" + std::to_string(Index(*trc))); }
    // The control is logged even when the lookup fails. A negative m_speaker stands for a pot
    // without a speaker.
    bool FindSpeakerByControl(int control, int& speaker) override {
        Log("Pot:" + std::to_string(control));
        speaker = m_speaker;
        return m_speaker >= 0;
    }
    void SetSpeakerVolume(int speaker, int percent) override {
        Log("Volume:" + std::to_string(speaker) + "," + std::to_string(percent));
    }
    bool IsAllMuteActive() override { return m_allMute; }
    bool IsAllMuteCoveringSpeakers() override { return m_allMuteSpeakers; }
    void CancelAllMute() override { Log("CancelAllMute"); }

    // Cage in the upper digit, slot in the lower: cage 1 slot 5 gives 1 * 16 + 5 = 21, the decimal
    // form of kTrc. Expected texts use this decimal form.
    static int Index(const CCardDef& card) { return card.m_card.m_wCage * 16 + card.m_card.m_wSlot; }
    void Log(std::string call) { m_calls.push_back(std::move(call)); }

    // Holds requests in the order they were made. The yes/no questions and the two getters leave
    // no entry; the pot lookup is the one query that does.
    std::vector<std::string> m_calls;
    bool m_login = false;
    bool m_transmitting = false;
    bool m_currentTransmit = false;
    bool m_encoderBusy = false;
    bool m_intercom = false;
    bool m_allMute = false;
    bool m_allMuteSpeakers = false;
    int m_speaker = -1;
    CKeyPressHndlr* m_eipOwner = nullptr;
    CCardDef* m_patchTrc = nullptr;
};

// Opcode, sub-type and payload of a captured packet, and its destination.
struct SCommand {
    uint16_t to;
    uint8_t opcode;
    uint8_t subtype;
    std::vector<uint8_t> payload;
    bool operator==(const SCommand&) const = default;
};
// googletest finds this by the argument type and uses it in failure messages. Opcodes appear there
// in hex, so the 83 of a test reads 53.
void PrintTo(const SCommand& c, std::ostream* os) {
    *os << std::hex << c.to << " " << int(c.opcode) << "/" << int(c.subtype) << " [" << HexBytes(c.payload)
        << "]";
}

class CChannelStatusHandlersTest : public CKeyHandlerTest {
protected:
    CChannelStatusHandlersTest() { ResetSelectionState(); }
    // The select sink is removed too, since a test installs one that refers to a local variable of
    // its own.
    ~CChannelStatusHandlersTest() override {
        ResetSelectionState();
        SetSelectEventSink(nullptr);
    }

    // Two TRCs, the own PIC and another position; the own position's
    // settings as the test gives them.
    void BuildRack(int selectTxSideTone = 0, int leftFootSwitch = 0) {
        // The cards sit at 0x15, 0x16, 0x34 and 0x35. Settings are written to the model cards
        // before Build.
        AddCard<CTrcInfo>("Fire", 1, 5);
        AddCard<CTrcInfo>("Police", 1, 6);
        CPicInfo* own = AddCard<CPicInfo>("Console", 3, 4);
        own->m_podInfo.m_nSelectTxSideTone = selectTxSideTone;
        own->m_podInfo.m_nLeftFootswitch = leftFootSwitch;
        AddCard<CPicInfo>("Supervisor", 3, 5);
        Build();
        Card(kOther)->SetAudioSlots(0x01, kOtherSlot, 0, 0);
    }
    // Gives null when the index names no card or a card of another kind. Callers use the result
    // unchecked, so the index must be that of a TRC.
    CRtTrcInfo* Trc(uint16_t index = kTrc) { return dynamic_cast<CRtTrcInfo*>(Card(index)); }
    // The channel busy (type 0: transmit busy) from a position, or free.
    void Busy(uint16_t source, uint16_t index = kTrc) {
        // The holder goes in as two bytes, high byte first: 0x0035 becomes 0x00, 0x35.
        Trc(index)->TakeBusyStatus(
            CardPacketOf(0x21, 1, {0, static_cast<uint8_t>(source >> 8), static_cast<uint8_t>(source), 1}));
    }
    // Takes a packet apart: bytes 0 and 1 are the destination, high byte first, byte 4 the opcode,
    // the upper five bits of byte 5 the sub-type, and the payload starts at byte 7. A byte 5 of 8
    // thus reads as sub-type 1. Packets must have at least seven bytes.
    std::vector<SCommand> Sent() const {
        std::vector<SCommand> sent;
        for (const auto& p : m_tx.m_packets) {
            sent.push_back({static_cast<uint16_t>(p[0] << 8 | p[1]), p[4], static_cast<uint8_t>(p[5] >> 3),
                            std::vector<uint8_t>(p.begin() + 7, p.end())});
        }
        return sent;
    }
    // A text such as "E37@21:0,1" names event 37 on channel 21 (0x15) with its two values, all in
    // decimal.
    std::vector<std::string> Events() const { return m_notifications.Calls(); }

    CCapturingTxThread m_tx;
    CClockGuard m_clock{100000};
    CFakeStatusHost m_parts;
    // Declared after m_parts because it is constructed with a reference to it.
    CChannelStatusHandlers m_handlers{m_parts};
};

// --- "Channel Busy": the busy audio of another position's transmit --------

TEST_F(CChannelStatusHandlersTest, BusyAudioFollowsTheHoldersSlotSelectionAndHeadset) {
    struct Case {
        const char* name;
        int sideTone;
        uint16_t holder;
        bool selected;
        int headset;
        std::vector<SCommand> expected;
    };
    // The first three rows send nothing: the option is off, or the holder is not another position.
    // Otherwise command 81 sets a level for the holder's slot, 10 when the channel is selected and
    // a headset is plugged in, else 0. Command 83 goes out first, and only with the level of 10.
    const std::vector<Case> cases = {
        {"option off", 0, kOther, true, 1, {}},
        {"held here", 1, kOwnAddress, true, 1, {}},
        {"holder is no position", 1, kTrc2, true, 1, {}},
        {"selected with headset",
         1,
         kOther,
         true,
         1,
         {{0xFFFD, 83, 1, {kOtherSlot, 23}}, {0xFFFD, 81, 1, {kOtherSlot, 10}}}},
        {"not selected", 1, kOther, false, 1, {{0xFFFD, 81, 1, {kOtherSlot, 0}}}},
        {"no headset", 1, kOther, true, 0, {{0xFFFD, 81, 1, {kOtherSlot, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with its own guard, address and rack, so no card or setting of the
        // previous case is carried over.
        CPositionRuntimeGuard fresh;
        ThePositionState().SetOwnAddress(kOwnAddress);
        BuildRack(c.sideTone);
        Busy(c.holder);
        Trc()->SetSelected(c.selected ? 1 : 0);
        ThePositionState().m_nHeadsetPlugged = c.headset;
        // Drops whatever the setup may have sent, so only packets of the handler are compared.
        m_tx.m_packets.clear();
        // The low word names the channel. Bit 16 is set here for a busy channel and is absent in
        // the test of a freed one.
        m_handlers.OnChannelBusyAudio(0x10000 | kTrc);
        EXPECT_EQ(Sent(), c.expected);
    }
}

TEST_F(CChannelStatusHandlersTest, BusyAudioOfAFreedChannelTurnsTheHoldersLevelOff) {
    BuildRack(1);
    Busy(kOther);
    // The report that frees the channel still names 0x35 as the source. Selection and headset
    // would give level 10 on a busy channel, so the expected 0 comes from the channel being free.
    Trc()->TakeBusyStatus(CardPacketOf(0x21, 0, {0, 0x00, 0x35, 1}));
    Trc()->SetSelected(1);
    ThePositionState().m_nHeadsetPlugged = 1;
    m_handlers.OnChannelBusyAudio(kTrc);
    EXPECT_EQ(Sent(), (std::vector<SCommand>{{0xFFFD, 81, 1, {kOtherSlot, 0}}}));
}

// --- EIP tone ended ----------------------------------------------------

TEST_F(CChannelStatusHandlersTest, AnEndedEipToneReleasesItsKeyOnce) {
    BuildRack();
    auto function =
        std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(Function(69, BIND_TRC, 1, 5)));
    function->CreateHandler(0);
    auto* view = dynamic_cast<CTestKeyView*>(function->GetKeyView());
    ASSERT_NE(view, nullptr);
    // Set by hand to look pressed, so that the handler's reset to 0 can be seen.
    view->m_nState = 1;
    m_parts.m_eipOwner = function->GetHandler();

    m_handlers.OnEipToneEnded(kTrc);
    EXPECT_EQ(view->m_nState, 0);
    EXPECT_EQ(m_parts.m_eipOwner, nullptr);

    // Raised again so that a second release would show. It stays 1 because the host gave its
    // recorded owner away in the first call, and 0x77 has no card.
    view->m_nState = 1;
    m_handlers.OnEipToneEnded(kTrc);  // nothing recorded any more
    m_handlers.OnEipToneEnded(0x77);  // no card
    EXPECT_EQ(view->m_nState, 1);
}

// --- push-to-talk -----------------------------------------------------

TEST_F(CChannelStatusHandlersTest, PushToTalkKeysTheSelectionUnlessSomethingElseTransmits) {
    struct Case {
        const char* name;
        intptr_t param;
        bool login, transmitting, encoder, intercom, current;
        std::vector<std::string> calls;
        std::vector<int> messages;
    };
    // Login blocks a press silently, while a running transmit or page shows 210 and the intercom
    // 507. A release is not held back by these: with a current transmit it ends that one, even
    // during intercom, and without one it goes to the transmit key, even at login.
    const std::vector<Case> cases = {
        {"press", 1, false, false, false, false, false, {"Transmit:1"}, {}},
        {"press at login", 1, true, false, false, false, false, {}, {}},
        {"press while transmitting", 1, false, true, false, false, false, {}, {210}},
        {"press while paging", 1, false, false, true, false, false, {}, {210}},
        {"press on intercom", 1, false, false, false, true, false, {}, {507}},
        {"release of the transmit", 0, false, true, false, true, true, {"Transmit:0"}, {}},
        {"release without a transmit", 0, true, false, false, false, false, {"TransmitKey:0"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new handler object for each case keeps the debounce time of one press from swallowing
        // the next, as the clock stands still in this loop.
        CFakeStatusHost parts;
        parts.m_login = c.login;
        parts.m_transmitting = c.transmitting;
        parts.m_encoderBusy = c.encoder;
        parts.m_intercom = c.intercom;
        parts.m_currentTransmit = c.current;
        CChannelStatusHandlers handlers(parts);
        m_messages.m_codes.clear();
        handlers.OnPushToTalk(c.param);
        EXPECT_EQ(parts.m_calls, c.calls);
        EXPECT_EQ(m_messages.m_codes, c.messages);
    }
}

TEST_F(CChannelStatusHandlersTest, PushToTalkPressesWithin500MsOfTheLastAcceptedAreIgnored) {
    struct Case {
        uint32_t start;
        uint32_t gap;
        size_t keyed;
    };
    // 300 ms apart: the second is a bounce; 600 ms: both count; also across
    // the wrap of the tick count.
    for (const Case& c : {Case{1000, 300, 1}, Case{1000, 600, 2}, Case{0xFFFFFF00U, 300, 1},
                          Case{0xFFFFFF00U, 600, 2}, Case{0, 499, 1}, Case{0, 500, 2}}) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.gap));
        CFakeStatusHost parts;
        CChannelStatusHandlers handlers(parts);
        m_clock.SetTicks(c.start);
        handlers.OnPushToTalk(1);
        // Across the wrap, 0xFFFFFF00 plus 300 becomes 44, and 44 minus 0xFFFFFF00 in unsigned
        // 32-bit arithmetic is 300 again. The limit itself counts as a new press: 499 is ignored,
        // 500 is accepted.
        m_clock.AdvanceTicks(c.gap);
        handlers.OnPushToTalk(1);
        EXPECT_EQ(parts.m_calls.size(), c.keyed);
    }
}

TEST_F(CChannelStatusHandlersTest, ARefusedPressStillStartsTheDebounceAndAReleaseIsNeverDebounced) {
    // The first press is refused with 210 but still sets the debounce time. The second, 100 ms
    // later, has nothing in its way and is ignored all the same: no transmit and no second 210.
    // The release at the same moment goes through.
    m_parts.m_transmitting = true;
    m_handlers.OnPushToTalk(1);
    m_parts.m_transmitting = false;
    m_clock.AdvanceTicks(100);
    m_handlers.OnPushToTalk(1);
    m_parts.m_currentTransmit = true;
    m_handlers.OnPushToTalk(0);
    EXPECT_EQ(m_parts.m_calls, (std::vector<std::string>{"Transmit:0"}));
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{210}));
}

// --- manual volume pots -------------------------------------------------

TEST_F(CChannelStatusHandlersTest, APotSetsItsSpeakerInPercent) {
    struct Case {
        uint16_t position;
        int percent;
    };
    // The percentages fit position * 100 / 255 with the fraction dropped: 128 gives 50, 3 gives 1,
    // and 1 gives 0.
    for (const Case& c : {Case{255, 100}, Case{128, 50}, Case{0, 0}, Case{1, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.position);
        m_parts.m_calls.clear();
        m_parts.m_speaker = 6;
        // The control number is in the high word and the pot position in the low word, so control
        // 2 at 255 is 0x000200FF.
        m_handlers.OnManualVolumePot(static_cast<intptr_t>(2) << 16 | c.position);
        EXPECT_EQ(m_parts.m_calls,
                  (std::vector<std::string>{"Pot:2", "Volume:6," + std::to_string(c.percent)}));
    }
}

TEST_F(CChannelStatusHandlersTest, APotCancelsTheAllMuteThatHoldsItsSpeakerDown) {
    struct Case {
        bool allMute, speakers;
        int speaker;
        bool cancels;
    };
    // With the first flag, speaker 1 cancels and 4 does not; with the second, 4 and 13 cancel
    // while 1 and 3 do not. Speaker 0 cancels nothing even when both are set.
    const std::vector<Case> cases = {
        {true, false, 1, true},  {true, false, 4, false}, {false, true, 4, true},   {false, true, 13, true},
        {false, true, 1, false}, {false, true, 3, false}, {false, false, 1, false}, {true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.allMute) + std::to_string(c.speakers) + " speaker " +
                     std::to_string(c.speaker));
        CFakeStatusHost parts;
        parts.m_allMute = c.allMute;
        parts.m_allMuteSpeakers = c.speakers;
        parts.m_speaker = c.speaker;
        // Control 5 at position 0x80, which is 128 and so 50 percent. The cancel is expected
        // before the volume, and the volume is set in either case.
        CChannelStatusHandlers(parts).OnManualVolumePot(0x00050080);
        std::vector<std::string> expected{"Pot:5"};
        if (c.cancels) {
            expected.emplace_back("CancelAllMute");
        }
        expected.push_back("Volume:" + std::to_string(c.speaker) + ",50");
        EXPECT_EQ(parts.m_calls, expected);
    }
}

TEST_F(CChannelStatusHandlersTest, APotWithoutASpeakerChangesNothingAndItsControlIsSigned) {
    m_parts.m_allMute = true;
    // The high word 0xFFFF is read as a signed 16-bit number, hence control -1. The fake has no
    // speaker by default, so the lookup is the last thing that happens, although an all mute is
    // active.
    m_handlers.OnManualVolumePot(static_cast<intptr_t>(0xFFFF0040));
    EXPECT_EQ(m_parts.m_calls, (std::vector<std::string>{"Pot:-1"}));
}

// --- phone patch VOX and re-key ----------------------------------------

TEST_F(CChannelStatusHandlersTest, PhonePatchVoxSetsUpAndTransmitsThroughThePatchChannel) {
    BuildRack();
    // The VOX state is recorded even without a patch channel; just the requests to the host are
    // left out.
    m_handlers.OnPhonePatchVox(1);
    EXPECT_EQ(ThePositionState().m_nPhonePatchVox, 1);
    m_handlers.OnPhonePatchVox(0);
    EXPECT_EQ(ThePositionState().m_nPhonePatchVox, 0);
    m_handlers.OnPhonePatchRekey();
    EXPECT_TRUE(m_parts.m_calls.empty());  // no phone patch channel

    // From here on the same three calls lead to requests, logged as one sequence for channel 21.
    m_parts.m_patchTrc = Card(kTrc);
    m_handlers.OnPhonePatchVox(1);
    EXPECT_EQ(ThePositionState().m_nPhonePatchVox, 1);
    m_handlers.OnPhonePatchVox(0);
    EXPECT_EQ(ThePositionState().m_nPhonePatchVox, 0);
    m_handlers.OnPhonePatchRekey();
    EXPECT_EQ(m_parts.m_calls,
              (std::vector<std::string>{"PatchSetup:21", "PatchTransmit:21", "PatchSetup:21"}));
}

// --- left foot switch ----------------------------------------------------

class CFootSwitchTest : public CChannelStatusHandlersTest {
protected:
    // The two TRCs selected in simultaneous select through keys bound to them.
    void SelectBoth() {
        SetSimulSelectMode(true);
        for (uint16_t slot : {5, 6}) {
            m_keys.push_back(std::make_unique<CRtFunction>(
                std::make_unique<CTestKeyView>(Function(47, BIND_TRC, 1, slot))));
            m_keys.back()->CreateHandler(0);
            AddToSelection(m_keys.back()->GetHandler());
        }
    }
    // Owns the keys whose handlers were added to the selection by plain pointer, so they must stay
    // alive while a test uses that selection.
    std::vector<std::unique_ptr<CRtFunction>> m_keys;
};

TEST_F(CFootSwitchTest, MonitorSwitchesEverySelectedChannelOnAndOff) {
    // A left foot switch setting of 1 selects the monitor function; the tests below use 2 for the
    // ANI voted select and 0 for push-to-talk.
    BuildRack(0, 1);
    SelectBoth();
    m_handlers.OnLeftFootSwitch(1);
    // The release comes 100 ms after the press and still takes effect, so releases are not
    // debounced. Without it the monitor would stay on at both channels.
    m_clock.AdvanceTicks(100);
    m_handlers.OnLeftFootSwitch(0);
    EXPECT_EQ(Sent(), (std::vector<SCommand>{
                          {0x15, 74, 0, {1}}, {0x16, 74, 0, {1}}, {0x15, 74, 0, {0}}, {0x16, 74, 0, {0}}}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"E37@21:0,1", "E37@22:0,1", "E37@21:0,0", "E37@22:0,0"}));
}

TEST_F(CFootSwitchTest, MonitorWithoutASelectionShowsWhyAndSendsNothing) {
    BuildRack(0, 1);
    m_handlers.OnLeftFootSwitch(1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{10}));
}

TEST_F(CFootSwitchTest, PressesAreDebouncedAndIgnoredAtLogin) {
    BuildRack(0, 1);
    SelectBoth();
    m_handlers.OnLeftFootSwitch(1);
    m_clock.AdvanceTicks(300);
    m_handlers.OnLeftFootSwitch(1);
    m_clock.AdvanceTicks(300);
    m_parts.m_login = true;
    m_handlers.OnLeftFootSwitch(1);
    // One press sends a packet to each of the two selected channels, so two packets mean that the
    // first press alone took effect.
    EXPECT_EQ(Sent().size(), 2U);
}

TEST_F(CFootSwitchTest, AniVotedSelectPicksTheFirstVotedGeStarTrcOnAPressOnly) {
    // The first TRC decodes another way; the second is the one.
    CTrcInfo* first = AddCard<CTrcInfo>("Fire", 1, 5);
    // This card differs from the two voted ones in m_nAniModel alone, so that field decides. Of
    // the two that match, slot 6 comes first and is expected as channel 22.
    first->m_nAniEnabled = 1;
    first->m_nAniDecoderType = 1;
    first->m_nAniModel = 0;
    for (uint16_t slot : {6, 7}) {
        CTrcInfo* voted = AddCard<CTrcInfo>("Voted" + std::to_string(slot), 1, slot);
        voted->m_nAniEnabled = 1;
        voted->m_nAniDecoderType = 1;
        voted->m_nAniModel = 1;
    }
    AddCard<CPicInfo>("Console", 3, 4)->m_podInfo.m_nLeftFootswitch = 2;
    Build();
    // The release is sent first and must raise nothing: the single expected event belongs to the
    // press.
    m_handlers.OnLeftFootSwitch(0);
    m_handlers.OnLeftFootSwitch(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"E101@22:1,0"}));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CFootSwitchTest, PttOrNoOwnPositionDoNothing) {
    BuildRack(0, 0);
    SelectBoth();
    m_handlers.OnLeftFootSwitch(1);
    ThePositionState().SetOwnAddress(0x77);
    m_clock.AdvanceTicks(1000);
    m_handlers.OnLeftFootSwitch(1);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Events().empty());
}

// --- patch groups ----------------------------------------------------------

TEST_F(CChannelStatusHandlersTest, APatchGroupChangeMovesTheChannelBetweenGroups) {
    struct Case {
        uint8_t before, after;
        std::vector<std::string> events;
    };
    // The second value of the event is group * 256, plus 1 for joining. Joining 5 gives 1281,
    // leaving it 1280, and joining 7 gives 1793. A move leaves the old group before it joins the
    // new one, and an unchanged group raises no event.
    const std::vector<Case> cases = {
        {0, 5, {"E162@21:0,1281"}}, {5, 5, {}}, {0, 0, {}}, {5, 7, {"E162@21:0,1280", "E162@21:0,1793"}},
        {5, 0, {"E162@21:0,1280"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        CPositionRuntimeGuard fresh;
        ThePositionState().SetOwnAddress(kOwnAddress);
        BuildRack();
        CChannelKeyListMap& registry = PatchGroupRegistry();
        if (c.before != 0) {
            // The registry is given the old group by hand, as the handler would have left it after
            // an earlier change.
            registry.Add(c.before, ChannelKeyItem(kTrc));
        }
        // The card takes both groups in turn, so it already carries the new one when the handler
        // runs. The old membership is then found in the registry alone.
        for (uint8_t group : {c.before, c.after}) {
            Trc()->TakePatchGroup(CardPacketOf(0x24, group != 0 ? 1 : 0, {group, 0x00, 0x34}));
        }
        m_notifications.Clear();
        // The group is in the top byte and the channel in the low word: group 5 on kTrc is
        // 0x05000015.
        m_handlers.OnSetPatchGroup(static_cast<intptr_t>(c.after) << 24 | kTrc);
        EXPECT_EQ(Events(), c.events);
        // Group 0 means no group, so after a change to 0 neither list may hold the channel.
        for (uint8_t group : {uint8_t{5}, uint8_t{7}}) {
            EXPECT_EQ(registry.IsInList(group, ChannelKeyItem(kTrc)), group == c.after) << int(group);
        }
    }
}

TEST_F(CChannelStatusHandlersTest, APatchGroupOfATelephoneLineGoesToTheLine) {
    AddCard<CQplInfo>("Lines", 2, 3);
    Build();
    const uint16_t lineKey = 0x0223;  // line 2 of the card at 0x23
    CPhoneLine* line = TheCardTable().FindLineByKey(lineKey);
    ASSERT_NE(line, nullptr);
    m_handlers.OnSetPatchGroup(static_cast<intptr_t>(9) << 24 | 0x020000 | 0x23);
    uint8_t group = 0;
    // Starts at a value other than the expected 0, so the check proves that GetPatch filled it in.
    uint16_t channel = 0xFFFF;
    line->GetPatch(group, channel);
    EXPECT_EQ(group, 9);
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"H103:11,547"}));

    m_notifications.Clear();
    m_handlers.OnSetPatchGroup(0x09000077);  // no card there
    EXPECT_TRUE(Events().empty());
}

// --- talk delay ------------------------------------------------------------

TEST_F(CChannelStatusHandlersTest, TalkDelayEndsThePageOnlyOnAChannelKeyedHere) {
    BuildRack();
    m_handlers.OnTalkDelay(kTrc);  // free
    // The same channel is tried free, held by another position and held here. Only the last may
    // report the page as sent, and the PIC must be passed over, which leaves a single entry.
    Busy(kOther);
    m_handlers.OnTalkDelay(kTrc);
    Busy(kOwnAddress);
    m_handlers.OnTalkDelay(kTrc);
    m_handlers.OnTalkDelay(0x34);  // a PIC
    EXPECT_EQ(m_parts.m_calls, (std::vector<std::string>{"PageSent:21"}));
}

// --- card ready -------------------------------------------------------------

TEST_F(CChannelStatusHandlersTest, AReadyRadioCardClearsItsIndicatorsAndItsTransmitState) {
    BuildRack();
    CTrcTransmitState state;
    // Both fields start non-zero so that their clearing can be seen.
    state.m_nState = 4;
    state.m_nTransmitting = 1;
    Trc()->SetTransmitState(state);
    m_handlers.OnCardReady(kTrc);
    // The high byte of the key counts from 0 to 3: 21, 277, 533 and 789 are 21 plus 0, 256, 512
    // and 768. Events 159 and 62 come for each of these four keys, event 163 once for the card
    // itself.
    EXPECT_EQ(Events(), (std::vector<std::string>{"E159@21:0,0", "E62@21:1,0", "E159@277:0,0", "E62@277:1,0",
                                                  "E159@533:0,0", "E62@533:1,0", "E159@789:0,0",
                                                  "E62@789:1,0", "E163@21:0,0"}));
    EXPECT_EQ(Trc()->GetTransmitStateWord(), 0);
    EXPECT_EQ(Trc()->GetTransmitState().m_nTransmitting, 0);
}

TEST_F(CChannelStatusHandlersTest, AReadyTelephoneCardAnnouncesItsLines) {
    AddCard<CTrcTelInfo>("Tel", 2, 1);
    AddCard<CQplInfo>("Lines", 2, 2);
    AddCard<CQplInfo>("Spare", 2, 3);
    AddCard<CQtiInfo>("Ali", 2, 4);
    Build();
    dynamic_cast<CRtQplInfo*>(Card(0x23))->SetStandby(1);
    // Takes on the role in which the ALI controller is restored. The next test leaves this call
    // out and gets no such request.
    ThePositionState().SetScp();

    m_handlers.OnCardReady(0x21);
    m_handlers.OnCardReady(0x23);  // standby: nothing
    m_handlers.OnCardReady(0x22);
    m_handlers.OnCardReady(0x24);
    m_handlers.OnCardReady(0x99);  // none
    // The first card announces one line, 33, and the next two that are ready announce four each,
    // 256 apart, such as 34, 290, 546 and 802. The keys of card 0x23 are absent because it is on
    // standby.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"H103:1,33", "H103:1,34", "H103:1,290", "H103:1,546", "H103:1,802",
                                        "H103:1,36", "H103:1,292", "H103:1,548", "H103:1,804"}));
    EXPECT_EQ(
        m_parts.m_calls,
        (std::vector<std::string>{
            "LineToServer:33", "LineToServer:34", "LineToServer:290", "LineToServer:546", "LineToServer:802",
            "LineToServer:36", "LineToServer:292", "LineToServer:548", "LineToServer:804", "RestoreAli:36"}));
}

TEST_F(CChannelStatusHandlersTest, OnlyTheControllingRoleRestoresTheAliController) {
    AddCard<CQtiInfo>("Ali", 2, 4);
    Build();
    // Without the role, the last request is the fourth line of the card: 3 * 256 + 36 = 804.
    m_handlers.OnCardReady(0x24);
    EXPECT_EQ(m_parts.m_calls.back(), "LineToServer:804");
}

// --- cleared emergency ANI messages ----------------------------------------

// Keeps the text each ANI event came with.
class CAniTextKeyHost : public CRecordingKeyHost {
public:
    // Copies the text during the call, as the pointer need not stay valid afterwards. It is read
    // up to its zero byte, so the handler has to pass a terminated string.
    void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second,
                          const void* source) override {
        CRecordingKeyHost::NotifyByResource(resource, event, first, second, source);
        m_texts.emplace_back(source != nullptr ? static_cast<const char*>(source) : "(none)");
    }
    std::vector<std::string> m_texts;
};

TEST_F(CChannelStatusHandlersTest, ClearedEmergencyAniMessagesReadTheirTextWithinThePacket) {
    CAniTextKeyHost services;
    // Sends notifications to the local host for this test. The host is declared first, so it
    // outlives the guard.
    CKeyHandlerHostGuard installed{&services};
    CSmallTSafeMsgQueue& queue = ThePositionState().m_aniEmergencyClearQueue;
    // The first two bytes name channel 0x0115, which is 277. Of the 200 characters after them, the
    // first 32 are expected in the event.
    std::vector<uint8_t> hostile(2 + 200, 'X');  // a text of 200 bytes, no end
    hostile[0] = 0x01;
    hostile[1] = 0x15;
    std::vector<uint8_t> cut = {0x00, 0x16, 'U', 'N', 'I', 'T'};  // ends with the payload
    // The text ends at the zero byte, so the "Z" behind it must not appear.
    ASSERT_TRUE(queue.Enqueue(CardPacketOf(0x2D, 0, {0x00, 0x15, 'E', '7', 0, 'Z'})));
    ASSERT_TRUE(queue.Enqueue(CardPacketOf(0x2D, 0, hostile)));
    ASSERT_TRUE(queue.Enqueue(CardPacketOf(0x2D, 0, {0x00})));  // too short to name a channel
    ASSERT_TRUE(queue.Enqueue(CardPacketOf(0x2D, 0, cut)));

    // One call works through the whole queue in order. The message of one byte raises no event but
    // is taken out as well, so the queue ends up empty.
    m_handlers.OnAniEmerMessageClear();
    EXPECT_TRUE(queue.IsEmpty());
    // Each message with a channel raises events 82 and 84 with the same text, which is why the
    // texts below come in pairs.
    EXPECT_EQ(services.Calls(),
              (std::vector<std::string>{"E82@21:1,1+src", "E84@21:1,1+src", "E82@277:1,1+src",
                                        "E84@277:1,1+src", "E82@22:1,1+src", "E84@22:1,1+src"}));
    const std::string x32(32, 'X');
    EXPECT_EQ(services.m_texts, (std::vector<std::string>{"E7", "E7", x32, x32, "UNIT", "UNIT"}));
}

// --- selected status -------------------------------------------------------

TEST_F(CChannelStatusHandlersTest, TheSelectedChannelsAreReportedToTheControlSocket) {
    BuildRack();
    std::vector<std::string> events;
    // Must do nothing when there is neither a sink nor a selection. The next call repeats this
    // with a sink but still no selection.
    m_handlers.OnUpdateSelectedStatus();  // no socket, nothing selected
    SetSelectEventSink([&events](std::string_view name, int selected, int simul) {
        events.push_back(std::string(name) + ":" + std::to_string(selected) + "," + std::to_string(simul));
    });
    m_handlers.OnUpdateSelectedStatus();
    EXPECT_TRUE(events.empty());

    SetSimulSelectMode(true);
    // Keeps the keys alive to the end of the test, since the selection is given plain pointers to
    // their handlers.
    std::vector<std::unique_ptr<CRtFunction>> keys;
    for (uint16_t slot : {6, 5}) {
        keys.push_back(
            std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(Function(47, BIND_TRC, 1, slot))));
        keys.back()->CreateHandler(0);
        AddToSelection(keys.back()->GetHandler());
        SetChannelSelectState(1, Card(slot == 5 ? kTrc : kTrc2), 0);
    }
    // The key of "Fire" stays in the selection while its card is set back to not selected. The
    // report follows the card, so "Police" alone is sent, with 1 for selected and 1 for
    // simultaneous select.
    SetChannelSelectState(0, Card(kTrc), 0);  // its card no longer shows it
    m_handlers.OnUpdateSelectedStatus();
    EXPECT_EQ(events, (std::vector<std::string>{"Police:1,1"}));
}

}  // namespace

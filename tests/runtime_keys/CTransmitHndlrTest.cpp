/*
 * Drives the transmit key handler on a small rack, with a clock the tests set and a transmit
 * thread that captures packets. Presses and releases enter through Key() or a direct
 * TransmitOnChannel() call; Report() plays the card's answer by handing a busy report to the
 * channel and then running UpdateChannelTransmitState(). The tests compare the captured bytes, the
 * channel's CTrcTransmitState, the operator messages and the posted events. Transmit ownership,
 * the caption stack, the tick source and the installed hosts outlive a single object, so the
 * fixture and the helper hosts set them on construction and clear them again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/CCardArray.h"
#include "model/FunctionFactory.h"
#include "model/cards/CFreqInfo.h"
#include "model/functions/CAlert.h"
#include "model/functions/CTransmit.h"
#include "platform/CardPacket.h"
#include "platform/Log.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/threads/CTimedObjList.h"
#include "runtime/keys/core/CCaptionStatusStack.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CPhonePatchHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/HandlerTypes.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/radio/CSelectHndlr.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "runtime/keys/radio/TransmitOwnership.h"
#include "tests/runtime_keys/CButtonKeyView.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CRecordingServices.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kTypeTransmit = 59;
// A card's index is its cage and slot as two hex digits: cage 1, slot 2 gives 0x12, and the
// console at cage 3, slot 4 gives 0x34, which is the sender in the packets below.
constexpr uint16_t kFire = 0x12;
constexpr uint16_t kPolice = 0x13;
// No card of the fixture's rack has this address; it serves as the source named in a busy report,
// so that the channel counts as taken by someone else.
constexpr uint16_t kOtherPosition = 0x0035;
constexpr uint8_t kAudioSlot = 5;
constexpr uint8_t kBusyTypeTransmit = 0;

// Bytes 0-1 are the destination, 2-3 the sender, 4 the opcode, 5 the sub-type shifted left by
// three, and 6 the number of bytes after the 7-byte header. So the 14-byte key packet carries 7
// there and the 10-byte unkey packet carries 3. Both end with the audio slot, 5, which the fixture
// gives the console.
const Bytes kKeyFire = {0x00, 0x12, 0x00, 0x34, 0x01, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05};
const Bytes kUnkeyFire = {0x00, 0x12, 0x00, 0x34, 0x00, 0x00, 0x03, 0x00, 0x00, 0x05};
const Bytes kKeyPolice = {0x00, 0x13, 0x00, 0x34, 0x01, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05};

// A Transmit key's handler over its own function data, registered as the
// program does after creating it (no key view).
struct CTransmitKey {
    explicit CTransmitKey(std::unique_ptr<CData> function) : data(std::move(function)) {
        // The function data must be in place before the handler is registered and initialised,
        // since the binding in it says which channel the key belongs to.
        handler.m_pFunctionData = data.get();
        handler.RegisterHandler();
        handler.InitHandler();
    }
    // Declared before the handler, so it is destroyed after it: the handler holds a plain pointer
    // to this data and must not outlive it.
    std::unique_ptr<CData> data;
    CTransmitHndlr handler;
};

// A press (1) or release (0) as the key view hands it on: refused events
// do not reach OnKey.
int Key(CKeyPressHndlr& handler, int event) {
    // The result is 1 when the event was taken and 0 when it was refused, which is what the tests
    // assert on.
    return RunKeyPressFlow(handler, event, nullptr);
}

// The phone patch takes every key offered to it.
class CKeyingPhonePatch : public CKeyFamilyHost {
public:
    // The host is installed by address, hence the deleted copies: a copy going away would
    // uninstall the original. Destruction leaves no host installed; it does not bring back an
    // earlier one, so two of these must not overlap.
    CKeyingPhonePatch() { InstallKeyFamilyHost(this); }
    ~CKeyingPhonePatch() override { InstallKeyFamilyHost(nullptr); }
    CKeyingPhonePatch(const CKeyingPhonePatch&) = delete;
    CKeyingPhonePatch& operator=(const CKeyingPhonePatch&) = delete;
    // With 1 the patch has taken the key. In the state table below that turns a press 200 ms after
    // an unkey from a refusal (210) into request state 512.
    int SendPatchTransmit(CCardDef* /*trc*/) override { return 1; }
};

// A phone patch that is on and patches one TRC.
class CPatchOn : public CPhonePatchHost {
public:
    // The card is borrowed from the rack and must outlive this object, so create it after the last
    // Build() of the test.
    explicit CPatchOn(CCardDef* trc) : m_trc(trc) { InstallPhonePatchHost(this); }
    ~CPatchOn() override { InstallPhonePatchHost(nullptr); }
    CPatchOn(const CPatchOn&) = delete;
    CPatchOn& operator=(const CPatchOn&) = delete;
    bool IsPhonePatchOn() override { return true; }
    CCardDef* GetPhonePatchTrc() override { return m_trc; }
    void ReleasePhonePatch() override {}

private:
    CCardDef* m_trc;
};

class CTransmitTest : public CKeyHandlerTest {
protected:
    CTransmitTest() {
        // The clock stands still unless a test advances m_now, which makes each time limit exact.
        // m_now has its initial value by the time this body runs, and the destructor removes the
        // source because the lambda refers to the fixture.
        SetTickSource([this] { return m_now; });
        ResetTransmitOwnership();
        CaptionStatusStack().Reset();
        auto* fire = AddCard<CTrcInfo>("Fire", 1, 2);
        fire->AddDefaultFrequency();
        // Longer than the 15 characters the caption keeps, so that the first test sees it cut to
        // "FIRE DISPATCH 1".
        fire->m_freqList[0]->m_strName = "FIRE DISPATCH 1 NORTH";
        // Further frequencies, so that tests can name frequency 3 (index 2) on this channel.
        for (int i = 0; i < 2; ++i) {
            fire->AddDefaultFrequency();
        }
        AddCard<CTrcInfo>("Police", 1, 3);
        AddCard<CPicInfo>("Console", 3, 4);
        Build();
        // The slot is set on the card looked up after Build(). Tests that build the rack again and
        // check for sent packets set it again as well, since the last byte of each transmit packet
        // comes from here.
        Card(kOwnAddress)->SetAudioSlots(0x21, kAudioSlot, 0, 0);
    }
    ~CTransmitTest() override {
        ResetTransmitOwnership();
        SetTickSource(nullptr);
    }

    CRtTrcInfo& Trc(uint16_t index) { return *dynamic_cast<CRtTrcInfo*>(Card(index)); }
    CTrcTransmitState State(uint16_t index) { return Trc(index).GetTransmitState(); }
    // Changes the request, the owner and the released flag and keeps the rest of the state, such
    // as the time of the last unkey. SetTransmitState({}) is the way to clear everything.
    void SetState(uint16_t index, int32_t request, CTransmitBaseHndlr* owner, int32_t released = 0) {
        CTrcTransmitState state = State(index);
        state.m_nState = request;
        state.m_pHandler = owner;
        state.m_nTransmitting = released;
        Trc(index).SetTransmitState(state);
    }

    static std::unique_ptr<CData> TransmitData(uint16_t kind, uint16_t slot = 2) {
        // The factory returns the base type; a test that needs the frequency or burst fields casts
        // the result to CTransmit.
        std::unique_ptr<CData> data = CreateFunctionObject(kTypeTransmit);
        data->m_wBindingKind = kind;
        data->m_card.m_wCage = 1;
        data->m_card.m_wSlot = slot;
        return data;
    }
    static std::unique_ptr<CTransmitKey> ChannelKey(uint16_t slot = 2) {
        return std::make_unique<CTransmitKey>(TransmitData(BIND_TRC, slot));
    }

    // The card's busy report (status 0x21) for the channel, then the main
    // frame's "Channel Busy".
    void Report(uint16_t index, bool busy, uint8_t type, uint16_t source) {
        // The four data bytes follow the header: the busy type, the source address with its high
        // byte first, and a last byte left at zero. For the other position 0x0035 becomes 0x00,
        // 0x35.
        std::array<uint8_t, CardPacket::kHeaderSize + 4> packet{};
        CardPacket::WriteHeader(packet, kOwnAddress, index, 0x21, busy ? 1 : 0, 4);
        packet[7] = type;
        packet[8] = static_cast<uint8_t>(source >> 8);
        packet[9] = static_cast<uint8_t>(source & 0xFF);
        // The order matters: the report only updates what the card knows, and the update after it
        // moves the request state according to that.
        Trc(index).TakeBusyStatus(packet);
        CTransmitBaseHndlr::UpdateChannelTransmitState(index);
    }
    void BusyHere(uint16_t index) { Report(index, true, kBusyTypeTransmit, kOwnAddress); }
    void BusyElsewhere(uint16_t index) { Report(index, true, kBusyTypeTransmit, kOtherPosition); }
    void Free(uint16_t index) { Report(index, false, kBusyTypeTransmit, 0); }

    // Packets sent since the last call.
    std::vector<Bytes> Sent() {
        // Taking the packets also empties the capture, so a bare Sent() call in a test discards
        // what came before. The explicit clear is needed because a moved-from vector has no
        // guaranteed content.
        std::vector<Bytes> sent = std::move(m_tx.m_packets);
        m_tx.m_packets.clear();
        return sent;
    }

    uint32_t m_now = 100000;
    CCapturingTxThread m_tx;
};

// Follows one press and release through everything they touch: the packet, the channel's state and
// owner, the caption and the message line. A press leaves the channel at kKeySent with the key as
// owner; only a card report makes it keyed.
TEST_F(CTransmitTest, KeyAndUnkeyBytesWithTheCountAndFrequencyCaption) {
    auto key = ChannelKey();
    ASSERT_EQ(Key(key->handler, 1), 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{kKeyFire});
    EXPECT_EQ(State(kFire).m_nState, CTransmitBaseHndlr::kKeySent);
    EXPECT_EQ(State(kFire).m_pHandler, &key->handler);
    EXPECT_EQ(m_frame.m_calls.front(), "P32776:1");
    EXPECT_EQ(CaptionStatusStack().GetTopCode(), CCaptionStatusStack::kCodeFcc);
    EXPECT_STREQ(CaptionStatusStack().GetFccText(), "FIRE DISPATCH 1");  // 15 characters
    EXPECT_EQ(CaptionStatusStack().FormatTopText(nullptr), "FCC: FIRE DISPATCH 1");

    m_now += 300;
    ASSERT_EQ(Key(key->handler, 0), 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{kUnkeyFire});
    const CTrcTransmitState state = State(kFire);
    EXPECT_EQ(state.m_nState, CTransmitBaseHndlr::kUnkeySent);
    // Ownership ends as soon as the unkey is sent, without waiting for the card, while
    // m_nTransmitting marks that this position let the channel go.
    EXPECT_EQ(state.m_pHandler, nullptr);
    EXPECT_EQ(state.m_nTransmitting, 1);
    // The time of the unkey is kept because a new press is judged by its distance from it; see the
    // rows with 200 and 1001 ms in the state table.
    EXPECT_EQ(state.m_dwTime, m_now);
    EXPECT_FALSE(CaptionStatusStack().Contains(CCaptionStatusStack::kCodeFcc));
    EXPECT_NE(std::find(m_frame.m_calls.begin(), m_frame.m_calls.end(), "P32794:0"), m_frame.m_calls.end());
    // The press cleared the message line; the release shows nothing.
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{0});
}

// Without a main window or a message sink an accepted press's message (0)
// becomes a log line: it is written, with its text, once the key packet has
// gone to the transmit thread, never before it.
TEST_F(CTransmitTest, AnAcceptedPressLogsItsMessageAfterItsPacket) {
    // With both hosts gone the message has nowhere to be shown, which forces the fallback to the
    // log.
    InstallMainFrameHost(nullptr);
    InstallOperatorMessageHost(nullptr);
    std::vector<std::pair<size_t, std::string>> lines;  // the packets sent by then, the line
    // Each line is stored with the number of packets captured so far. The expected 1 therefore
    // proves the order: a line written before the packet would carry 0.
    SetLogSink([this, &lines](std::string_view line) { lines.emplace_back(m_tx.m_packets.size(), line); });
    auto key = ChannelKey();
    const int pressed = Key(key->handler, 1);
    // The sink refers to the local vector, so it is removed before the checks; the press result is
    // kept in a variable so that no failed check can skip this.
    SetLogSink(nullptr);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{kKeyFire});
    EXPECT_EQ(lines, (std::vector<std::pair<size_t, std::string>>{{1, "operator message 0"}}));
}

TEST_F(CTransmitTest, KeyCarriesTheKeysFrequencyAndBurst) {
    std::unique_ptr<CData> data = TransmitData(BIND_TRC);
    auto* transmit = dynamic_cast<CTransmit*>(data.get());
    transmit->m_wTransmitFrequency = 3;
    transmit->m_wBurstType = 1;
    transmit->m_fBurstFrequency = 1000.0F;
    CTransmitKey key(std::move(data));
    ASSERT_EQ(Key(key.handler, 1), 1);
    // Compared with kKeyFire, only bytes 8 to 10 differ: they carry the key's frequency and burst
    // settings and are zero for a key that has none.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x00, 0x12, 0x00, 0x34, 0x01, 0x08, 0x07, 0x00, 0x12, 0x1F, 0xFF,
                                           0x00, 0x00, 0x05}}));

    // Keys on the selected channels send each channel's own setting.
    auto selected = std::make_unique<CTransmitKey>(TransmitData(BIND_SELECTED_CHANNEL));
    transmit = dynamic_cast<CTransmit*>(selected->data.get());
    transmit->m_wTransmitFrequency = 3;
    transmit->m_wBurstType = 2;
    transmit->m_strBurstDigits = "12";
    // PrepareCommand() builds the packet in the handler's own buffer, which is read here directly.
    // Police has no setting of its own, so the bytes equal kKeyPolice although the key asks for
    // frequency 3 and burst digits.
    ASSERT_EQ(selected->handler.PrepareCommand(kPolice, 1), 1);
    const uint8_t* packet = selected->handler.GetCurrentPacket();
    EXPECT_EQ(Bytes(packet, packet + 14), kKeyPolice);
}

// The request states of a channel and what moves them, a row each.
TEST_F(CTransmitTest, RequestStatesMoveByKeyReleaseAndCardReports) {
    // Each row sets up a state, applies one event and compares state, owner, packets and messages.
    // The request states are 0 idle, 1 unkey sent, 2 key sent, 4 keyed and 512 a key taken by the
    // phone patch.
    enum class EEvent { kKey, kRelease, kBusyHere, kBusyElsewhere, kFree, kFreeElsewhere };
    struct Row {
        const char* name;
        int32_t before;
        bool owned;           // the key owns the channel before
        uint32_t sinceUnkey;  // ms since the last unkey
        bool phonePatch;      // the phone patch takes the key
        EEvent event;
        int32_t after;
        bool ownedAfter;
        std::vector<Bytes> sent;
        std::vector<int> messages;
    };
    // Ownership and state move separately: when another position takes the channel the request
    // falls to 0 but the owner stays, which is what allows the key to be sent again later. A
    // release drops the owner even from state 0, where there is nothing to unkey.
    const std::vector<Row> rows = {
        {"idle, key", 0, false, 5000, false, EEvent::kKey, 2, true, {kKeyFire}, {}},
        {"unkey settled after 1 s, key", 1, false, 1001, false, EEvent::kKey, 2, true, {kKeyFire}, {}},
        {"unkey within 1 s, phone patch keys", 1, false, 200, true, EEvent::kKey, 512, true, {kKeyFire}, {}},
        {"unkey within 1 s, key refused", 1, false, 200, false, EEvent::kKey, 1, false, {}, {210}},
        {"key sent, busy here", 2, true, 5000, false, EEvent::kBusyHere, 4, true, {}, {}},
        {"key sent, busy elsewhere: owner kept",
         2,
         true,
         5000,
         false,
         EEvent::kBusyElsewhere,
         0,
         true,
         {},
         {}},
        {"key sent, free: still pending", 2, true, 5000, false, EEvent::kFree, 2, true, {}, {}},
        {"phone patch key, free: pending", 512, true, 5000, false, EEvent::kFree, 2, true, {}, {}},
        {"keyed, free", 4, true, 5000, false, EEvent::kFree, 0, true, {}, {}},
        {"key sent, release", 2, true, 5000, false, EEvent::kRelease, 1, false, {kUnkeyFire}, {}},
        {"keyed, release", 4, true, 5000, false, EEvent::kRelease, 1, false, {kUnkeyFire}, {}},
        {"unkey sent, free", 1, false, 200, false, EEvent::kFree, 0, false, {}, {}},
        {"unkey sent, busy elsewhere", 1, false, 200, false, EEvent::kBusyElsewhere, 0, false, {}, {}},
        {"idle with owner, release: nothing sent", 0, true, 5000, false, EEvent::kRelease, 0, false, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto key = ChannelKey();
        std::unique_ptr<CKeyingPhonePatch> patch;
        if (row.phonePatch) {
            patch = std::make_unique<CKeyingPhonePatch>();
        }
        // The busy source of the last report stays with the channel: start
        // each row from a report of this position.
        BusyHere(kFire);
        Free(kFire);
        CTrcTransmitState state{};
        state.m_nState = row.before;
        state.m_pHandler = row.owned ? &key->handler : nullptr;
        state.m_nTransmitting = row.before == 1 ? 1 : 0;
        // The unkey is placed in the past instead of moving the clock: 200 ms gives 99800, still
        // inside the 1 s limit, while 1001 ms is just beyond it.
        state.m_dwTime = m_now - row.sinceUnkey;
        Trc(kFire).SetTransmitState(state);
        // Drops whatever the preparing reports caused, so that the row sees only its own packets
        // and messages.
        Sent();
        m_messages.m_codes.clear();

        switch (row.event) {
            case EEvent::kKey:
                // Calls the handler directly, past RunKeyPressFlow(), so the state rules are
                // tested without the checks made on a press, and the 210 in the refused row comes
                // from TransmitOnChannel() itself.
                key->handler.TransmitOnChannel(Card(kFire), 1, 0, 0);
                break;
            case EEvent::kRelease:
                key->handler.TransmitOnChannel(Card(kFire), 0, 0, 0);
                break;
            case EEvent::kBusyHere:
                BusyHere(kFire);
                break;
            case EEvent::kBusyElsewhere:
                BusyElsewhere(kFire);
                break;
            case EEvent::kFree:
            case EEvent::kFreeElsewhere:
                Free(kFire);
                break;
        }
        EXPECT_EQ(State(kFire).m_nState, row.after);
        EXPECT_EQ(State(kFire).m_pHandler, row.ownedAfter ? &key->handler : nullptr);
        EXPECT_EQ(Sent(), row.sent);
        EXPECT_EQ(m_messages.m_codes, row.messages);
        // Leaves no pending request or owner behind for the reports that open the next row.
        Trc(kFire).SetTransmitState({});
    }
}

// What ends a keyed channel, and what must not key it again.
TEST_F(CTransmitTest, WhatReleasesAKeyedChannel) {
    // A key refused by another position's busy is keyed again when the
    // channel comes free while it is held ...
    auto key = ChannelKey();
    ASSERT_EQ(Key(key->handler, 1), 1);
    // The request drops to 0, yet the key stays the owner, and that is why the following free
    // report sends a second key packet.
    BusyElsewhere(kFire);
    EXPECT_EQ(State(kFire).m_nState, 0);
    Sent();
    Free(kFire);
    EXPECT_EQ(Sent(), std::vector<Bytes>{kKeyFire});
    EXPECT_EQ(State(kFire).m_nState, 2);

    // ... but not once it was released.
    BusyElsewhere(kFire);
    m_now += 300;
    ASSERT_EQ(Key(key->handler, 0), 1);
    EXPECT_EQ(State(kFire).m_pHandler, nullptr);
    Free(kFire);
    // Covers the release too: with the request at 0 there is no transmit to end, so neither the
    // release nor the free report may send anything.
    EXPECT_EQ(Sent(), std::vector<Bytes>{});
    EXPECT_EQ(State(kFire).m_nState, 0);

    // A release refused while the card is down still lets go: the channel
    // is not keyed again when it comes free later.
    Free(kFire);
    m_now += 2000;
    ASSERT_EQ(Key(key->handler, 1), 1);
    BusyHere(kFire);
    // With the card off line the release is refused and returns 0. If the key stayed the owner,
    // the busy and free reports below would key the channel with nobody pressing.
    Card(kFire)->SetCardState(CRtCardDef::kCardOffLine);
    m_now += 300;
    EXPECT_EQ(Key(key->handler, 0), 0);
    Card(kFire)->SetCardState(CRtCardDef::kCardReady);
    Free(kFire);
    // Another position's busy followed by free is the sequence that keyed the channel again in the
    // first part, so it is repeated here to show that the owner is really gone.
    BusyElsewhere(kFire);
    Sent();
    Free(kFire);
    EXPECT_EQ(Sent(), std::vector<Bytes>{});
    EXPECT_EQ(State(kFire).m_pHandler, nullptr);
    Trc(kFire).SetTransmitState({});

    // A screen key destroyed while its press holds the channel unkeys it.
    {
        // A CRtFunction with a key view, unlike the bare handler of CTransmitKey. Leaving the
        // block destroys it while the channel is keyed, and the checks after the block look at
        // what that sent.
        CRtFunction screenKey(std::make_unique<CButtonKeyView>(TransmitData(BIND_TRC), 1, "Xmit"));
        screenKey.CreateHandler(0);
        ASSERT_NE(dynamic_cast<CTransmitHndlr*>(screenKey.GetHandler()), nullptr);
        int event = 1;
        ASSERT_EQ(screenKey.GetHandler()->CanPress(event), 1);
        screenKey.GetHandler()->OnKey(nullptr, 1, nullptr, 1);
        BusyHere(kFire);
        EXPECT_EQ(State(kFire).m_nState, 4);
        // Discards the key packet, so that the unkey from the destructor is the only one left to
        // compare.
        Sent();
    }
    EXPECT_EQ(Sent(), std::vector<Bytes>{kUnkeyFire});
    EXPECT_EQ(State(kFire).m_nState, 1);
    EXPECT_EQ(State(kFire).m_pHandler, nullptr);
    EXPECT_FALSE(CaptionStatusStack().Contains(CCaptionStatusStack::kCodeFcc));

    // A keyless handler (a control command's) leaves the channel keyed for
    // the command that releases it, and is no owner once gone.
    Free(kFire);
    // Passes both the 1 s after an unkey and the 250 ms between presses, so that neither refuses
    // the next press.
    m_now += 2000;
    {
        auto command = ChannelKey();
        ASSERT_EQ(Key(command->handler, 1), 1);
    }
    EXPECT_EQ(Sent(), std::vector<Bytes>{kKeyFire});
    EXPECT_EQ(State(kFire).m_nState, 2);
    EXPECT_EQ(State(kFire).m_pHandler, nullptr);
    // A different handler, which never pressed, may release the channel: state 2 with no owner is
    // enough for the unkey to be sent.
    auto release = ChannelKey();
    ASSERT_EQ(Key(release->handler, 0), 1);
    EXPECT_EQ(Sent(), std::vector<Bytes>{kUnkeyFire});
}

// The press comes at 100000, the release at 100100, the dropped press at 100200 and the accepted
// one at 101200. The release is taken although only 100 ms have passed, since the limit applies to
// presses alone.
TEST_F(CTransmitTest, APressWithin250MsIsDroppedSilently) {
    auto key = ChannelKey(3);
    ASSERT_EQ(Key(key->handler, 1), 1);
    m_now += 100;
    ASSERT_EQ(Key(key->handler, 0), 1);
    // The two reports bring the request back to idle, so the drop below cannot come from the 1 s
    // rule, which would also show message 210.
    BusyHere(kPolice);
    Free(kPolice);
    m_messages.m_codes.clear();
    m_now += 100;
    EXPECT_EQ(Key(key->handler, 1), 0);
    EXPECT_TRUE(m_messages.m_codes.empty());
    m_now += 1000;
    EXPECT_EQ(Key(key->handler, 1), 1);
    EXPECT_EQ(Sent(),
              (std::vector<Bytes>{
                  kKeyPolice, {0x00, 0x13, 0x00, 0x34, 0x00, 0x00, 0x03, 0x00, 0x00, 0x05}, kKeyPolice}));
}

TEST_F(CTransmitTest, RefusedPressesShowWhy) {
    AddCard<CTriInfo>("Receivers", 2, 1);
    Build();
    Card(kOwnAddress)->SetAudioSlots(0x21, kAudioSlot, 0, 0);
    struct Row {
        const char* name;
        uint16_t kind;
        uint16_t cage;
        uint16_t slot;
        int code;
    };
    // Each row leads to its own message code: 31 for a channel that cannot transmit, 2 for a
    // position in the rack without a card, and 10 for an empty selection.
    const std::vector<Row> rows = {
        {"receive-only channel", BIND_TRI, 2, 1, 31},
        {"no card", BIND_TRC, 4, 4, 2},
        {"nothing selected", BIND_SELECTED_CHANNEL, 0, 0, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_messages.m_codes.clear();
        std::unique_ptr<CData> data = TransmitData(row.kind, row.slot);
        // TransmitData() fixes the cage at 1, so the row's cage is written afterwards.
        data->m_card.m_wCage = row.cage;
        CTransmitKey key(std::move(data));
        EXPECT_EQ(Key(key.handler, 1), 0);
        EXPECT_EQ(m_messages.m_codes, std::vector<int>{row.code});
    }
    EXPECT_TRUE(Sent().empty());

    // While one Transmit key holds the position's transmit, another is
    // refused with 210, even on another channel.
    auto fire = ChannelKey(2);
    auto police = ChannelKey(3);
    // Only the position's owner is set; both channels stay idle. The refusal therefore comes from
    // the ownership and not from the state of Police.
    SetTransmitOwner(&fire->handler);
    m_messages.m_codes.clear();
    EXPECT_EQ(Key(police->handler, 1), 0);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{210});
}

// A list transmit sends one packet to 0xFFFF instead of one per channel. After the 7-byte header
// come a count and eight entries of 30 bytes, 1 + 8 * 30 = 241 (0xF1), and each used entry starts
// with the bytes of the single-channel packet.
TEST_F(CTransmitTest, ListTransmitPacksEightChannelsInOnePacket) {
    CCardArray list(256);
    list.Add(Card(kFire));
    list.Add(Card(kPolice));
    auto key = std::make_unique<CTransmitKey>(TransmitData(BIND_SELECTED_CHANNEL));
    ASSERT_EQ(key->handler.TransmitOnChannels(list, 1, 1, 1), 2);
    std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1U);
    const Bytes& packet = sent[0];
    ASSERT_EQ(packet.size(), 7U + 241U);
    EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 8),
              (Bytes{0xFF, 0xFF, 0x00, 0x34, 0x0C, 0x08, 0xF1, 0x02}));
    EXPECT_EQ(Bytes(packet.begin() + 8, packet.begin() + 22), kKeyFire);
    EXPECT_EQ(Bytes(packet.begin() + 38, packet.begin() + 52), kKeyPolice);
    // Two entries end at 8 + 2 * 30 = 68; the remaining 180 bytes are the six unused entries and
    // must be zero.
    EXPECT_EQ(std::count(packet.begin() + 68, packet.end(), 0), 248 - 68);
    // A list transmit makes the handler the owner for the whole position as well as for each
    // channel. The release clears the position's owner.
    EXPECT_EQ(TransmitOwner(), &key->handler);
    EXPECT_EQ(ThePositionState().GetTransmitCount(), 2);
    EXPECT_EQ(State(kPolice).m_pHandler, &key->handler);

    ASSERT_EQ(key->handler.TransmitOnChannels(list, 0, 1, 1), 2);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1U);
    // Key and unkey share the opcode 0x0C; only the sub-type byte tells them apart, 0x08 for
    // keying and 0xF8 for letting go.
    EXPECT_EQ(Bytes(sent[0].begin() + 4, sent[0].begin() + 8), (Bytes{0x0C, 0xF8, 0xF1, 0x02}));
    EXPECT_EQ(Bytes(sent[0].begin() + 8, sent[0].begin() + 18), kUnkeyFire);
    EXPECT_EQ(TransmitOwner(), nullptr);
    EXPECT_EQ(State(kFire).m_nState, 1);

    // A release after one channel's key was refused by another position's
    // busy unkeys only the other, in the first entry.
    m_now += 2000;
    Trc(kFire).SetTransmitState({});
    Trc(kPolice).SetTransmitState({});
    ASSERT_EQ(key->handler.TransmitOnChannels(list, 1, 1, 1), 2);
    // Fire falls back to 0 while Police stays at key sent, so the release has one channel to
    // unkey. It returns 1, and Police moves up into the first entry instead of leaving a gap.
    BusyElsewhere(kFire);
    Sent();
    ASSERT_EQ(key->handler.TransmitOnChannels(list, 0, 1, 1), 1);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0][7], 1);
    EXPECT_EQ(Bytes(sent[0].begin() + 8, sent[0].begin() + 18),
              (Bytes{0x00, 0x13, 0x00, 0x34, 0x00, 0x00, 0x03, 0x00, 0x00, 0x05}));
    // The channel left out of the packet loses its owner too; otherwise it would be keyed when the
    // other position frees it.
    EXPECT_EQ(State(kFire).m_pHandler, nullptr);
}

TEST_F(CTransmitTest, ListTransmitKeysAtMostEightButCountsEveryChannel) {
    // Slots 4 to 11 become the indexes 0x14 to 0x1B; with Fire and Police that makes ten channels,
    // two more than one packet holds. The eighth is 0x19, the last one expected to be keyed.
    for (uint16_t slot = 4; slot <= 11; ++slot) {
        AddCard<CTrcInfo>("Ch" + std::to_string(slot), 1, slot);
    }
    Build();
    Card(kOwnAddress)->SetAudioSlots(0x21, kAudioSlot, 0, 0);
    CCardArray list(256);
    for (uint16_t index = 0x12; index <= 0x1B; ++index) {
        list.Add(Card(index));
    }
    ThePositionState().AddTransmitCount(9995);
    auto key = std::make_unique<CTransmitKey>(TransmitData(BIND_SELECTED_CHANNEL));
    ASSERT_EQ(key->handler.TransmitOnChannels(list, 1, 1, 1), 8);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0][7], 8);
    EXPECT_EQ(State(0x19).m_nState, 2);
    EXPECT_EQ(State(0x1A).m_nState, 0);  // the ninth and tenth are not keyed
    EXPECT_EQ(State(0x1B).m_nState, 0);
    // 9995 + 10 passes 9999 and wraps.
    EXPECT_EQ(ThePositionState().GetTransmitCount(), 6);
}

// A keyed channel reports back to its keys: the busy event by kind, with
// this position's transmit marked.
TEST_F(CTransmitTest, BusyReportsRaiseTheChannelBusyEvent) {
    struct Row {
        const char* name;
        bool busy;
        uint8_t type;
        uint16_t source;
        std::vector<std::string> events;
    };
    // An expected entry reads event, channel index (18 is 0x12) and two values. The first is 4 for
    // a transmit of this position and the second is the busy flag. Among these rows the 4 appears
    // for types 0 and 5 from the own address, while types 6 and 7 report 0 even from there, and
    // type 2 raises nothing.
    const std::vector<Row> rows = {
        {"free", false, 0, kOwnAddress, {"E163@18:0,0", "E161@18:0,16777217+src"}},
        {"transmit here", true, 0, kOwnAddress, {"E163@18:4,1"}},
        {"transmit elsewhere", true, 0, kOtherPosition, {"E163@18:0,1"}},
        {"kind 2", true, 1, kOtherPosition, {"E163@18:0,1"}},
        {"kind 3: nothing", true, 2, kOtherPosition, {}},
        {"kind 4 here", true, 5, kOwnAddress, {"E163@18:4,1"}},
        {"kind 5", true, 6, kOwnAddress, {"E163@18:0,1"}},
        {"kind 6", true, 7, kOwnAddress, {"E163@18:0,1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_notifications.Clear();
        Report(kFire, row.busy, row.type, row.source);
        EXPECT_EQ(m_notifications.Calls(), row.events);
    }
    // A channel that changes its frequency only locally reports none.
    Trc(kFire).m_nLocalFreqChange = 1;
    m_notifications.Clear();
    Free(kFire);
    EXPECT_EQ(m_notifications.Calls(), std::vector<std::string>{"E163@18:0,0"});
}

// Nothing keys a channel unless an operator pressed a key: every key of the
// transmit family on a channel, unpressed, through every kind of report.
TEST_F(CTransmitTest, NothingTransmitsWithoutAnOperatorAction) {
    // Each type is bound once to the channel and once to the selection, giving 26 keys. None is
    // pressed, so a keying packet could only come from a handler reacting to a report.
    const std::vector<uint16_t> family = {1, 10, 11, 14, 22, 37, 43, 59, 69, 73, 119, 120, 127};
    std::vector<std::unique_ptr<CRtFunction>> keys;
    for (uint16_t type : family) {
        for (uint16_t kind : {BIND_TRC, BIND_SELECTED_CHANNEL}) {
            std::unique_ptr<CData> data = CreateFunctionObject(type);
            ASSERT_NE(data, nullptr) << type;
            data->m_wBindingKind = kind;
            data->m_card.m_wCage = 1;
            data->m_card.m_wSlot = 2;
            auto key =
                std::make_unique<CRtFunction>(std::make_unique<CButtonKeyView>(std::move(data), 1, "K"));
            key->CreateHandler(0);
            keys.push_back(std::move(key));
        }
    }
    auto everyKey = [&](auto act) {
        for (auto& key : keys) {
            act(*key->GetHandler());
        }
    };
    // Runs busy and free for eight busy types from both sources, 32 reports. The free after each
    // busy matters most, because that is when a waiting key would be sent again.
    for (uint16_t source : {kOwnAddress, kOtherPosition}) {
        for (uint8_t type = 0; type <= 7; ++type) {
            Report(kFire, true, type, source);
            Report(kFire, false, type, source);
        }
    }
    CTransmitBaseHndlr::NotifyChannelBusy(kFire);
    CTransmitBaseHndlr::NotifyBusyGroup(0x80000000U | kFire);
    CTransmitBaseHndlr::NotifyBusyGroup(0xC0000000U | kFire);
    // Channel events a key may hear: select, frequency, failure, off line,
    // frequency report, busy, refresh.
    for (int event : {47, 16, 159, 160, 161, 163, 164, 165, 166}) {
        for (intptr_t value : {0, 1}) {
            everyKey([&](CKeyPressHndlr& handler) { handler.OnStatus(event, 0, value, nullptr); });
        }
    }
    everyKey([](CKeyPressHndlr& handler) { handler.Refresh(); });
    for (const Bytes& packet : Sent()) {
        const uint8_t opcode = packet[4];
        const uint8_t subtype = CardPacket::SubType(packet);
        // Decides from the opcode and sub-type whether a packet keys a channel; other packets are
        // allowed. Opcode 12 counts whatever its sub-type, so even a list unkey would fail here,
        // which keeps the check strict.
        const bool keys = opcode == 1 || opcode == 4 || opcode == 6 || opcode == 12 ||
                          ((opcode == 5 || opcode == 8 || opcode == 11) && subtype == 1) ||
                          (opcode == 74 && packet.size() > 7 && packet[7] != 0);
        EXPECT_FALSE(keys) << "opcode " << int(opcode) << " sub-type " << int(subtype);
    }
    EXPECT_EQ(State(kFire).m_nState, 0);
}

TEST_F(CTransmitTest, DemoModeAnswersForTheCard) {
    CRecordingServices posts;
    // No card report is played in this test: the press itself sets the busy state and its source,
    // and posts the channel index, 18 for 0x12.
    ThePositionState().SetState(PS_DEMO_MODE);
    auto key = ChannelKey();
    ASSERT_EQ(Key(key->handler, 1), 1);
    EXPECT_EQ(posts.Calls(), std::vector<std::string>{"P32797:18"});
    EXPECT_EQ(Trc(kFire).GetBusyState(), 1);
    EXPECT_EQ(Trc(kFire).IsBusyFromThisPosition(), 1);
    // The post is recorded by the test services, so the test runs the channel update itself.
    // Without it the request would still be at key sent.
    CTransmitBaseHndlr::UpdateChannelTransmitState(kFire);
    EXPECT_EQ(State(kFire).m_nState, 4);

    m_now += 300;
    ASSERT_EQ(Key(key->handler, 0), 1);
    EXPECT_EQ(Trc(kFire).GetBusyState(), 0);
    CTransmitBaseHndlr::UpdateChannelTransmitState(kFire);
    EXPECT_EQ(State(kFire).m_nState, 0);
}

// In Demo Mode a Timed-Toggle alert ends 2 s after the channel came busy,
// once, as the card would end its tone; a handler gone by then is not
// called.
TEST_F(CTransmitTest, DemoModeEndsATimedToggleAlertOnceAfterTwoSeconds) {
    CRecordingServices posts;
    ThePositionState().SetState(PS_DEMO_MODE);
    auto alertData = [] {
        std::unique_ptr<CData> data = CreateFunctionObject(1);
        data->m_wBindingKind = BIND_TRC;
        data->m_card.m_wCage = 1;
        data->m_card.m_wSlot = 2;
        // Button operation 0 is what makes this alert a timed toggle, as the IsTimedToggleAlert()
        // check below confirms.
        dynamic_cast<CAlert*>(data.get())->m_wButtonOperation = 0;
        return data;
    };
    // The argument is in tenths of a second, one TickAll() each. The fake clock does not move
    // meanwhile, so the 2 s are counted in ticks: 19 must do nothing and the 20th ends the alert.
    auto tickSeconds = [](int tenths) {
        for (int i = 0; i < tenths; ++i) {
            TheTimedObjList().TickAll();
        }
    };
    // The second pass destroys the handler before the time is up. The channel must still be freed
    // and the post made, so the end of the alert may not depend on the handler being alive.
    for (bool destroyFirst : {false, true}) {
        SCOPED_TRACE(destroyFirst ? "handler destroyed meanwhile" : "handler kept");
        auto alert = std::make_unique<CTransmitKey>(alertData());
        ASSERT_TRUE(CTransmitBaseHndlr::IsTimedToggleAlert(&alert->handler));
        // Moves well past the previous pass, so that its unkey does not count against the new
        // press.
        m_now += 5000;
        ASSERT_EQ(alert->handler.TransmitOnChannel(Card(kFire), 1, 0, 0), 1);
        CTransmitBaseHndlr::UpdateChannelTransmitState(kFire);
        EXPECT_EQ(State(kFire).m_nState, 4);
        posts.Clear();
        if (destroyFirst) {
            alert.reset();
        }
        tickSeconds(19);
        EXPECT_TRUE(posts.Calls().empty());
        tickSeconds(1);
        EXPECT_EQ(posts.Calls(), std::vector<std::string>{"P32797:18"});
        CTransmitBaseHndlr::UpdateChannelTransmitState(kFire);
        EXPECT_EQ(State(kFire).m_nState, 0);
        EXPECT_EQ(State(kFire).m_pHandler, nullptr);
        if (!destroyFirst) {
            EXPECT_EQ(State(kFire).m_nTransmitting, 1);
        }
        // Another 5 s of ticks must add no post, which shows that the timed entry does not run a
        // second time.
        tickSeconds(50);
        EXPECT_EQ(posts.Calls().size(), 1U);
        Trc(kFire).SetTransmitState({});
    }
}

TEST_F(CTransmitTest, AFreeChannelOfTheRunningPhonePatchIsKeyedAgainByIt) {
    CRecordingServices posts;
    CPatchOn patch(Card(kFire));
    // Unkeyed here, then free: the phone patch keys it again.
    SetState(kFire, CTransmitBaseHndlr::kUnkeySent, nullptr, 1);
    BusyHere(kFire);
    Free(kFire);
    // Free after another position's transmit, nobody waiting to key.
    BusyElsewhere(kFire);
    Free(kFire);
    // Another channel is not the phone patch's.
    SetState(kPolice, CTransmitBaseHndlr::kUnkeySent, nullptr, 1);
    BusyHere(kPolice);
    Free(kPolice);
    // Two posts for Fire, one from each free report, and none for 19 (Police), which went through
    // the same steps as Fire's first part.
    EXPECT_EQ(posts.Calls(), (std::vector<std::string>{"P1042:18", "P1042:18"}));
}

TEST_F(CTransmitTest, BusyListsTellTheListedChannels) {
    AddCard<CTrcInfo>("Ems", 1, 4);
    Build();
    // The last argument is the frequency counted from 0, so 2 means frequency 3.
    const uint16_t fireKey = CPositionState::MakeChannelKey(Card(kFire), 0, 2);
    // Fire on frequency 3 busies Police at its frequency 1 (current) and
    // Ems at its frequency 2 (not current).
    ThePositionRuntime().LocalBusyMap().Add(
        fireKey, ChannelKeyItem(CPositionState::MakeChannelKey(Card(kPolice), 0, 0)));
    ThePositionRuntime().LocalBusyMap().Add(fireKey,
                                            ChannelKeyItem(CPositionState::MakeChannelKey(Card(0x14), 0, 1)));
    ThePositionRuntime().CrossBusyMap().Add(
        fireKey, ChannelKeyItem(CPositionState::MakeChannelKey(Card(kPolice), 0, 0)));
    // The argument packs the channel in the low 16 bits, the frequency index from bit 16, bit 30
    // for the local busy list (clear for the cross busy list) and bit 31 for busy. Here that is
    // 0xC0020012. Local entries raise event 165 and cross entries 164, and busy is reported as 1
    // only where the listed frequency is the current one, so Ems (20) gets 0.
    CTransmitBaseHndlr::NotifyBusyGroup(0xC0000000U | 2U << 16 | kFire);
    CTransmitBaseHndlr::NotifyBusyGroup(0x40000000U | 2U << 16 | kFire);
    CTransmitBaseHndlr::NotifyBusyGroup(0x80000000U | 2U << 16 | kFire);
    CTransmitBaseHndlr::NotifyBusyGroup(0x80000000U | 1U << 16 | kFire);  // nothing listed
    EXPECT_EQ(m_notifications.Calls(), (std::vector<std::string>{"E165@19:0,1", "E165@20:0,0", "E165@19:0,0",
                                                                 "E165@20:0,0", "E164@19:0,1"}));
}

// A Transmit key on the selected channels keys them all in one list
// transmit, and unkeys them the same way.
TEST_F(CTransmitTest, SelectedChannelKeyKeysTheSelection) {
    ResetSelectionState();
    // Allows both channels to be selected at once; the list transmit below needs a selection of
    // two.
    SetSimulSelectMode(true);
    // Declared before the handlers, whose plain pointers refer to these objects, so the data is
    // destroyed last.
    std::vector<std::unique_ptr<CData>> data;
    std::vector<std::unique_ptr<CSelectHndlr>> selects;
    for (uint16_t slot : {2, 3}) {
        data.push_back(Function(47, BIND_TRC, 1, slot));
        auto select = std::make_unique<CSelectHndlr>();
        select->m_pFunctionData = data.back().get();
        select->RegisterHandler();
        select->InitHandler();
        ASSERT_EQ(Key(*select, 1), 1);
        selects.push_back(std::move(select));
    }
    // Clears anything the select keys sent, so that the next packet is the transmit.
    Sent();
    auto key = std::make_unique<CTransmitKey>(TransmitData(BIND_SELECTED_CHANNEL));
    ASSERT_EQ(Key(key->handler, 1), 1);
    std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 8),
              (Bytes{0xFF, 0xFF, 0x00, 0x34, 0x0C, 0x08, 0xF1, 0x02}));
    EXPECT_EQ(Bytes(sent[0].begin() + 8, sent[0].begin() + 22), kKeyFire);
    EXPECT_EQ(Bytes(sent[0].begin() + 38, sent[0].begin() + 52), kKeyPolice);
    EXPECT_EQ(TransmitOwner(), &key->handler);

    m_now += 300;
    ASSERT_EQ(Key(key->handler, 0), 1);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(Bytes(sent[0].begin() + 4, sent[0].begin() + 8), (Bytes{0x0C, 0xF8, 0xF1, 0x02}));
    EXPECT_EQ(TransmitOwner(), nullptr);
    EXPECT_EQ(State(kFire).m_nState, 1);
    EXPECT_EQ(State(kPolice).m_nState, 1);
    // The select handlers go before the selection is reset, and the shared mode is switched back
    // so that it does not carry over into other tests.
    selects.clear();
    ResetSelectionState();
    SetSimulSelectMode(false);
}

// The roads by which a key's release comes: its view, and a macro step's
// latching press and its release.
TEST_F(CTransmitTest, ReleasesThroughTheKeyViewAndAMacroStep) {
    // Here the release passes through a function with a key view; Key() in the other tests works
    // on the bare handler.
    CRtFunction view(std::make_unique<CButtonKeyView>(TransmitData(BIND_TRC), 2, "Xmit"));
    view.CreateHandler(0);
    ASSERT_EQ(RunKeyPressFlow(view, 1, nullptr), 1);
    m_now += 300;
    RunKeyPressFlow(view, 0, nullptr);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kKeyFire, kUnkeyFire}));
    EXPECT_EQ(State(kFire).m_nState, 1);

    std::unique_ptr<CData> data = TransmitData(BIND_TRC, 3);
    CRtFunction step;
    // With no view to supply function data, the handler type is given by number and the data
    // pointer is set by hand. The data is declared first so that it outlives the step.
    step.CreateHandler(kTypeTransmit);
    step.GetHandler()->m_pFunctionData = data.get();
    // The value -1 is the latching press: it keys the channel just as 1 does, and the later 0
    // releases it.
    ASSERT_EQ(RunKeyPressFlow(step, -1, nullptr), 1);
    EXPECT_EQ(State(kPolice).m_nState, 2);
    m_now += 300;
    RunKeyPressFlow(step, 0, nullptr);
    EXPECT_EQ(Sent(),
              (std::vector<Bytes>{kKeyPolice, {0x00, 0x13, 0x00, 0x34, 0x00, 0x00, 0x03, 0x00, 0x00, 0x05}}));
    EXPECT_EQ(State(kPolice).m_nState, 1);
}

// The telephone lines hear of each press and release once, as keyed (1) or
// let go (0), whatever road the key takes: twice would key the conference
// channels a second time (message 210), and a macro step's latching press
// told 0 would give the line microphones back while the channel transmits.
TEST_F(CTransmitTest, TheTelephoneLinesHearEachPressAndReleaseOnce) {
    // Declared first and so destroyed last; the keys below never run without it.
    CRecordingKeyFamilyHost lines;

    auto key = ChannelKey();
    ASSERT_EQ(Key(key->handler, 1), 1);
    EXPECT_EQ(lines.m_calls, std::vector<std::string>{"T1"});
    m_now += 300;
    ASSERT_EQ(Key(key->handler, 0), 1);
    EXPECT_EQ(lines.m_calls, (std::vector<std::string>{"T1", "T0"}));

    lines.m_calls.clear();
    std::unique_ptr<CData> data = TransmitData(BIND_TRC, 3);
    CRtFunction step;
    step.CreateHandler(kTypeTransmit);
    step.GetHandler()->m_pFunctionData = data.get();
    ASSERT_EQ(RunKeyPressFlow(step, -1, nullptr), 1);
    EXPECT_EQ(lines.m_calls, std::vector<std::string>{"T1"});
    m_now += 300;
    RunKeyPressFlow(step, 0, nullptr);
    EXPECT_EQ(lines.m_calls, (std::vector<std::string>{"T1", "T0"}));

    // A key on the selected channels with one channel selected.
    lines.m_calls.clear();
    // The first part left Fire at unkey sent. Clearing the state and moving the clock by 2 s lets
    // the new key press without a refusal.
    Trc(kFire).SetTransmitState({});
    m_now += 2000;
    ResetSelectionState();
    std::unique_ptr<CData> selectData = Function(47, BIND_TRC, 1, 2);
    CSelectHndlr select;
    select.m_pFunctionData = selectData.get();
    select.RegisterHandler();
    select.InitHandler();
    ASSERT_EQ(Key(select, 1), 1);
    auto selected = std::make_unique<CTransmitKey>(TransmitData(BIND_SELECTED_CHANNEL));
    ASSERT_EQ(Key(selected->handler, 1), 1);
    EXPECT_EQ(State(kFire).m_nState, 2);
    // The selection takes a different way to the channel than a key bound to it, so a second "T1"
    // here would mean that both levels told the lines.
    EXPECT_EQ(lines.m_calls, std::vector<std::string>{"T1"});
    m_now += 300;
    ASSERT_EQ(Key(selected->handler, 0), 1);
    EXPECT_EQ(lines.m_calls, (std::vector<std::string>{"T1", "T0"}));
    ResetSelectionState();
}

// When a channel already transmits, a press is refused with 210, except
// that the phone patch or an EIP alert holding it lets other keys on, and a
// release always goes ahead.
TEST_F(CTransmitTest, TransmittingRefusesAPressUnlessThePatchOrAnEipAlertHoldsIt) {
    class CPatchKeys : public CKeyFamilyHost {
    public:
        explicit CPatchKeys(const CKeyPressHndlr* patch) : m_patch(patch) { InstallKeyFamilyHost(this); }
        ~CPatchKeys() override { InstallKeyFamilyHost(nullptr); }
        CPatchKeys(const CPatchKeys&) = delete;
        CPatchKeys& operator=(const CPatchKeys&) = delete;
        // Compares addresses only, so the test decides which handler counts as the phone patch's.
        bool IsPhonePatchHndlr(const CKeyPressHndlr* handler) override { return handler == m_patch; }

    private:
        const CKeyPressHndlr* m_patch;
    };
    auto key = ChannelKey();
    auto other = ChannelKey();
    auto eipData = [] {
        std::unique_ptr<CData> data = CreateFunctionObject(69);
        data->m_wBindingKind = BIND_TRC;
        data->m_card.m_wCage = 1;
        data->m_card.m_wSlot = 2;
        return data;
    };
    std::unique_ptr<CData> eipFunction = eipData();
    CTransmitHndlr eip;  // a transmit handler of the EIP Alert's function type
    eip.m_pFunctionData = eipFunction.get();
    eip.RegisterHandler();
    CPatchKeys patch(&other->handler);
    struct Row {
        const char* name;
        CTransmitBaseHndlr* owner;
        bool eipHolds;
        CTransmitBaseHndlr* asking;
        int pressMode;
        int code;
    };
    // The code is 210 for a refusal and 0 for going ahead. In the first two rows the key asking is
    // the one that holds the channel: its new press is refused, its release is not. The last two
    // differ only in the asker, as an EIP alert gives way to other keys but not to another EIP
    // alert.
    const std::vector<Row> rows = {
        {"another key holds it: press", &key->handler, false, &key->handler, 1, 210},
        {"another key holds it: release", &key->handler, false, &key->handler, 0, 0},
        {"the phone patch holds it", &other->handler, false, &key->handler, 1, 0},
        {"an EIP alert holds it", nullptr, true, &key->handler, 1, 0},
        {"an EIP alert holds it, another EIP alert asks", nullptr, true, &eip, 1, 210},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTrcTransmitState state{};
        state.m_nState = CTransmitBaseHndlr::kKeyed;
        state.m_pHandler = row.owner;
        // The EIP alert is held in a field of its own, so a channel can be keyed with no
        // m_pHandler and still be held.
        state.m_pEipOwner = row.eipHolds ? &eip : nullptr;
        Trc(kFire).SetTransmitState(state);
        EXPECT_EQ(CTransmitBaseHndlr::GetTransmitCode(row.pressMode, row.asking, nullptr), row.code);
    }
    // The state points to handlers local to this test, so it is cleared before they are destroyed.
    Trc(kFire).SetTransmitState({});
    // A code alone does not mean refusal: AcceptCode() lets 102 pass and stops at 210.
    EXPECT_EQ(CTransmitBaseHndlr::AcceptCode(102, 0), 1);
    EXPECT_EQ(CTransmitBaseHndlr::AcceptCode(210, 0), 0);
}

}  // namespace

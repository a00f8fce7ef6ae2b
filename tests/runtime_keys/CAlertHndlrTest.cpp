/*
 * Checks an alert key by the packets it sends and by the transmit state it leaves on its channel.
 * Event plays a press (1) or a release (0), Sent hands over the packets gathered since its last
 * call, and ReportBusy plays the card's answer. A momentary alert is unkeyed by the release, while
 * a timed toggle ends with the card's free report, or with a two-second timer in demo mode. Tests
 * that key the same channel again let it go free in between through EndTransmit.
 */
#include "runtime/keys/radio/CAlertHndlr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/functions/CAlert.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/threads/CTimedObjList.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"
#include "tests/support/CRecordingServices.h"

namespace {

// Values for m_wButtonOperation: with 0 the tones run out by themselves after the press, with 1
// they last until the release.
constexpr uint16_t kTimedToggle = 0;
constexpr uint16_t kMomentary = 1;

class CAlertHndlrTest : public CTransmitFamilyTest {
protected:
    // The card reports the channel busy from here, then free.
    void EndTransmit() {
        // Sending an unkey does not free the channel by itself. It takes the card's free report to
        // bring the state back to kIdle, so that the next key finds the channel idle.
        ReportBusy(0, true, kOwnAddress);
        ReportBusy(0, false, kOwnAddress);
    }
    static std::unique_ptr<CAlert> AlertData(uint16_t operation, uint16_t kind = BIND_TRC) {
        auto data = Bound<CAlert>(kind);
        // The two tones differ in both frequency and duration, so a mix-up of their fields would
        // show in the packet: 1.0 s becomes 0x03E8 (1000 ms) and 0.5 s becomes 0x01F4 (500 ms).
        data->m_fFirstToneFrequency = 1000.0F;
        data->m_fFirstToneDuration = 1.0F;
        data->m_fSecondToneFrequency = 2000.0F;
        data->m_fSecondToneDuration = 0.5F;
        data->m_fLevel = -10.0F;
        data->m_wCycles = 2;
        data->m_bInhibitKeying = 1;
        data->m_wButtonOperation = operation;
        return data;
    }
};

// The channel's 1000 Hz burst, 1000 Hz / 1 s and 2000 Hz / 0.5 s at -10 dBm,
// 2 cycles, keying inhibited.
const Bytes kAlertKey{0x00, 0x12, 0x00, 0x34, 0x04, 0x08, 0x13, 0x00, 0x10, 0x1F, 0xFF, 0x00, 0x1F,
                      0xFF, 0x20, 0x86, 0x03, 0xE8, 0x3F, 0xFF, 0x20, 0x86, 0x01, 0xF4, 0x02, 0x01};
// Index 6 holds the number of bytes after it: 3 here, and 0x13 = 19 in the 26 bytes of kAlertKey.
const Bytes kUnkey{0x00, 0x12, 0x00, 0x34, 0x00, 0x00, 0x03, 0x00, 0x00, 0x05};

TEST_F(CAlertHndlrTest, AMomentaryAlertSendsItsTonesWhileHeld) {
    // The burst belongs to the card, not to the alert's data. Its 1000 Hz gives the 1F FF at
    // indexes 9 and 10 of kAlertKey.
    Trc().SetBurstToneFrequency(1000.0F);
    Key key = MakeKey(AlertData(kMomentary));
    ASSERT_NE(key.Handler<CAlertHndlr>(), nullptr);
    EXPECT_EQ(Event(key, 1), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kAlertKey}));
    EXPECT_EQ(TransmitState().m_nState, CTransmitBaseHndlr::kKeySent);
    Event(key, 0);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kUnkey}));
    // An alert is not counted as a transmit.
    for (const std::string& call : m_frame.m_calls) {
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test.
        EXPECT_NE(call.rfind("P32776", 0), 0U) << call;
    }

    // A key that goes while its alert is keyed unkeys the channel first.
    EndTransmit();
    // Puts the second press beyond the 250 ms guard against repeated presses.
    m_clock.AdvanceTicks(300);
    Event(key, 1);
    Sent();
    key.function.reset();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kUnkey}));
    EXPECT_EQ(TransmitState().m_pHandler, nullptr);
}

TEST_F(CAlertHndlrTest, ACycleCountAboveAByteSendsTheMostTheCardTakes) {
    Trc().SetBurstToneFrequency(1000.0F);
    auto data = AlertData(kMomentary);
    data->m_wCycles = 1027;  // only a hand-made screen file holds this; its low byte is 3
    Key key = MakeKey(std::move(data));
    Event(key, 1);
    Bytes expected = kAlertKey;
    // Index 24 is the cycle count. 1027 is held at 255, where plain truncation would have sent 3.
    expected[24] = 0xFF;
    EXPECT_EQ(Sent(), (std::vector<Bytes>{expected}));
}

TEST_F(CAlertHndlrTest, ATimedToggleAlertIsRefusedWhileAPhoneIsOnLine) {
    struct Case {
        uint16_t operation;
        bool linesOnline;
        bool bargeIn;
        int code;
    };
    // Either condition alone is enough to refuse a timed toggle, and a momentary alert passes even
    // with both set. Code 0 stands for an accepted press: no message and one packet.
    const Case cases[] = {
        {kTimedToggle, true, false, 1130},
        {kTimedToggle, false, true, 1130},
        {kTimedToggle, false, false, 0},
        {kMomentary, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.operation << c.linesOnline << c.bargeIn);
        m_familyHost.m_linesOnline = c.linesOnline;
        m_familyHost.m_bargeIn = c.bargeIn;
        m_messages.m_codes.clear();
        Key key = MakeKey(AlertData(c.operation));
        EXPECT_EQ(Event(key, 1), c.code == 0 ? 1 : 0);
        EXPECT_EQ(m_messages.m_codes, c.code == 0 ? std::vector<int>{} : std::vector<int>{c.code});
        EXPECT_EQ(Sent().size(), c.code == 0 ? 1U : 0U);
        // Destroying the key can itself send an unkey, so that packet is dropped and the channel
        // freed before the next case presses.
        key.function.reset();
        Sent();
        EndTransmit();
    }
}

TEST_F(CAlertHndlrTest, ATimedToggleAlertEndsWithTheCardsFreeReport) {
    Key key = MakeKey(AlertData(kTimedToggle), 1);
    auto* handler = key.Handler<CAlertHndlr>();
    Event(key, 1);
    // Sets the pressed look directly, so that the 0 read after the free report shows a real
    // change.
    key.view->SetState(1, nullptr, 1);
    ReportBusy(0, true, kOwnAddress);
    EXPECT_EQ(TransmitState().m_nState, CTransmitBaseHndlr::kKeyed);
    ReportBusy(0, false, kOwnAddress);
    EXPECT_EQ(TransmitState().m_nState, CTransmitBaseHndlr::kIdle);
    EXPECT_EQ(TransmitState().m_pHandler, nullptr);
    EXPECT_EQ(handler->GetOnFlag(), 0);
    EXPECT_EQ(key.view->GetState(), 0);
    // The tone ended by itself: no unkey goes out.
    EXPECT_EQ(Sent().size(), 1U);
}

TEST_F(CAlertHndlrTest, InDemoModeATimedToggleAlertEndsOnceAfterTwoSeconds) {
    // Posted messages are only recorded, not delivered, so the test calls
    // UpdateChannelTransmitState itself wherever one would have led to it.
    CRecordingServices posted;
    ThePositionState().SetState(PS_DEMO_MODE);
    Key key = MakeKey(AlertData(kTimedToggle), 1);
    Event(key, 1);
    key.view->SetState(1, nullptr, 1);
    CTransmitBaseHndlr::UpdateChannelTransmitState(kTrc);  // the posted "Channel Busy"
    EXPECT_EQ(TransmitState().m_nState, CTransmitBaseHndlr::kKeyed);
    posted.Clear();
    // Two seconds are 20 ticks of 0.1 s: 19 must post nothing, and the next one posts the message
    // for channel 18, which is 0x12.
    for (int tick = 0; tick < 19; ++tick) {
        TheTimedObjList().TickAll();
    }
    EXPECT_TRUE(posted.Calls().empty());
    TheTimedObjList().TickAll();
    EXPECT_EQ(posted.Calls(), (std::vector<std::string>{"P32797:18"}));
    CTransmitBaseHndlr::UpdateChannelTransmitState(kTrc);
    EXPECT_EQ(key.view->GetState(), 0);
    EXPECT_EQ(TransmitState().m_nState, CTransmitBaseHndlr::kIdle);
    // Another 40 ticks cover two more full periods, so a timer that repeated would have posted
    // again.
    for (int tick = 0; tick < 40; ++tick) {
        TheTimedObjList().TickAll();
    }
    EXPECT_EQ(posted.Calls().size(), 1U);
}

TEST_F(CAlertHndlrTest, TheCellReleaseUnderATimedToggleAlertOnlyEndsTheMode) {
    constexpr uint16_t kTypeChannelCell = 14;
    for (const uint16_t operation : {kTimedToggle, kMomentary}) {
        SCOPED_TRACE(operation);
        Key key = MakeKey(AlertData(operation, BIND_CHANNEL_CELL_CONTROL), 1);
        Key cell = MakeKey(Function(kTypeChannelCell, BIND_TRC, 1, 2));
        CKeyPressHndlr* handler = key.function->GetHandler();
        Event(key, 1);
        // The pending alert takes the cell's press as its own and keys the cell's channel. Reading
        // Sent afterwards empties the record, so the release is judged only by what it adds.
        handler->OnOtherKey(cell.function.get(), 1, nullptr, 0);
        EXPECT_EQ(Sent().size(), 1U);
        EXPECT_EQ(handler->OnOtherKey(cell.function.get(), 0, nullptr, 0), 1);
        EXPECT_EQ(GetPendingModeFunction(), nullptr);
        EXPECT_EQ(Sent(), operation == kMomentary ? std::vector<Bytes>{kUnkey} : std::vector<Bytes>{});
        key.function.reset();
        Sent();
        EndTransmit();
    }
}

TEST_F(CAlertHndlrTest, TheModesEndShowsTheKeyReleasedWithoutAnnouncing) {
    Key key = MakeKey(AlertData(kTimedToggle, BIND_CHANNEL_CELL_CONTROL), 1);
    CKeyPressHndlr* handler = key.function->GetHandler();
    Event(key, 1);
    key.view->SetState(1, nullptr, 1);
    // Drops what the press announced, so that the empty list below speaks for EndMode alone.
    m_notifications.Clear();
    handler->EndMode(CAlertHndlr::kFunctionType, 0, nullptr);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(key.view->GetState(), 0);
    EXPECT_TRUE(m_notifications.Calls().empty());

    Event(key, 1);
    key.view->SetState(1, nullptr, 1);
    // The notice comes from a second handler, not from the key's own, and must release the key
    // just as EndMode did.
    CAlertHndlr other;
    handler->OnNotify(CAlertHndlr::kFunctionType, 32, 0, &other);
    EXPECT_EQ(key.view->GetState(), 0);
}

}  // namespace

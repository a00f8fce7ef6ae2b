/*
 * Checks that a monitor key opens a channel's monitor while held, closes it again after a short
 * tap, and closes it when the key is destroyed. MakeKey supplies the view and function, key events
 * drive the handler, and the timed-object list is ticked by hand. Sent hands over the packets
 * since its previous call and forgets them, so the order of those calls matters.
 */
#include "runtime/keys/radio/CMonitorHndlr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/functions/PlainTransmitFunctions.h"
#include "runtime/core/threads/CTimedObjList.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"

namespace {

using CMonitorHndlrTest = CTransmitFamilyTest;

// Both packets go to channel 0x12 from position 0x34 and differ only in the last byte, 1 to open
// and 0 to close.
const Bytes kMonitorOn{0x00, 0x12, 0x00, 0x34, 0x4A, 0x00, 0x01, 0x01};
const Bytes kMonitorOff{0x00, 0x12, 0x00, 0x34, 0x4A, 0x00, 0x01, 0x00};

TEST_F(CMonitorHndlrTest, HeldKeyMonitorsTheChannel) {
    Key key = MakeKey(Bound<CMonitor>(BIND_TRC));
    ASSERT_NE(key.Handler<CMonitorHndlr>(), nullptr);
    Event(key, 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kMonitorOn}));
    EXPECT_EQ(TransmitState().m_nState, CTransmitBaseHndlr::kIdle);  // not a transmit
    Event(key, 0);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kMonitorOff}));
    std::vector<std::string> announced;
    for (const std::string& call : m_notifications.Calls()) {
        // Searching backwards from position 0 can match only at the start, so this keeps the calls
        // beginning with E37@. The 18 in the expected text is channel 0x12 in decimal.
        if (call.rfind("E37@", 0) == 0) {
            announced.push_back(call);
        }
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"E37@18:0,1", "E37@18:0,0"}));
}

TEST_F(CMonitorHndlrTest, AChannelBeingKeyedIsNotMonitored) {
    CTrcTransmitState keyed = TransmitState();
    // The state is changed in a local copy, so it takes effect only once it is set back on the
    // card.
    keyed.m_nState = CTransmitBaseHndlr::kKeySent;
    Trc().SetTransmitState(keyed);
    Key key = MakeKey(Bound<CMonitor>(BIND_TRC));
    auto* handler = key.Handler<CMonitorHndlr>();
    EXPECT_EQ(handler->TransmitOnChannel(&Trc(), 1, 0, 0), 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CMonitorHndlrTest, ATapMonitorsForTwoHundredMilliseconds) {
    Key key = MakeKey(Bound<CMonitor>(BIND_TRC));
    auto* handler = key.Handler<CMonitorHndlr>();
    int event = 1;
    ASSERT_EQ(handler->CanPress(event), 1);
    // Pointer result 2 marks a tap. The view is then put into state 1 by hand, so that the 0 read
    // below shows the timer released the key as well.
    handler->OnKey(key.view, 1, nullptr, 2);
    key.view->SetState(1, nullptr, 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kMonitorOn}));
    EXPECT_TRUE(handler->IsTapPending());
    TheTimedObjList().TickAll();
    EXPECT_TRUE(Sent().empty());
    TheTimedObjList().TickAll();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kMonitorOff}));
    EXPECT_EQ(key.view->GetState(), 0);
    EXPECT_FALSE(handler->IsTapPending());
    // An ordinary press (pointer result 1) stays on.
    m_clock.AdvanceTicks(300);
    Event(key, 1);
    for (int tick = 0; tick < 5; ++tick) {
        TheTimedObjList().TickAll();
    }
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kMonitorOn}));
}

TEST_F(CMonitorHndlrTest, AKeyGoneWhileOpenClosesTheMonitorAndIsNeverCalledBack) {
    Key key = MakeKey(Bound<CMonitor>(BIND_TRC));
    auto* handler = key.Handler<CMonitorHndlr>();
    int event = 1;
    handler->CanPress(event);
    handler->OnKey(key.view, 1, nullptr, 2);
    // Drops the opening packet, so that the next call shows only what the destruction sends.
    Sent();
    // The tap timer is still running here. The closing packet must come from the destruction
    // itself, before a tick, and the ticks after it must send nothing more.
    key.function.reset();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kMonitorOff}));
    for (int tick = 0; tick < 5; ++tick) {
        TheTimedObjList().TickAll();
    }
    EXPECT_TRUE(Sent().empty());
}

}  // namespace

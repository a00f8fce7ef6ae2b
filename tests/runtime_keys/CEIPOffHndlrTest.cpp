/*
 * Checks the key that stops alert tones: its release sends an off command for the channel whose
 * tone was started at this position and leaves the other position's tone running. The handler then
 * watches through the timed object list until the card reports the tone stopped or its ticks run
 * out. Demo mode reports the stop to the services and starts no watch.
 */
#include "runtime/keys/radio/CEIPOffHndlr.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/functions/PlainTransmitFunctions.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/threads/CTimedObjList.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"
#include "tests/support/CRecordingServices.h"

namespace {

class CEIPOffHndlrTest : public CTransmitFamilyTest {
protected:
    CEIPOffHndlrTest() {
        Trc(kTrc).SetEipTone(1, kOwnAddress);
        Trc(kTrc2).SetEipTone(1, 0x0056);  // started at another position
    }
    // Made before the constructor body runs, so the key exists before the two tones are set.
    Key m_key = MakeKey(Bound<CEIPOff>(BIND_NOT_BOUND));
};

const Bytes kEipOff12{0x00, 0x12, 0x00, 0x34, 0x08, 0x00, 0x00};

TEST_F(CEIPOffHndlrTest, TheReleaseStopsTheTonesStartedHere) {
    auto* handler = m_key.Handler<CEIPOffHndlr>();
    ASSERT_NE(handler, nullptr);
    Event(m_key, 1);
    EXPECT_TRUE(Sent().empty());
    Event(m_key, 0);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kEipOff12}));
    // Sending the command does not clear the tone; it counts until the card reports it stopped.
    EXPECT_EQ(CEIPOffHndlr::CountOwnEipTones(), 1);

    // The watch ends as soon as the card reports the tone stopped.
    EXPECT_TRUE(handler->IsWatching());
    TheTimedObjList().TickAll();
    EXPECT_TRUE(handler->IsWatching());
    Trc(kTrc).SetEipTone(0, kOwnAddress);
    TheTimedObjList().TickAll();
    EXPECT_FALSE(handler->IsWatching());
}

TEST_F(CEIPOffHndlrTest, TheWatchGivesUpAfterItsTicksAndEndsWithTheKey) {
    auto* handler = m_key.Handler<CEIPOffHndlr>();
    Event(m_key, 0);
    // Still watching before each of the kWatchTicks ticks; the last tick ends it.
    for (int i = 0; i < CEIPOffHndlr::kWatchTicks; ++i) {
        EXPECT_TRUE(handler->IsWatching()) << i;
        TheTimedObjList().TickAll();
    }
    EXPECT_FALSE(handler->IsWatching());

    // A key that goes while it watches is never called back.
    Event(m_key, 0);
    EXPECT_TRUE(handler->IsWatching());
    m_key.function.reset();
    // The handler is gone by now, so it must have left the list or this would call a destroyed
    // object.
    TheTimedObjList().TickAll();
}

TEST_F(CEIPOffHndlrTest, InDemoModeTheToneIsReportedInsteadOfSent) {
    CRecordingServices services;
    ThePositionState().SetState(PS_DEMO_MODE);
    Event(m_key, 0);
    EXPECT_TRUE(Sent().empty());
    // 18 is card index 0x12, the channel addressed by the off command in the first test.
    EXPECT_EQ(services.Calls(), (std::vector<std::string>{"P32799:18"}));
    EXPECT_FALSE(m_key.Handler<CEIPOffHndlr>()->IsWatching());
}

}  // namespace

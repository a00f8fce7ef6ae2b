/*
 * Checks one pass of TickTimedObjects over the two places that hold timers: the timed handler
 * array, ticked first in slot order, and the flashing key list. Both take pointers to timers that
 * live in the test body, and the timers' callbacks write to a log or a counter that shows who
 * fired and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/keys/core/CFlashingKeyList.h"
#include "runtime/keys/core/TickTimedObjects.h"
#include "tests/support/CPositionRuntimeGuard.h"

namespace {

// A repeating timer of one tenth that notes its name when it fires.
struct CNamedTimer {
    // The callback keeps a reference to the log, so the log must outlive the timer.
    CNamedTimer(std::string name, std::vector<std::string>& log) {
        timer.SetCallback([&log, name = std::move(name)](intptr_t) { log.push_back(name); }, 0);
        timer.Start(0.1f, false);
    }
    CTimedObj timer;
};

class TickTimedObjectsTest : public testing::Test {
protected:
    // The listed timers are locals of the test body, so their entries must not stay for the next
    // test.
    ~TickTimedObjectsTest() override { ThePositionRuntime().Part<CFlashingKeyList>().RemoveAll(); }
    CPositionRuntimeGuard m_globals;
    std::vector<std::string> m_log;
};

TEST_F(TickTimedObjectsTest, TicksHandlerSlotsInOrderThenFlashingKeys) {
    // The flash timer is added first and b before a, so the expected log can come neither from the
    // order of creation nor from that of the Add calls alone.
    CNamedTimer a("a", m_log), b("b", m_log), flash("flash", m_log);
    ThePositionRuntime().Part<CFlashingKeyList>().Add(&flash.timer);
    ThePositionRuntime().Part<CFlashingKeyList>().Add(&flash.timer);  // listed once only
    ThePositionRuntime().TimedHandlerArray().Add(&b.timer);
    ThePositionRuntime().TimedHandlerArray().Add(&a.timer);

    TickTimedObjects();
    EXPECT_EQ(m_log, (std::vector<std::string>{"b", "a", "flash"}));
}

TEST_F(TickTimedObjectsTest, RunOutHandlerStaysButIsNotCalledAgain) {
    CTimedObj once;
    int calls = 0;
    once.SetCallback([&calls](intptr_t) { ++calls; }, 0);
    // A one-shot timer of two tenths: the five ticks run well past its end, and a second call
    // would show in the count.
    once.Start(0.2f, true);
    ThePositionRuntime().TimedHandlerArray().Add(&once);

    for (int i = 0; i < 5; ++i) {
        TickTimedObjects();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ThePositionRuntime().TimedHandlerArray().GetLastUsedIndex(), 0);
}

TEST_F(TickTimedObjectsTest, FlashTimerStoppedDuringTheWalkIsNotTicked) {
    // Declared before the timer whose callback refers to it. Both are due in the same tick, so a
    // walk that ignored the removal would log "second" too.
    CNamedTimer second("second", m_log);
    CTimedObj first;
    // The first key's flash redraws the second key, which stops flashing.
    first.SetCallback(
        [this, &second](intptr_t) {
            m_log.push_back("first");
            ThePositionRuntime().Part<CFlashingKeyList>().Remove(&second.timer);
        },
        0);
    first.Start(0.1f, false);
    ThePositionRuntime().Part<CFlashingKeyList>().Add(&first);
    ThePositionRuntime().Part<CFlashingKeyList>().Add(&second.timer);

    TickTimedObjects();
    EXPECT_EQ(m_log, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(ThePositionRuntime().Part<CFlashingKeyList>().Contains(&second.timer));
}

}  // namespace

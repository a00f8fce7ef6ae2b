#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/ui/CMainFrameTicker.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingKeyHost.h"

namespace {

// Notes each hook; the ring state it reports is the test's.
class CRecordingTickHost : public CMainFrameTickHost {
public:
    void TickCaptionBar() override { m_log.push_back("caption"); }
    void TickEncoderCallStack() override { m_log.push_back("encoder"); }
    bool UpdateRinging() override {
        m_log.push_back("ring?");
        return m_ringing;
    }
    void KeepAliveStep() override { m_log.push_back("keepalive"); }

    std::vector<std::string> m_log;
    bool m_ringing = false;
};

class CMainFrameTickerTest : public testing::Test {
protected:
    CPositionRuntimeGuard m_globals;
    CRecordingKeyHost m_keys;
    CKeyHandlerHostGuard m_services{&m_keys};
    CRecordingTickHost m_hooks;
};

TEST_F(CMainFrameTickerTest, StepTicksEverythingInOrder) {
    CTimedObj handlerTimer;
    handlerTimer.SetCallback([this](intptr_t) { m_hooks.m_log.push_back("handler"); }, 0);
    handlerTimer.Start(0.1f, false);  // also in the registry of timed objects
    ThePositionRuntime().TimedHandlerArray().Add(&handlerTimer);

    CMainFrameTicker ticker(m_hooks, 1000);
    ticker.Step(1050);
    // The handler's timer runs in the array and in the registry, each once.
    EXPECT_EQ(m_hooks.m_log, (std::vector<std::string>{"caption", "handler", "encoder", "handler"}));
}

TEST_F(CMainFrameTickerTest, LateEventsCatchUpWithinTheBound) {
    struct SCase {
        uint32_t after;
        int steps;
    };
    // Early, on time, late by 2.5 tenths, far beyond the bound.
    for (const SCase& c : {SCase{40, 1}, SCase{100, 1}, SCase{350, 3}, SCase{60000, 10}}) {
        CMainFrameTicker ticker(m_hooks, 0);
        EXPECT_EQ(ticker.OnTimer(c.after), c.steps) << c.after;
    }

    // The half tenth left over counts towards the next event.
    CMainFrameTicker ticker(m_hooks, 0);
    ticker.OnTimer(350);
    EXPECT_EQ(ticker.OnTimer(400), 1);
    EXPECT_EQ(ticker.OnTimer(450), 1);
}

TEST_F(CMainFrameTickerTest, RingEndIsAnnouncedAndChecksAreOnceASecond) {
    CMainFrameTicker ticker(m_hooks, 0);
    m_hooks.m_ringing = true;
    ticker.Step(1000);  // not more than a second yet
    ticker.Step(1001);
    ticker.Step(1500);
    EXPECT_TRUE(ticker.IsRinging());
    m_hooks.m_ringing = false;
    ticker.Step(2001);
    EXPECT_TRUE(ticker.IsRinging());
    EXPECT_TRUE(m_keys.Calls().empty());
    ticker.Step(2002);
    EXPECT_FALSE(ticker.IsRinging());
    EXPECT_EQ(m_keys.Calls(), (std::vector<std::string>{"H12:0,176", "H125:3,-1"}));
    ticker.Step(3500);  // still quiet: nothing more
    EXPECT_EQ(m_keys.Calls().size(), 2U);

    int checks = 0;
    for (const std::string& call : m_hooks.m_log) {
        checks += call == "ring?" ? 1 : 0;
    }
    EXPECT_EQ(checks, 3);
}

TEST_F(CMainFrameTickerTest, KeepAliveEveryFiveSecondsFromTheLastReset) {
    CMainFrameTicker ticker(m_hooks, 0);
    ticker.ResetKeepAlive(3000);
    ticker.Step(5001);
    ticker.Step(8000);
    ticker.Step(8001);
    ticker.Step(13001);
    ticker.Step(13002);
    int keepAlives = 0;
    for (const std::string& call : m_hooks.m_log) {
        keepAlives += call == "keepalive" ? 1 : 0;
    }
    EXPECT_EQ(keepAlives, 2);
}

}  // namespace

/*
 * Runs window timer keys without real time: a press starts the countdown, and each
 * TickWindowTimers call moves it on by a tenth of a second. The view keeps the captions and the
 * host keeps the screen and command calls, both in order, so a test reads the course of a
 * countdown from two lists. Timers are matched with each other and with the Window Done event by
 * screen name, regardless of case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/functions/CWindowTimer.h"
#include "runtime/keys/console/CCountdownView.h"
#include "runtime/keys/console/CWindowTimerHndlr.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CTestKeyView.h"

namespace {

class CTimerTestView : public CTestKeyView, public CCountdownView {
public:
    using CTestKeyView::CTestKeyView;
    void ShowCountdown(std::string_view text) override { m_shown.emplace_back(text); }
    // The mark goes into the same list as the captions, so the last element tells whether a
    // countdown is still displayed.
    void RestoreCaption() override { m_shown.emplace_back("restored"); }
    std::vector<std::string> m_shown;
};

class CTimerTestScreens : public CKeyFamilyHost {
public:
    CTimerTestScreens() { InstallKeyFamilyHost(this); }
    ~CTimerTestScreens() override { InstallKeyFamilyHost(nullptr); }
    CTimerTestScreens(const CTimerTestScreens&) = delete;
    CTimerTestScreens& operator=(const CTimerTestScreens&) = delete;
    void ShowScreen(const std::string& name) override { m_calls.push_back("show " + name); }
    // Compares exactly, so of the screens used here only "Alarm" is a popup.
    bool IsPopupScreen(std::string_view name) override { return name == "Alarm"; }
    void PostCommand(unsigned id, long value) override {
        m_calls.push_back("post " + std::to_string(id) + ":" + std::to_string(value));
    }
    std::vector<std::string> m_calls;
};

class WindowTimerTest : public CKeyHandlerTest {
protected:
    static std::unique_ptr<CRtFunction> TimerKey(uint32_t seconds, const std::string& screen) {
        auto data = std::make_unique<CWindowTimer>();
        data->m_dwInterval = seconds;
        data->m_strScreenName = screen;
        data->m_wBindingKind = BIND_NOT_BOUND;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTimerTestView>(std::move(data), 2));
        key->CreateHandler(0);
        return key;
    }
    static CWindowTimerHndlr& Timer(const CRtFunction& key) {
        return dynamic_cast<CWindowTimerHndlr&>(*key.GetHandler());
    }
    static CTimerTestView& View(const CRtFunction& key) {
        return dynamic_cast<CTimerTestView&>(*key.GetKeyView());
    }
    // Ten ticks make one second: Ticks(20) takes a countdown of 3 to 1.
    static void Ticks(int tenths) {
        for (int i = 0; i < tenths; ++i) {
            TickWindowTimers();
        }
    }

    CRegistryKeyHost m_registry;
    CKeyHandlerHostGuard m_routing{&m_registry};
    CTimerTestScreens m_screens;
};

// The largest unit is written without padding and the ones after it with two digits: 3725 s is 1
// h, 2 min and 5 s, hence 1:02:05, while 65 s starts at the minutes.
TEST(WindowTimerTextTest, ShowsHoursMinutesAndSecondsAsFarAsTheyGo) {
    EXPECT_EQ(CWindowTimerHndlr::CountdownText(3725), "\r\n1:02:05");
    EXPECT_EQ(CWindowTimerHndlr::CountdownText(65), "\r\n1:05");
    EXPECT_EQ(CWindowTimerHndlr::CountdownText(5), "\r\n5");
    EXPECT_EQ(CWindowTimerHndlr::CountdownText(3600), "\r\n1:00:00");
}

TEST_F(WindowTimerTest, CountsDownThenShowsItsPopupAndSoundsEveryFiveSeconds) {
    auto key = TimerKey(3, "Alarm");
    RunKeyPressFlow({.key = key.get(), .event = 1});
    EXPECT_EQ(View(*key).m_shown, (std::vector<std::string>{"\r\n3"}));
    Ticks(20);
    EXPECT_EQ(View(*key).m_shown, (std::vector<std::string>{"\r\n3", "\r\n2", "\r\n1"}));
    EXPECT_TRUE(m_screens.m_calls.empty());
    // Tick 30 ends the 3 s: the caption comes back, the screen is shown, and only then is the
    // sound command posted.
    Ticks(10);
    EXPECT_EQ(View(*key).m_shown.back(), "restored");
    EXPECT_EQ(m_screens.m_calls, (std::vector<std::string>{"show Alarm", "post 32874:2"}));
    Ticks(50);
    EXPECT_EQ(m_screens.m_calls.size(), 3U) << "the sound again after 5 s";

    // A Window Done key on that screen stops the sound.
    const std::string screen = "alarm";
    // The name differs from the key's in case and still matches. Without the stop, the 100 ticks
    // that follow would bring two more sounds.
    NotifyHandlers(CWindowTimerHndlr::kFunctionType, CWindowTimerHndlr::kEventWindowDone, 0, &screen);
    Ticks(100);
    EXPECT_EQ(m_screens.m_calls.size(), 3U);
}

TEST_F(WindowTimerTest, IntervalZeroShowsNothingAndNeverFires) {
    auto key = TimerKey(0, "Alarm");
    RunKeyPressFlow({.key = key.get(), .event = 1});
    Ticks(100);
    // Not even the restore mark is there: with interval 0 the press starts no countdown that could
    // end.
    EXPECT_TRUE(View(*key).m_shown.empty());
    EXPECT_TRUE(m_screens.m_calls.empty());
}

TEST_F(WindowTimerTest, TwoTimersForOneScreenStopEachOther) {
    auto first = TimerKey(60, "Alarm");
    // Differs from the first key's screen only in case and so counts as the same one.
    auto second = TimerKey(30, "ALARM");
    auto other = TimerKey(30, "Radio");
    RunKeyPressFlow({.key = first.get(), .event = 1});
    RunKeyPressFlow({.key = other.get(), .event = 1});
    EXPECT_TRUE(Timer(*first).IsCounting()) << "another screen's timer leaves it alone";
    // The later press wins: the first timer stops counting and gets its caption back at once, long
    // before its 60 s are over.
    RunKeyPressFlow({.key = second.get(), .event = 1});
    EXPECT_FALSE(Timer(*first).IsCounting());
    EXPECT_EQ(View(*first).m_shown.back(), "restored");
    EXPECT_TRUE(Timer(*second).IsCounting());
}

}  // namespace

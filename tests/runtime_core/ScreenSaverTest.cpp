/*
 * Drives the screen saver with timer ticks and checks when it dims, what wakes it and what it asks
 * of its host. The saver counts idle time through the runtime's timed object list, which the tests
 * advance by hand, and does its visible work through CScreenSaverHost. The recording host logs
 * those calls in order, so a test compares whole sequences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CScreenSaver.h"
#include "tests/support/CPositionRuntimeGuard.h"

namespace {

// The flags are answers a test can change while the saver runs. The text of each call carries its
// arguments.
class CRecordingSaverHost : public CScreenSaverHost {
public:
    std::vector<std::string> calls;
    bool hasUser = true;
    bool palette = false;
    bool dimmer = true;

    bool HasUser() const override { return hasUser; }
    bool UsesPalette() const override { return palette; }
    void BuildNightPalette(int level) override { calls.push_back("night palette " + std::to_string(level)); }
    void SelectNightPalette() override { calls.emplace_back("select night"); }
    void SelectDayPalette() override { calls.emplace_back("select day"); }
    bool CreateDimmer(int level) override {
        calls.push_back("dimmer " + std::to_string(level));
        return dimmer;
    }
    void ShowDimmer() override { calls.emplace_back("show"); }
    void HideDimmer() override { calls.emplace_back("hide"); }
    void PressViewAt(int x, int y) override {
        calls.push_back("press " + std::to_string(x) + "," + std::to_string(y));
    }
    void PushToTalk() override { calls.emplace_back("push to talk"); }
};

class ScreenSaverTest : public ::testing::Test {
protected:
    // The saver works on the host through a reference, so the host is declared before it and
    // outlives it.
    CPositionRuntimeGuard runtime;
    CRecordingSaverHost host;
    CScreenSaver saver{host};

    // One pass over the timed objects counts as a tenth of a second.
    void Tick(int tenths) {
        for (int i = 0; i < tenths; ++i) {
            ThePositionRuntime().TimedObjList().TickAll();
        }
    }
};

TEST_F(ScreenSaverTest, TheDimmerDelayInMinutesDimsTheScreenAndAnyInputWakesIt) {
    // Two minutes are 2 * 60 * 10 = 1200 tenths. The dimmer is created here with level 7 and is
    // shown when the time is up.
    saver.SetUp(true, 1, 2, 7);
    EXPECT_EQ(saver.IdleTenths(), 1200);
    EXPECT_EQ(host.calls, std::vector<std::string>{"dimmer 7"});
    Tick(1199);
    EXPECT_FALSE(saver.IsOn());
    Tick(1);
    EXPECT_TRUE(saver.IsOn());
    EXPECT_EQ(host.calls.back(), "show");

    saver.Reset();
    EXPECT_FALSE(saver.IsOn());
    EXPECT_EQ(host.calls.back(), "hide");
    // Reset starts the count from zero, so 1199 further ticks are one too few.
    Tick(1199);
    EXPECT_FALSE(saver.IsOn());
}

TEST_F(ScreenSaverTest, SettingsWithTheDimmerOffGiveNoScreenSaver) {
    saver.SetUp(true, 0, 2, 7);
    EXPECT_FALSE(saver.IsSetUp());
    // Longer than both the 1200 tenths asked for and the 9000 of the built-in delay.
    Tick(20000);
    EXPECT_FALSE(saver.IsOn());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ScreenSaverTest, WithoutOwnSettingsItCountsFifteenMinutesButPreparesNoDimming) {
    saver.SetUp(false, 0, 0, 0);
    // 15 * 60 * 10 = 9000 tenths. The saver does turn on, but nothing was prepared, so the host
    // gets no call.
    EXPECT_EQ(saver.IdleTenths(), 9000);
    Tick(9000);
    EXPECT_TRUE(saver.IsOn());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ScreenSaverTest, APaletteDisplayDimsWithTheNightPalette) {
    host.palette = true;
    saver.SetUp(true, 1, 1, 3);
    Tick(600);
    saver.Stop();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"night palette 3", "select night", "select day"}));
    // Twice the delay passes without effect, because Stop also ends the counting.
    Tick(1200);
    EXPECT_FALSE(saver.IsOn());  // stopped until the next input
}

TEST_F(ScreenSaverTest, ItDimsOnlyWhileTheProgramHasTheUser) {
    host.hasUser = false;
    saver.SetUp(true, 1, 1, 3);
    // The delay runs out while the user is elsewhere and must not dim. The same time again with
    // the user back does.
    Tick(600);
    EXPECT_FALSE(saver.IsOn());
    host.hasUser = true;
    Tick(600);
    EXPECT_TRUE(saver.IsOn());
}

TEST_F(ScreenSaverTest, AClickOnTheDimmedScreenWakesItAndReachesTheKey) {
    saver.SetUp(true, 1, 1, 3);
    Tick(600);
    host.calls.clear();
    // The position is packed with x in the high 16 bits and y in the low 16. The press is passed
    // on before the dimmer is hidden.
    saver.OnDimmerClick(300 * 65536 + 200);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"press 300,200", "hide"}));
    EXPECT_FALSE(saver.IsOn());

    host.calls.clear();
    saver.OnDimmerClick(300 * 65536 + 200);  // awake: the view has it already
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ScreenSaverTest, ARightClickTalksWhenTheRightMouseIsPushToTalk) {
    struct SCase {
        bool ownSettings;
        bool ptt;
        std::vector<std::string> calls;
        bool stillOn;
    };
    const std::vector<SCase> cases{
        {true, true, {"push to talk", "hide"}, false},
        {true, false, {"hide"}, false},
        {false, true, {}, true},
    };
    for (const SCase& c : cases) {
        // Each case needs its own dimmed saver, since a click in an earlier case may have woken
        // the last one.
        CScreenSaver dimmed(host);
        dimmed.SetUp(true, 1, 1, 3);
        Tick(600);
        // Drops the calls made while setting up and dimming, leaving those of the click.
        host.calls.clear();
        dimmed.OnDimmerRightClick(c.ownSettings, c.ptt);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(dimmed.IsOn(), c.stillOn);
    }
}

}  // namespace

/*
 * Checks the run of the statistics interval dialog and the texts of the bottom status bar.
 * RunStatisticsInterval works through a fake host that logs its steps: it gets the stored
 * intervals, offers them in the dialog, stores and sends them if accepted, and refreshes the
 * popups either way. The status bar texts are computed from the role flags and state of the global
 * position.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/app/BottomStatusBar.h"
#include "runtime/core/app/StatisticsInterval.h"
#include "tests/runtime_core_frame/FramePacketFixture.h"

namespace {

class CFakeStatisticsHost : public CStatisticsIntervalHost {
public:
    StatisticsIntervals GetPrintIntervals() override {
        m_steps.push_back("get");
        return m_stored;
    }
    void SetPrintIntervals(const StatisticsIntervals& intervals) override {
        m_steps.push_back("set");
        m_stored = intervals;
    }
    bool EditPrintIntervals(StatisticsIntervals& intervals) override {
        // Logs the first interval as it comes in, so "dialog:15" proves that the dialog was
        // offered the stored value. A refused dialog leaves the caller's intervals untouched.
        m_steps.push_back("dialog:" + std::to_string(intervals[0]));
        if (m_accept) {
            intervals = m_edited;
        }
        return m_accept;
    }
    void RefreshPopups() override { m_steps.push_back("refresh"); }

    StatisticsIntervals m_stored{15, 60, 1440};
    // The two bytes of 0x0102 differ, so a swapped order would show: it must go out as 0x02, 0x01.
    // 0xFFFF is the largest value two bytes can hold.
    StatisticsIntervals m_edited{30, 0x0102, 0xFFFF};
    bool m_accept = true;
    std::vector<std::string> m_steps;
};

using StatisticsIntervalTest = FramePacketTest;

TEST_F(StatisticsIntervalTest, AcceptedIntervalsAreStoredAndSentLowByteFirst) {
    CFakeStatisticsHost hooks;
    RunStatisticsInterval(hooks);
    EXPECT_EQ(hooks.m_steps, (std::vector<std::string>{"get", "dialog:15", "set", "refresh"}));
    EXPECT_EQ(hooks.m_stored, hooks.m_edited);
    EXPECT_EQ(
        Sent(),
        (std::vector<Bytes>{{0x80, 0x00, 0x00, 0x12, 0x94, 0x40, 0x06, 30, 0, 0x02, 0x01, 0xFF, 0xFF}}));
}

TEST_F(StatisticsIntervalTest, CancelledDialogSendsNothingButRefreshes) {
    CFakeStatisticsHost hooks;
    hooks.m_accept = false;
    RunStatisticsInterval(hooks);
    EXPECT_EQ(hooks.m_steps, (std::vector<std::string>{"get", "dialog:15", "refresh"}));
    EXPECT_TRUE(Sent().empty());
}

using BottomStatusBarTest = FramePacketTest;

TEST_F(BottomStatusBarTest, PaneTextsFollowTheControlRoleAndDemoMode) {
    struct Case {
        bool scp;
        int active;
        bool temporary;
        int state;
        const char* scpText;
        const char* demoText;
    };
    // The temporary role gives TSCP whether the active flag is 1 or 0, and the demo text depends
    // on the state alone. A pane with nothing to show holds one space, not an empty string.
    const Case cases[] = {
        {true, 1, false, PS_RUNNING, "SCP Active", " "}, {true, 0, false, PS_RUNNING, "SCP Inactive", " "},
        {false, 1, true, PS_RUNNING, "TSCP", " "},       {false, 0, true, PS_DEMO_MODE, "TSCP", "Demo Mode"},
        {false, 0, false, PS_RUNNING, " ", " "},         {false, 0, false, PS_DEMO_MODE, " ", "Demo Mode"},
    };
    for (const Case& c : cases) {
        ResetRuntimeGlobals();
        if (c.scp) {
            Position().SetScp();
        }
        if (c.temporary) {
            Position().SetTemporaryScp();
        }
        Position().m_nScpActive = c.active;
        Position().SetState(c.state);
        const CBottomStatusTexts texts = BottomStatusTexts(Position());
        EXPECT_EQ(texts.scp, c.scpText);
        EXPECT_EQ(texts.demo, c.demoText);
    }
}

}  // namespace

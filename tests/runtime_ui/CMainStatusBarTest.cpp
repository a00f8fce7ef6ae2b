/*
 * Checks the status bar by what can be observed from outside: the texts and colours of its fields,
 * pixels of the drawn bar, and the calls it makes on a fake host. The tests push state in through
 * UpdatePane, RaiseAlarm and SetClockMode, then move time on by calling Tick, because the VU
 * meter, the countdowns and the clock advance at ticks. The fixture supplies the current time from
 * a variable, so results depend neither on the wall clock nor on waiting. The layout test at the
 * end builds its own bar, since it also looks at the state before Setup.
 */
#include "runtime/ui/CMainStatusBar.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/keys/core/CSustainTimerTarget.h"
#include "runtime/ui/CStatusBarHost.h"
#include "tests/runtime_ui/StatusBarTestUtil.h"
#include "widgets/CPictureButton.h"

namespace {

// Implements both interfaces the bar reports to, which is why the same object is passed twice to
// the bar's constructor.
class CFakeHost : public CStatusBarHost, public CNotificationHost {
public:
    // Joins caption and text with one space even when the text is empty, so the switched-off field
    // reads "Talk Delay " with a trailing space. A countdown text brings its own leading space,
    // hence the two spaces in "Talk Delay  00:05".
    std::string FormatCaptionStatus(const std::string& text) override {
        return m_caption.empty() ? std::string() : m_caption + " " + text;
    }
    void RestartIdleCountdown() override { ++m_idleRestarts; }
    // Keeps the ids in the order they arrive and drops the second argument, so no test here can
    // check that value.
    void PostNotification(uint32_t id, intptr_t) override { m_commands.push_back(id); }

    std::string m_caption = "Talk Delay";
    int m_idleRestarts = 0;
    std::vector<uint32_t> m_commands;
};

// Records the value of each call, so a test can tell a missing call, a repeated one and a wrong
// argument apart.
class CCountingHandler : public CSustainTimerTarget {
public:
    void OnSustainTimer(int value) override { m_calls.push_back(value); }
    std::vector<int> m_calls;
};

// Ticks that make up one second for both the clock and the countdowns. A test that waits a whole
// number of seconds keeps the countdown on a second boundary.
constexpr int kTicksPerSecond = 10;

class CMainStatusBarTest : public testing::Test {
protected:
    // The bar gets a function rather than a time, so assigning m_now in a test is enough to change
    // what the next clock update shows.
    CMainStatusBarTest() : m_bar(m_host, m_host, [this] { return m_now; }) {
        m_bar.resize(1024, CMainStatusBar::kBarHeight);
        m_bar.Setup();
        m_bar.show();
    }

    // Calls Tick directly instead of running an event loop, so a test knows exactly how many ticks
    // have passed.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            m_bar.Tick();
        }
    }
    // Records used by the tests: 0 title, 1 talk delay, 2 transmit, 3 phone, 4 All Mute, 5 date, 6
    // time.
    const std::string& Text(int record) const { return m_bar.GetTextRecord(record).m_text; }
    // A point of a record's rectangle left of its centred text.
    QColor FieldColour(int record) {
        const QRect r = m_bar.GetTextRecord(record).m_rect;
        return PixelAt(m_bar, QPoint(r.left() + 3, r.center().y()));
    }
    // Finds a control by its object name, which is the decimal id, and by type W. It throws when
    // there is none, because it returns a reference and has nothing to refer to; GoogleTest
    // reports the exception as a failure of that test.
    template <class W>
    W& Control(const char* id) {
        W* w = m_bar.findChild<W*>(QLatin1String(id));
        if (w == nullptr) {
            throw std::runtime_error(std::string("no control ") + id);
        }
        return *w;
    }
    // Passes the address of the pointer variable, not of the handler. The bar can then find out at
    // the end of a countdown whether the handler is still there, but the variable itself must live
    // as long as the countdown runs.
    static intptr_t Address(CSustainTimerTarget* const* variable) {
        return reinterpret_cast<intptr_t>(variable);
    }

    // Declared before m_bar, as is the host, so both exist when the bar is built and outlive it on
    // destruction.
    CTime m_now{2026, 12, 14, 13, 5, 9};  // a Monday
    CFakeHost m_host;
    CMainStatusBar m_bar;
};

TEST_F(CMainStatusBarTest, StartsWithTheGivenTextsAndEveryControlNamed) {
    EXPECT_EQ(Text(0), "BYWNRAF");
    EXPECT_EQ(Text(2), "Transmit");
    EXPECT_EQ(Text(3), "Phone On");
    EXPECT_EQ(Text(4), "All Mute");
    EXPECT_EQ(Text(5), "Monday, 12/14/26");
    EXPECT_EQ(Text(6), "");
    EXPECT_EQ(m_bar.objectName(), "32782");
    std::set<QString> names;
    for (const char* id :
         {"32772", "32773", "32774", "32775", "32776", "32777", "32778", "32779", "32780", "32781"}) {
        EXPECT_NO_THROW(Control<QWidget>(id)) << id;
        names.insert(QLatin1String(id));
    }
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(Control<QAbstractButton>("32773").text(), "VORAN Diagnostics");
    // The title in black on grey, the inactive fields grey.
    EXPECT_EQ(Rgb(FieldColour(0)), "#c0c0c0");
    EXPECT_EQ(Rgb(FieldColour(2)), "#c0c0c0");
}

// One UpdatePane call and the state expected of a single record after it.
struct SPaneCase {
    uint32_t id;
    int count;
    const char* text;  // value: the text pointer of 32837, else null
    intptr_t value;
    int record;
    const char* shown;
    bool active;
    const char* background;
};

// The rows run in order on one bar, so a row can undo an earlier one: Transmit turns red with
// count 3, and the next row must bring back the plain text and the grey.
TEST_F(CMainStatusBarTest, UpdatePaneWritesEachFieldInItsColours) {
    const SPaneCase cases[] = {
        {NotifyId::IDC_TRANSMIT, 3, nullptr, 0, 2, "Transmit Count  3", true, "#ff0000"},
        {NotifyId::IDC_TRANSMIT_OFF, 0, nullptr, 0, 2, "Transmit", false, "#c0c0c0"},
        {NotifyId::IDC_PHONE_ON, 0, nullptr, 1, 3, "Phone On", true, "#0000ff"},
        {NotifyId::IDC_PHONE_ON, 0, nullptr, 2, 3, "Phone Dial", true, "#0000ff"},
        {NotifyId::IDC_PHONE_ON, 0, nullptr, 0, 3, "Phone Off", false, "#c0c0c0"},
        {NotifyId::IDC_PHONE_ON, 0, nullptr, 3, 3, "Phone Off", true, "#0000ff"},  // active = value
        {NotifyId::IDC_TALK_DELAY_OFF, 0, "Go", 0, 1, "Talk Delay Go", true, "#000000"},
        // The field always shows the caption status text, grey when off.
        {NotifyId::IDC_TALK_DELAY_OFF, 1, nullptr, 0, 1, "Talk Delay ", false, "#c0c0c0"},
        {NotifyId::IDC_TALK_DELAY_OFF, 0, "", 0, 1, "Talk Delay ", false, "#c0c0c0"},
        {NotifyId::IDC_ALL_MUTE_OFF, 0, nullptr, 0, 4, "All Mute", false, "#c0c0c0"},
    };
    for (const SPaneCase& c : cases) {
        // UpdatePane takes a text pointer in its integer argument, so the row's text wins when it
        // has one. An empty string is still a pointer, and the field must treat it like no text.
        const intptr_t value = c.text != nullptr ? reinterpret_cast<intptr_t>(c.text) : c.value;
        m_bar.UpdatePane(c.id, c.count, value);
        const CStatusText& record = m_bar.GetTextRecord(c.record);
        EXPECT_EQ(record.m_text, c.shown) << c.id << "/" << c.count;
        EXPECT_EQ(record.m_active, c.active) << c.shown;
        EXPECT_EQ(Rgb(FieldColour(c.record)), c.background) << c.shown;
    }
    // Ids the bar does not handle change nothing.
    m_bar.UpdatePane(NotifyId::IDC_CUSTOMER_NAME, 1, 1);
    EXPECT_EQ(Text(0), "BYWNRAF");
}

// The scale is inverted: a lower level lights more cells. Position is the index of the last lit
// cell, with -1 for none, so 170 gives 1 and lights cells 0 and 1, while 140 gives 9 and lights
// all ten.
TEST_F(CMainStatusBarTest, VuLevelsLightTheCellsAtTheNextTick) {
    const struct {
        uint8_t level;
        int position;
    } cases[] = {{255, -1}, {196, -1}, {195, 0}, {170, 1}, {165, 2}, {141, 8}, {140, 9}, {0, 9}};
    for (const auto& c : cases) {
        EXPECT_EQ(CMainStatusBar::VuPosition(c.level), c.position) << int(c.level);
    }

    QWidget& vu = Control<QWidget>("32779");
    // Cell rectangles are relative to the meter, so its position is added to reach a pixel of the
    // bar. Text records need no such step, as their rectangles are already in the bar's
    // coordinates.
    auto cell = [&](int i) {
        return Rgb(PixelAt(m_bar, vu.pos() + m_bar.GetVuMeter().Cell(i).m_rect.center()));
    };
    m_bar.UpdatePane(NotifyId::VuMeterChange, 0, 170);
    EXPECT_EQ(m_bar.GetVuMeter().GetPosition(), -1);  // nothing drawn before the tick
    EXPECT_EQ(cell(0), "#00ffff");
    m_bar.Tick();
    EXPECT_EQ(m_bar.GetVuMeter().GetPosition(), 1);
    EXPECT_EQ(cell(0), "#00ff00");
    EXPECT_EQ(cell(1), "#00ff00");
    EXPECT_EQ(cell(2), "#00ffff");

    m_bar.UpdatePane(NotifyId::VuMeterChange, 0, 140);
    m_bar.Tick();
    EXPECT_EQ(cell(5), "#00ff00");
    EXPECT_EQ(cell(6), "#ffff00");
    EXPECT_EQ(cell(9), "#ff0000");

    // 196 is the lowest level in the table that lights nothing, so the cells lit before must go
    // back to the unlit colour.
    m_bar.UpdatePane(NotifyId::VuMeterChange, 0, 196);
    m_bar.Tick();
    EXPECT_EQ(cell(0), "#00ffff");
    EXPECT_EQ(cell(9), "#00ffff");
}

// The 90 seconds are spent as 1 + 88 + 1: the display goes from 01:30 to 01:29, then to 00:01, and
// the last second ends the countdown and calls the handler with 0.
TEST_F(CMainStatusBarTest, AllMuteCountsDownAndCallsItsHandlerOnceAtTheEnd) {
    CCountingHandler handler;
    CSustainTimerTarget* holder = &handler;
    m_bar.UpdatePane(NotifyId::IDC_ALL_MUTE, 90, Address(&holder));
    EXPECT_EQ(Text(4), "All Mute 01:30");
    EXPECT_EQ(Rgb(FieldColour(4)), "#ffff00");
    Ticks(kTicksPerSecond - 1);
    EXPECT_EQ(Text(4), "All Mute 01:30");
    Ticks(1);
    EXPECT_EQ(Text(4), "All Mute 01:29");

    Ticks(88 * kTicksPerSecond);
    EXPECT_EQ(Text(4), "All Mute 00:01");
    EXPECT_TRUE(handler.m_calls.empty());
    Ticks(kTicksPerSecond);
    EXPECT_EQ(Text(4), "All Mute");
    EXPECT_FALSE(m_bar.GetTextRecord(4).m_active);
    EXPECT_EQ(Rgb(FieldColour(4)), "#c0c0c0");
    EXPECT_EQ(handler.m_calls, std::vector<int>{0});
    // Further ticks after the end must not call the handler again.
    Ticks(5 * kTicksPerSecond);
    EXPECT_EQ(handler.m_calls.size(), 1u);
}

// 3601 seconds pass through exactly 60:00 after the first second. There the minutes must not wrap
// to 00, and the zero seconds must not be taken for the end; 3600 more seconds are still to run.
TEST_F(CMainStatusBarTest, CountdownsEndAtNoTimeLeftNotAtAWholeHour) {
    CCountingHandler handler;
    CSustainTimerTarget* holder = &handler;
    m_bar.UpdatePane(NotifyId::IDC_ALL_MUTE, 3601, Address(&holder));
    Ticks(kTicksPerSecond);
    EXPECT_EQ(Text(4), "All Mute 60:00");
    Ticks(3599 * kTicksPerSecond);
    EXPECT_EQ(Text(4), "All Mute 00:01");
    EXPECT_TRUE(handler.m_calls.empty());
    Ticks(kTicksPerSecond);
    EXPECT_EQ(Text(4), "All Mute");
    EXPECT_EQ(handler.m_calls.size(), 1u);
}

TEST_F(CMainStatusBarTest, StoppedOrRestartedCountdownsAndAGoneHandler) {
    CCountingHandler handler;
    CSustainTimerTarget* holder = &handler;
    // Talk delay: shown through the caption status text; a restart keeps one
    // running countdown.
    m_bar.UpdatePane(NotifyId::IDC_TALK_DELAY, 5, Address(&holder));
    EXPECT_EQ(Text(1), "Talk Delay  00:05");
    // Two seconds into the first countdown it is started again with 5, so four more seconds leave
    // 00:01. If the old countdown ran on beside the new one, the field would not show that.
    Ticks(2 * kTicksPerSecond);
    m_bar.UpdatePane(NotifyId::IDC_TALK_DELAY, 5, Address(&holder));
    Ticks(4 * kTicksPerSecond);
    EXPECT_EQ(Text(1), "Talk Delay  00:01");
    // The handler left meanwhile: the countdown ends without a call.
    holder = nullptr;
    Ticks(kTicksPerSecond);
    EXPECT_EQ(Text(1), "Talk Delay ");
    EXPECT_FALSE(m_bar.GetTextRecord(1).m_active);
    EXPECT_TRUE(handler.m_calls.empty());

    // All Mute switched off before its end calls nobody.
    holder = &handler;
    m_bar.UpdatePane(NotifyId::IDC_ALL_MUTE, 2, Address(&holder));
    m_bar.UpdatePane(NotifyId::IDC_ALL_MUTE_OFF, 0, 0);
    Ticks(5 * kTicksPerSecond);
    EXPECT_EQ(Text(4), "All Mute");
    EXPECT_TRUE(handler.m_calls.empty());

    // A countdown given no time shows 00:00 and ends at its first step.
    m_bar.UpdatePane(NotifyId::IDC_ALL_MUTE, -5, Address(&holder));
    EXPECT_EQ(Text(4), "All Mute 00:00");
    Ticks(kTicksPerSecond);
    EXPECT_EQ(Text(4), "All Mute");
    EXPECT_EQ(handler.m_calls.size(), 1u);
}

// The twelve repaints are more than the ten ticks of a second, so if painting counted as a tick
// the time would already be shown when the field is expected to be empty.
TEST_F(CMainStatusBarTest, OnlyTimerTicksAdvanceTheClock) {
    // Painting the time field (as any repaint of the bar does) is no tick.
    for (int i = 0; i < 12; ++i) {
        m_bar.grab();
    }
    Ticks(9);
    EXPECT_EQ(Text(6), "");
    Ticks(1);
    EXPECT_EQ(Text(6), "13:05:09");
    EXPECT_EQ(Text(5), "Monday, 12/14/26");

    // In 12-hour mode 13:06 becomes 01:06 and the PM goes to the date field, so one clock update
    // has to rewrite both records.
    m_bar.SetClockMode(CMainStatusBar::Clock12Hour);
    m_now = CTime(2026, 12, 15, 13, 6, 0);
    Ticks(10);
    EXPECT_EQ(Text(6), "01:06:00");
    EXPECT_EQ(Text(5), "Tuesday, 12/15/26   PM");

    // Clock off: the time still runs, in its background colour.
    m_bar.SetClockMode(CMainStatusBar::ClockOff);
    m_now = CTime(2026, 12, 15, 13, 6, 1);
    Ticks(10);
    // A reference to the bar's own record, so the last check sees the colour set by the later
    // ticks.
    const CStatusText& time = m_bar.GetTextRecord(6);
    EXPECT_EQ(time.m_text, "13:06:01");
    EXPECT_EQ(time.m_textColour, time.m_background);
    m_bar.SetClockMode(CMainStatusBar::Clock24Hour);
    Ticks(10);
    EXPECT_NE(time.m_textColour, time.m_background);
}

// Three raises of one kind leave its count at 2. RaiseAlarm(0) adds no alarm but chooses the bell
// again from the counts, which is how the test makes a cleared count visible: red gives way to
// yellow, then to green.
TEST_F(CMainStatusBarTest, BellFollowsErrorsAndCautions) {
    auto& bell = Control<CPictureButton>("32772");
    EXPECT_EQ(bell.GetBitmapName(), "AlarmBellGreen");

    for (int i = 0; i < 3; ++i) {
        m_bar.RaiseAlarm(CMainStatusBar::AlarmError);
    }
    EXPECT_EQ(m_bar.GetErrorAlarmCount(), 2u);
    EXPECT_EQ(bell.GetBitmapName(), "AlarmBellRed");
    m_bar.SetAlarmBell(CMainStatusBar::BellRedCrossed);
    EXPECT_EQ(bell.GetBitmapName(), "AlarmBellRedX");
    m_bar.RaiseAlarm(CMainStatusBar::AlarmError);  // a new error uncrosses the bell
    EXPECT_EQ(m_bar.GetAlarmBellState(), CMainStatusBar::BellRed);

    for (int i = 0; i < 3; ++i) {
        m_bar.RaiseAlarm(CMainStatusBar::AlarmCaution);
    }
    EXPECT_EQ(m_bar.GetCautionAlarmCount(), 2u);
    EXPECT_EQ(bell.GetBitmapName(), "AlarmBellRed");  // errors outrank cautions
    m_bar.ClearErrorAlarms();
    EXPECT_EQ(bell.GetBitmapName(), "AlarmBellRed");  // not redrawn until the next raise
    m_bar.RaiseAlarm(0);
    EXPECT_EQ(bell.GetBitmapName(), "AlarmBellYellow");
    m_bar.SetAlarmBell(CMainStatusBar::BellYellowCrossed);
    EXPECT_EQ(bell.GetBitmapName(), "AlarmBellYellowX");
    m_bar.ClearCautionAlarms();
    m_bar.RaiseAlarm(0);
    EXPECT_EQ(bell.GetBitmapName(), "AlarmBellGreen");
    m_bar.SetAlarmBell(7);  // no such state
    EXPECT_EQ(m_bar.GetAlarmBellState(), CMainStatusBar::BellGreen);
}

// The two buttons post their ids and leave the idle countdown alone, while a click on a field
// restarts it and posts nothing.
TEST_F(CMainStatusBarTest, ClicksReachTheMainFrame) {
    QTest::mouseClick(&Control<QWidget>("32772"), Qt::LeftButton);
    QTest::mouseClick(&Control<QWidget>("32773"), Qt::LeftButton);
    EXPECT_EQ(m_host.m_commands,
              (std::vector<uint32_t>{NotifyId::IDC_ALARM_BUTTON, NotifyId::IDC_ERROR_BUTTON}));
    EXPECT_EQ(m_host.m_idleRestarts, 0);
    // A touch on a field (or anywhere else on the bar) restarts the idle countdown.
    QTest::mouseClick(&m_bar, Qt::LeftButton, {}, m_bar.GetTextRecord(2).m_rect.center());
    EXPECT_EQ(m_host.m_idleRestarts, 1);
    EXPECT_EQ(m_host.m_commands.size(), 2u);
}

}  // namespace

namespace {

TEST(CMainStatusBarLayoutTest, SetupCreatesTheButtonsAndLaysOutThePanes) {
    CFakeHost host;
    CMainStatusBar bar(host, host);
    bar.resize(1024, CMainStatusBar::kBarHeight);
    EXPECT_EQ(bar.findChild<QWidget*>(QStringLiteral("32772")), nullptr);  // nothing before setup
    // This field exists from construction but is hidden until setup, unlike the bell button.
    // isVisibleTo is used because the bar itself is never shown here, which would make isVisible
    // false in any case.
    EXPECT_FALSE(bar.findChild<QWidget*>(QStringLiteral("32776"))->isVisibleTo(&bar));

    bar.Setup(800);  // a half-screen position's width
    ASSERT_TRUE(bar.IsCreated());
    // The width given to Setup replaces the 1024 set before.
    EXPECT_EQ(bar.width(), 800);
    const int h = CMainStatusBar::kBarHeight;
    auto geometry = [&](const char* id) { return bar.findChild<QWidget*>(QLatin1String(id))->geometry(); };

    const QRect bell = geometry("32772");
    EXPECT_EQ(bell, QRect(2, 2, h - 4, h - 4));
    const QRect diagnostics = geometry("32773");
    // QRect::right() is left + width - 1, so + 3 means a gap of two pixels, not three. The same
    // holds for the other offsets from right() and bottom() below.
    EXPECT_EQ(diagnostics, QRect(bell.right() + 3, bell.top(), 162, h / 2));
    const QRect title = geometry("32774");
    EXPECT_EQ(title.left(), diagnostics.right() + 6);
    EXPECT_EQ(title.height(), diagnostics.height());
    EXPECT_EQ(bar.GetTextRecord(0).m_rect, title.adjusted(6, 6, -6, -6));

    // Four equal fields side by side under the diagnostics button.
    const QRect first = geometry("32775");
    EXPECT_EQ(first.top(), diagnostics.bottom() + 4);
    int left = first.left();
    for (const char* id : {"32775", "32776", "32777", "32778"}) {
        const QRect field = geometry(id);
        EXPECT_EQ(field.left(), left) << id;
        EXPECT_EQ(field.size(), first.size()) << id;
        left = field.right() + 1;
    }
    // After the loop, left is one past the last field, so the row must stop at least four pixels
    // short of the title's right edge.
    EXPECT_LE(left, title.right() + 1 - 4);

    // The time fills the 140-pixel pane at the right end, the VU meter and
    // the date the 180-pixel pane left of it.
    const QRect time = geometry("32781");
    EXPECT_EQ(time.width(), 140);
    EXPECT_EQ(time.right(), 800 - 3);
    const QRect vu = geometry("32779");
    EXPECT_EQ(vu.width(), 176);
    EXPECT_EQ(vu.bottom(), diagnostics.bottom() - 1);
    EXPECT_EQ(geometry("32780").top(), vu.bottom() + 1);
    const CBarMeter& meter = bar.GetVuMeter();
    // For a width of 176 this is (176 - 12 - 30) / 10 = 13; the division drops the remaining 4
    // pixels, so the cells do not fill the meter exactly.
    const int cellWidth = (vu.width() - 12 - 30) / 10;
    for (int i = 0; i < meter.GetCellCount(); ++i) {
        EXPECT_EQ(meter.Cell(i).m_rect.width(), cellWidth) << i;
        if (i > 0) {
            EXPECT_EQ(meter.Cell(i).m_rect.left(), meter.Cell(i - 1).m_rect.right() + 1 + 3) << i;
        }
    }
}

}  // namespace

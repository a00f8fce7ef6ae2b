/*
 * Tests the clock-setting dialog and the date-range dialog through their real controls, along with
 * a table check of the days in a month. Each fixture's RunWith gives a lambda to a CRunningHost,
 * installs that host for message boxes and calls the dialog's static Run. The lambda edits fields
 * and presses a button; the test then reads the result code and what the fakes recorded. Both
 * fixtures fix the current time, so the expected values do not depend on the day of the run.
 */
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CClockSetter.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/DaysInMonth.h"
#include "runtime/ui/dialogs/CDateRangeDlg.h"
#include "runtime/ui/dialogs/CSetDateTimeDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/HexText.h"

namespace {

// Takes the place of the system clock: LocalNow returns whatever the test put in m_now, and
// SetLocalTime records the request before it answers, so a refused set still shows up in m_set.
class CDateDialogsClock : public CClockSetter {
public:
    std::tm LocalNow() const override { return m_now; }
    bool SetLocalTime(const std::tm& local) override {
        m_set.push_back(local);
        return m_accept;
    }
    std::tm m_now{};
    bool m_accept = true;
    std::vector<std::tm> m_set;
};

class CDateDialogsPosts : public CNotificationHost {
public:
    void PostNotification(uint32_t id, intptr_t) override { m_ids.push_back(id); }
    std::vector<uint32_t> m_ids;
};

// Takes calendar values and stores them as std::tm wants them, with years counted from 1900 and
// months from 0: 2024 and 3 become 124 and 2. The remaining members stay zero.
std::tm DateDialogsTm(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Sets field `field` to `value` by cycling "Now Setting" to it.
void SetSpinField(CSpinFieldDlg& dialog, int spinId, size_t field, int value) {
    // Fields are reached only by stepping forward, so going back means wrapping round. The index
    // must be one the dialog cycles to, or the loop never ends.
    while (dialog.GetCurrentField() != field) {
        dialog.OnNowSetting();
    }
    Control<QSpinBox>(dialog, QByteArray::number(spinId)).setValue(value);
}

TEST(DaysInMonthTest, FollowsTheMonthAndTheLeapYearsOfTwoDigitYears) {
    struct Case {
        int year;
        int month;
        int days;
    };
    // Year 0 counts as a leap year, as 2000 was, and the months just outside 1 to 12 give 0 days.
    const Case cases[] = {{24, 2, 29}, {23, 2, 28},  {0, 2, 29},  {96, 2, 29},  {99, 2, 28}, {95, 2, 28},
                          {24, 4, 30}, {24, 11, 30}, {24, 1, 31}, {24, 12, 31}, {24, 0, 0},  {24, 13, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "/" << c.month;
    }
}

class CSetDateTimeDlgTest : public testing::Test {
protected:
    // The guard member is constructed before this body runs and changes the shared runtime. The
    // address set here comes back as 00 34 in the expected packets.
    CSetDateTimeDlgTest() {
        ThePositionRuntime().PositionState().SetOwnAddress(0x0034);
        m_clock.m_now = DateDialogsTm(2024, 3, 5, 14, 30, 0);
    }
    int RunWith(const std::function<void(QWidget&)>& drive) {
        CRunningHost host(drive);
        // The host lives on the stack, so the shared pointer gets a deleter that does nothing. The
        // scope is declared after the host and so ends first, before the pointer could dangle.
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        const int result = CSetDateTimeDlg::Run(nullptr, ThePositionRuntime(), m_clock, m_posts);
        m_asked = host.m_asked;
        return result;
    }

    CPositionRuntimeGuard m_runtime;
    CCapturingTxThread m_tx;
    CDateDialogsClock m_clock;
    CDateDialogsPosts m_posts;
    std::vector<CMessageRequest> m_asked;
};

// OK sets the clock and, only while the position runs on line, tells
// every position; the main frame hears of it either way, also when the
// clock refused.
TEST_F(CSetDateTimeDlgTest, OkSetsTheClockTellsThePositionsWhileRunningAndTheMainFrame) {
    struct Case {
        const char* name;
        int state;
        bool clockAccepts;
        std::vector<std::string> packets;
        // Requests the host received, counting the dialog itself: 1 means no message box followed,
        // 2 means the failure text did.
        size_t messages;
    };
    // The last six packet bytes are the time in hex: 05 03 18 0E 1E 00 is day 5, month 3, year 24,
    // 14:30:00. A refused clock changes neither the packet nor the notification, only the number
    // of messages.
    const Case cases[] = {
        {"running", PS_RUNNING, true, {"80 00 00 34 40 00 06 05 03 18 0E 1E 00"}, 1},
        {"demo mode", PS_DEMO_MODE, true, {}, 1},
        {"clock refused", PS_RUNNING, false, {"80 00 00 34 40 00 06 05 03 18 0E 1E 00"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThePositionRuntime().PositionState().SetState(c.state);
        m_tx.m_packets.clear();
        m_posts.m_ids.clear();
        m_clock.m_set.clear();
        m_clock.m_accept = c.clockAccepts;
        const int result = RunWith([](QWidget& dialog) {
            EXPECT_EQ(Control<QPushButton>(dialog, "1008").text(), "Hours");
            EXPECT_EQ(Control<QLineEdit>(dialog, "1190").text(), "24");
            QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
        });
        EXPECT_EQ(result, IDOK);
        ASSERT_EQ(m_clock.m_set.size(), 1U);
        EXPECT_EQ(std::mktime(&m_clock.m_set[0]), std::mktime(&m_clock.m_now));
        std::vector<std::string> packets;
        for (const auto& packet : m_tx.m_packets) {
            packets.push_back(HexText(packet));
        }
        EXPECT_EQ(packets, c.packets);
        EXPECT_EQ(m_posts.m_ids, std::vector<uint32_t>{NotifyId::SetDateAndTime});
        ASSERT_EQ(m_asked.size(), c.messages);
        if (c.messages == 2) {
            EXPECT_EQ(m_asked[1].text, "Set time function failed");
        }
    }
}

// Leaving the month fits the day to the month of the year shown then; a
// day the clock's month lacks is fitted on OK too.
TEST_F(CSetDateTimeDlgTest, FebruaryLowersDay31ByTheYearShown) {
    struct Case {
        int year;
        int day;
    };
    for (const Case c : {Case{24, 29}, Case{23, 28}}) {
        m_clock.m_now = DateDialogsTm(2000 + c.year, 1, 31, 8, 0, 0);
        CSetDateTimeDlg dialog(nullptr, ThePositionRuntime(), m_clock, m_posts);
        EXPECT_EQ(dialog.GetCurrentField(), 3U);
        SetSpinField(dialog, CSetDateTimeDlg::IDC_SPIN, 0, 2);
        EXPECT_EQ(Control<QLineEdit>(dialog, "1188").text(), "02");
        // Moving off the month triggers the fit: day 31 becomes 29 for year 24 and 28 for year 23,
        // and the spin box limit follows.
        dialog.OnNowSetting();
        EXPECT_EQ(dialog.GetFieldValue(1), c.day);
        EXPECT_EQ(Control<QLineEdit>(dialog, "1189").text(), QString::number(c.day));
        EXPECT_EQ(Control<QSpinBox>(dialog, "1182").maximum(), c.day);
    }
    ThePositionRuntime().PositionState().SetState(PS_DEMO_MODE);
    m_clock.m_now = DateDialogsTm(2023, 1, 31, 8, 0, 0);
    RunWith([](QWidget& dialog) {
        // OK is pressed while the month is still the current field, so no field change has lowered
        // the 31 yet and OK must do it.
        SetSpinField(static_cast<CSpinFieldDlg&>(dialog), CSetDateTimeDlg::IDC_SPIN, 0, 2);
        QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    });
    ASSERT_EQ(m_clock.m_set.size(), 1U);
    EXPECT_EQ(m_clock.m_set[0].tm_mon, 1);
    EXPECT_EQ(m_clock.m_set[0].tm_mday, 28);
}

// Two minutes without OK end the dialog with Cancel; nothing is set.
TEST_F(CSetDateTimeDlgTest, ClosesItselfAfterTwoMinutes) {
    const int result = RunWith([](QWidget& dialog) {
        auto& timer = static_cast<CSetDateTimeDlg&>(dialog).Timeout();
        EXPECT_TRUE(timer.isActive());
        EXPECT_EQ(timer.interval(), CSetDateTimeDlg::kTimeoutMs);
        // Restarting with 1 ms lets Run end almost at once. It comes after the interval check
        // because start(1) overwrites the interval.
        timer.start(1);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(m_clock.m_set.empty());
    EXPECT_TRUE(m_posts.m_ids.empty());
}

class CDateRangeDlgTest : public testing::Test {
protected:
    CDateRangeDlgTest() { m_clock.SetTime(CTime(2024, 3, 5, 10, 0, 0).GetTime()); }

    // Runs the dialog with the six fields set (0: left as today) and then
    // `closeId` pressed.
    int RunWith(std::vector<int> fields, const char* closeId) {
        CRunningHost host([&fields, closeId](QWidget& dialog) {
            auto& spin = static_cast<CSpinFieldDlg&>(dialog);
            for (size_t i = 0; i < fields.size(); ++i) {
                // A negative entry skips its field, and a list shorter than six leaves the later
                // fields alone.
                if (fields[i] >= 0) {
                    SetSpinField(spin, CDateRangeDlg::IDC_SPIN, i, fields[i]);
                }
            }
            QTest::mouseClick(&Control<QPushButton>(dialog, closeId), Qt::LeftButton);
            // A refused OK leaves the dialog open.
            if (dialog.isVisible()) {
                // Run returns only once the dialog closes, so Cancel ends a refused run; that is
                // why the refused rows expect IDCANCEL.
                QTest::mouseClick(&Control<QPushButton>(dialog, "2"), Qt::LeftButton);
            }
        });
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        const int result = CDateRangeDlg::Run(nullptr, m_start, m_stop);
        for (const CMessageRequest& request : host.m_asked) {
            // The dialog's own request is recorded too; plain message boxes have id 0, and just
            // their texts are kept.
            if (request.dialogId == 0) {
                m_messages.push_back(request.text);
            }
        }
        return result;
    }

    CClockGuard m_clock;
    // Two different marker values, so a test can tell that a refused run left both untouched.
    CTime m_start{1};
    CTime m_stop{2};
    std::vector<std::string> m_messages;
};

// The range covers its start day from midnight and its whole stop day;
// years outside 1996-2035 and a start after the stop are refused and the
// dialog stays.
TEST_F(CDateRangeDlgTest, OkGivesWholeDaysAndRefusesBadYearsAndOrder) {
    struct Case {
        const char* name;
        std::vector<int> fields;
        int result;
        CTime start;
        CTime stop;
        const char* message;
    };
    const char* years = "Years must be between 1995 and 2036";
    // Fields run start month, day, year, then stop month, day, year. Years 96 and 35 mean 1996 and
    // 2035, the outermost years accepted, so the limits named in the message are themselves
    // refused. In the last row the start becomes 6 March against a stop of 5 March.
    const Case cases[] = {
        {"today", {}, IDOK, CTime(2024, 3, 5, 0, 0, 0), CTime(2024, 3, 5, 23, 59, 59), nullptr},
        {"96 to 35",
         {12, 31, 96, 1, 2, 35},
         IDOK,
         CTime(1996, 12, 31, 0, 0, 0),
         CTime(2035, 1, 2, 23, 59, 59),
         nullptr},
        {"95 refused", {-1, -1, 95}, IDCANCEL, CTime(1), CTime(2), years},
        {"36 refused", {-1, -1, -1, -1, -1, 36}, IDCANCEL, CTime(1), CTime(2), years},
        {"start after stop",
         {-1, 6},
         IDCANCEL,
         CTime(1),
         CTime(2),
         "Start date must be earlier than or equal to the stop date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_start = CTime(1);
        m_stop = CTime(2);
        m_messages.clear();
        EXPECT_EQ(RunWith(c.fields, "1"), c.result);
        EXPECT_EQ(m_start, c.start);
        EXPECT_EQ(m_stop, c.stop);
        EXPECT_EQ(m_messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    EXPECT_EQ(RunWith({}, "1053"), CDateRangeDlg::IDC_SELECT_ALL);
}

// "Now Setting" shows the current field's label and cycles through the
// six fields; each edit shows two digits.
TEST_F(CDateRangeDlgTest, NowSettingCyclesTheFields) {
    CDateRangeDlg dialog(nullptr, m_start, m_stop);
    auto& button = Control<QPushButton>(dialog, "1193");
    std::vector<std::string> labels;
    // Seven readings show the six labels and the wrap back to the first.
    for (int i = 0; i < 7; ++i) {
        labels.push_back(button.text().toStdString());
        dialog.OnNowSetting();
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Start MM", "Start DD", "Start YY", "Stop MM", "Stop DD",
                                                "Stop YY", "Start MM"}));
    EXPECT_EQ(Control<QLineEdit>(dialog, "1005").text(), "03");
    EXPECT_EQ(Control<QLineEdit>(dialog, "1010").text(), "24");
    ExpectNamedControls(dialog);
}

}  // namespace

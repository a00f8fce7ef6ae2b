/*
 * Lets the operator set two dates in six numeric fields that share one spin control, and checks
 * them before they reach the caller. The constructor fills the fields from today's date, with the
 * field handling coming from the base class. OK expands the years, fits the days and compares the
 * dates, and the caller's times are written after all of that has passed. Cancel and Select All
 * end the dialog directly and leave those times as they were.
 */
#include "runtime/ui/dialogs/CDateRangeDlg.h"

#include <optional>

#include <QLabel>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "runtime/core/app/DaysInMonth.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kDateRangeCaption = "Set The Date Range";

// A two-digit year as a year: 96-99 the 1990s, 0-35 this century; any
// other is refused.
std::optional<int> ExpandYear(int year) {
    if (year >= 96 && year <= 99) {
        return 1900 + year;
    }
    if (year >= 0 && year <= 35) {
        return 2000 + year;
    }
    return std::nullopt;
}

}  // namespace

CDateRangeDlg::CDateRangeDlg(QWidget* parent, CTime& start, CTime& stop)
    : CSpinFieldDlg(parent, IDC_SPIN, IDC_NOW_SETTING), m_start(start), m_stop(stop) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kDateRangeCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 186, 92);

    const CTime today = CTime::GetCurrentTime();
    const int month = today.GetMonth();
    const int day = today.GetDay();
    // The fields hold two-digit years: 2024 becomes 24.
    const int year = today.GetYear() % 100;
    // The order matters, since accept() reads by index: 0 to 2 are the start month, day and year,
    // 3 to 5 the stop ones.
    struct {
        int id;
        int x;
        int y;
        int value;
        int minimum;
        int maximum;
        const char* label;
        bool month;
    } const fields[kFieldCount] = {
        {1005, 48, 10, month, 1, 12, "Start MM", true},
        {1006, 68, 10, day, 1, DaysInMonth(year, month), "Start DD", false},
        {1007, 88, 10, year, 0, 99, "Start YY", false},
        {1008, 48, 30, month, 1, 12, "Stop MM", true},
        {1009, 68, 30, day, 1, DaysInMonth(year, month), "Stop DD", false},
        {1010, 88, 30, year, 0, 99, "Stop YY", false},
    };
    for (size_t i = 0; i < kFieldCount; ++i) {
        const auto& f = fields[i];
        SetUpField(i, f.id, f.x, f.y, f.value, f.minimum, f.maximum, f.label, f.month);
    }
    auto* startLabel = AddControl<QLabel>(this, "IDC_STATIC_START", QStringLiteral("Start Date"));
    units.Place(*startLabel, 7, 12, 40, 8);
    auto* stopLabel = AddControl<QLabel>(this, "IDC_STATIC_STOP", QStringLiteral("Stop Date"));
    units.Place(*stopLabel, 7, 32, 40, 8);
    PlaceControls(110, 20, 7, 52, 101);

    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 129, 7, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CDateRangeDlg::accept);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 129, 25, 50, 14);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    auto* all = AddControl<QPushButton>(this, "1053", QStringLiteral("Select All"));
    units.Place(*all, 129, 71, 50, 14);
    all->setAutoDefault(false);
    // Skips accept(), so the years and the order of the dates are not checked.
    connect(all, &QPushButton::clicked, this, [this] { done(IDC_SELECT_ALL); });

    SelectField(0);
}

int CDateRangeDlg::Run(QWidget* parent, CTime& start, CTime& stop) {
    return CMessageBox::RunModal(IDD, kDateRangeCaption, IDCANCEL, [&] {
        CParentedDialog<CDateRangeDlg> dialog(parent, start, stop);
        const int result = dialog.Exec();
        // A dialog ended with 0, as by Escape, is reported as IDCANCEL.
        return result == 0 ? static_cast<int>(IDCANCEL) : result;
    });
}

void CDateRangeDlg::accept() {
    // Comes before any read of m_fields, so that the checks work on the values it leaves there.
    TakeSpinPosition();
    const std::optional<int> startYear = ExpandYear(m_fields[2].value);
    const std::optional<int> stopYear = ExpandYear(m_fields[5].value);
    if (!startYear || !stopYear) {
        // Both years named are themselves outside the range: 95 and 36 are refused, 96 and 35
        // taken. The dialog stays open, as done() is not called.
        CMessageBox::Show("Years must be between 1995 and 2036", kDateRangeCaption);
        SelectField(GetCurrentField());
        return;
    }
    // A day the month does not have (its month changed without "Now
    // Setting") is the month's last day.
    FitDays(0);
    // The arguments 0 and 3 are the indexes at which each date begins. Both calls must precede the
    // CTime values built from the days: day 31 with month 4 becomes 30.
    FitDays(3);
    const CTime start(*startYear, m_fields[0].value, m_fields[1].value, 0, 0, 0);
    // The last second of the day also lets start and stop be the same date, as 00:00:00 is then
    // still the earlier.
    const CTime stop(*stopYear, m_fields[3].value, m_fields[4].value, 23, 59, 59);
    if (start > stop) {
        CMessageBox::Show("Start date must be earlier than or equal to the stop date", kDateRangeCaption);
        SelectField(GetCurrentField());
        return;
    }
    // These are references to the caller's variables, so they are assigned together, once nothing
    // can be refused any more.
    m_start = start;
    m_stop = stop;
    done(IDOK);
}

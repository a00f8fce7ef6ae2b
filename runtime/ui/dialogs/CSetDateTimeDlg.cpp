/*
 * Lets the user set the clock of this position and pass the new time on to the others. The
 * constructor loads six spin fields from one reading of the clock; accept reads them back, sets
 * the clock, sends a packet to the address for all positions if this one is running, and notifies
 * the main frame. Fields are known by index: 0 month, 1 day, 2 year, 3 hour, 4 minute, 5 second.
 * If the user does not finish in time, a single-shot timer cancels the dialog after kTimeoutMs.
 */
#include "runtime/ui/dialogs/CSetDateTimeDlg.h"

#include <ctime>

#include <QPushButton>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CClockSetter.h"
#include "platform/CMessageBox.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/DaysInMonth.h"
#include "runtime/core/device/CPacketSender.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kSetDateTimeCaption = "Set Date And Time";
// Every position.

}  // namespace

CSetDateTimeDlg::CSetDateTimeDlg(QWidget* parent, CPositionRuntime& runtime, CClockSetter& clock,
                                 CNotificationHost& mainFrame)
    : CSpinFieldDlg(parent, IDC_SPIN, IDC_NOW_SETTING),
      m_runtime(runtime),
      m_clock(clock),
      m_mainFrame(mainFrame) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kSetDateTimeCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 186, 76);

    const std::tm now = m_clock.LocalNow();
    // tm_year counts from 1900, so 2024 arrives as 124 and becomes 24.
    const int year = now.tm_year % 100;
    const int month = now.tm_mon + 1;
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
        {1188, 7, 10, month, 1, 12, "Months", true},
        {1189, 27, 10, now.tm_mday, 1, DaysInMonth(year, month), "Days", false},
        {1190, 47, 10, year, 0, 99, "Years", false},
        {1179, 7, 30, now.tm_hour, 0, 23, "Hours", false},
        {1180, 27, 30, now.tm_min, 0, 59, "Minutes", false},
        {1181, 47, 30, now.tm_sec, 0, 59, "Seconds", false},
    };
    for (size_t i = 0; i < kFieldCount; ++i) {
        const auto& f = fields[i];
        SetUpField(i, f.id, f.x, f.y, f.value, f.minimum, f.maximum, f.label, f.month);
    }
    PlaceControls(70, 20, 7, 52, 93);

    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 129, 7, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CSetDateTimeDlg::accept);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 129, 25, 50, 14);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });

    SelectField(3);
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(kTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] { done(IDCANCEL); });
    m_timeout.start();
}

int CSetDateTimeDlg::Run(QWidget* parent, CPositionRuntime& runtime, CClockSetter& clock,
                         CNotificationHost& mainFrame) {
    return CMessageBox::RunModal(IDD, kSetDateTimeCaption, IDCANCEL, [&] {
        CParentedDialog<CSetDateTimeDlg> dialog(parent, runtime, clock, mainFrame);
        return dialog.Exec() == IDOK ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL);
    });
}

void CSetDateTimeDlg::accept() {
    // This and FitDays come before the first read of a field, so that the clock and the packet get
    // the same final values.
    TakeSpinPosition();
    // A day the month does not have (its month changed without "Now
    // Setting") is the month's last day.
    FitDays(0);
    const int year = GetFieldValue(2);
    std::tm local{};
    // Two-digit years below 95 belong to the 2000s and the rest to the 1900s: 24 gives 2024 and
    // tm_year 124, while 95 gives 1995 and tm_year 95.
    local.tm_year = (year < 95 ? 2000 + year : 1900 + year) - 1900;
    local.tm_mon = GetFieldValue(0) - 1;
    local.tm_mday = GetFieldValue(1);
    local.tm_hour = GetFieldValue(3);
    local.tm_min = GetFieldValue(4);
    local.tm_sec = GetFieldValue(5);
    // By the C convention, a negative value means it is not known whether daylight saving time
    // applies.
    local.tm_isdst = -1;
    // A failure is reported but does not end the method: the packet, the notification and IDOK
    // still follow.
    if (!m_clock.SetLocalTime(local)) {
        CMessageBox::Show("Set time function failed", kSetDateTimeCaption);
    }
    if (m_runtime.PositionState().GetState() == PS_RUNNING) {
        // The packet carries day, month, year, hour, minute, second, so the first two fields
        // change places. The year goes out with two digits, and each value fits in one byte.
        const CCardPacket packet =
            OwnCardPacket(kAddrAllPositions, CardOp::DateTime, 0,
                          {static_cast<uint8_t>(GetFieldValue(1)), static_cast<uint8_t>(GetFieldValue(0)),
                           static_cast<uint8_t>(year), static_cast<uint8_t>(GetFieldValue(3)),
                           static_cast<uint8_t>(GetFieldValue(4)), static_cast<uint8_t>(GetFieldValue(5))});
        m_runtime.PacketSender().Send(packet);
    }
    m_mainFrame.PostNotification(NotifyId::SetDateAndTime, 0);
    // Stopped before closing, so that a pending timeout cannot call done again with IDCANCEL.
    m_timeout.stop();
    done(IDOK);
}

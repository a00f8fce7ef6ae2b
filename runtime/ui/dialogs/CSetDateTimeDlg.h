#pragma once

#include <QTimer>

#include "runtime/ui/dialogs/CSpinFieldDlg.h"

class CClockSetter;
class CNotificationHost;
class CPositionRuntime;

// "Set Date And Time": sets the computer's clock (month, day, two-digit
// year, hours, minutes, seconds), tells every position while this one runs
// on line (date and time packet to 0x8000) and the main frame ("Set Date
// And Time", 32852). Closes by itself (Cancel) after two minutes without OK.
class CSetDateTimeDlg : public CSpinFieldDlg {
public:
    enum { IDD = 123, IDC_NOW_SETTING = 1008, IDC_SPIN = 1182 };
    static constexpr int kTimeoutMs = 120000;

    // The fields start at the clock's local time.
    CSetDateTimeDlg(QWidget* parent, CPositionRuntime& runtime, CClockSetter& clock,
                    CNotificationHost& mainFrame);

    static int Run(QWidget* parent, CPositionRuntime& runtime, CClockSetter& clock,
                   CNotificationHost& mainFrame);

    // The two-minute timer.
    QTimer& Timeout() { return m_timeout; }

    void accept() override;

private:
    CPositionRuntime& m_runtime;
    CClockSetter& m_clock;
    CNotificationHost& m_mainFrame;
    QTimer m_timeout;
};

#pragma once

#include "platform/CTime.h"
#include "runtime/ui/dialogs/CSpinFieldDlg.h"

// "Set The Date Range": a start and a stop date (month, day, two-digit
// year each), for the error history. OK gives the start day from 00:00:00
// and the stop day to 23:59:59, so a range covers its whole stop day;
// "Select All" (1053) asks for every entry.
class CDateRangeDlg : public CSpinFieldDlg {
public:
    enum { IDD = 122, IDC_SELECT_ALL = 1053, IDC_NOW_SETTING = 1193, IDC_SPIN = 1174 };

    // The fields start at today's date.
    CDateRangeDlg(QWidget* parent, CTime& start, CTime& stop);

    // Runs the dialog; IDOK with both times stored, 1053 for "Select All",
    // IDCANCEL.
    static int Run(QWidget* parent, CTime& start, CTime& stop);

    void accept() override;

private:
    CTime& m_start;
    CTime& m_stop;
};

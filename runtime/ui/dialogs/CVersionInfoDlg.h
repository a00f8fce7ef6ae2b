#pragma once

#include <QDialog>

class CPositionState;

// "Software Version Information": the program's version and the dates and
// times of the run mode and design mode programs, the device driver and the
// QEL programming file, as the position read them at start-up.
class CVersionInfoDlg : public QDialog {
public:
    enum { IDD = 131, IDC_VERSION = 1259 };

    CVersionInfoDlg(QWidget* parent, const CPositionState& state);

    static int Run(QWidget* parent, const CPositionState& state);
};

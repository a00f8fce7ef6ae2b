#pragma once

#include <string_view>

#include "platform/CMessageBoxHost.h"
#include "platform/CTime.h"

class QWidget;

// What the diagnostics dialogs ask of the program around them: the
// operator dialogs of the position, which live with the program's windows,
// and the few program actions a technician starts from here. The defaults
// open nothing and answer as Cancel would, so tests and a program without
// a dialog run on.
class CDiagDialogHost {
public:
    // Answers of the "Select" choice dialog.
    static constexpr int kChoiceStatistics = 100;
    static constexpr int kChoiceEncoderHistory = 101;
    static constexpr int kChoiceCancel = 102;
    // The date range dialog's "Select All".
    static constexpr int kDateRangeSelectAll = 1053;

    virtual ~CDiagDialogHost() = default;

    virtual void ShowPositionInfo(QWidget* /*parent*/) {}
    virtual void ShowSetDateTime(QWidget* /*parent*/) {}
    // "Set The Date Range" over the given times, which it changes on OK:
    // IDOK, kDateRangeSelectAll or IDCANCEL.
    virtual int ShowDateRange(QWidget* /*parent*/, CTime& /*start*/, CTime& /*stop*/) { return IDCANCEL; }
    // The "Select" dialog: kChoiceStatistics, kChoiceEncoderHistory or kChoiceCancel.
    virtual int ShowChoice(QWidget* /*parent*/) { return kChoiceCancel; }
    virtual void ShowStatistics(QWidget* /*parent*/) {}
    virtual void ShowEncoderHistory(QWidget* /*parent*/) {}
    virtual void ShowRingTest(QWidget* /*parent*/) {}
    // The progress box with its text, for its time (8 s in the program).
    virtual void ShowProgressBox(QWidget* /*parent*/, std::string_view /*text*/) {}

    // Starts the position's initialisation again (after the own CIC or PIC
    // was reset).
    virtual void RestartInitialisation() {}
    // The transmit count was set back to 0: the status bar shows it.
    virtual void TransmitCountReset() {}
};

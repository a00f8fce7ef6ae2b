#pragma once

#include <QDialog>

#include "platform/CTime.h"

class CBackgroundDiagnostics;
class CStatistics;
class CStatisticsView;
class QPushButton;

// "Statistics": the report as it stands now, with "Print" (the controlling
// position prints it, thread message 1038), "Clear" (every position clears
// its counters, 1039) and "Save To File". While a printed report runs the
// dialog shows only the waiting line and its three buttons refuse.
class CStatisticsDlg : public QDialog {
public:
    enum {
        IDD = 133,
        IDC_VIEW_AREA = 1265,
        IDC_SAVE_TO_FILE = 1263,
        IDC_CLEAR = 1008,
        IDC_PRINT = 1009,
    };
    static constexpr const char* kSaveError = "Cannot open file selected, please try again";

    CStatisticsDlg(CStatistics& statistics, CBackgroundDiagnostics& diagnostics, QWidget* parent = nullptr,
                   CTime now = CTime::GetCurrentTime());
    ~CStatisticsDlg() override;

    // Opens the dialog modally over `parent` with the report of now.
    static int Run(QWidget* parent, CStatistics& statistics, CBackgroundDiagnostics& diagnostics);

    CStatisticsView& View() const { return *m_view; }
    bool IsPrinting() const { return m_printing; }

    void OnPrint();
    void OnClear();
    void OnSaveToFile();

private:
    // False (after the waiting message) while a printed report runs.
    bool MayAct();
    // After OK to the question, the thread message and the dialog ends.
    void ConfirmAndPost(const char* question, void (CBackgroundDiagnostics::*post)());
    void Arrange();

    CBackgroundDiagnostics& m_diagnostics;
    CStatisticsView* m_view = nullptr;
    bool m_printing = false;
};

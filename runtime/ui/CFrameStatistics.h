#pragma once

#include <functional>

#include "runtime/core/app/StatisticsInterval.h"

class CBackgroundDiagnostics;
class CEncoderHistory;
class CStatistics;
class QWidget;

// The main frame's statistics: the print intervals kept by the statistics
// store and edited in dialog 170 ("Statistics Set Interval", after which
// the pop-ups are refreshed), and the "Statistics" and "Encoder History"
// dialogs over the window. Without a store there is nothing to show or
// keep. Owned by the main frame; main thread only.
class CFrameStatistics final : public CStatisticsIntervalHost {
public:
    // The window the dialogs are shown over and the background diagnostics
    // the statistics dialog asks; both outlive this object.
    CFrameStatistics(QWidget& window, CBackgroundDiagnostics& diagnostics,
                     std::function<void()> refreshPopups);

    // The program's statistics and encoder history, which outlive the frame
    // (null: none, as in tests).
    void SetStores(CStatistics* statistics, CEncoderHistory* history);
    // 32903: the interval dialog with the stored values.
    void RunIntervalDialog();
    // The "Statistics" and "Encoder History" dialogs; nothing without the
    // store.
    void ShowStatisticsDialog();
    void ShowEncoderHistoryDialog();

    // CStatisticsIntervalHost: the store's values, edited in dialog 170.
    StatisticsIntervals GetPrintIntervals() override;
    void SetPrintIntervals(const StatisticsIntervals& intervals) override;
    bool EditPrintIntervals(StatisticsIntervals& intervals) override;
    void RefreshPopups() override;

private:
    QWidget& m_window;
    CBackgroundDiagnostics& m_diagnostics;
    std::function<void()> m_refreshPopups;
    CStatistics* m_statistics = nullptr;
    CEncoderHistory* m_encoderHistory = nullptr;
};

/*
 * Stands between the frame's statistics dialogs and the stores set by SetStores. For the interval
 * dialog this object is itself the host: RunStatisticsInterval gets it and works through the four
 * overridden methods. Each store may be null on its own, and what depends on it then does nothing.
 */
#include "runtime/ui/CFrameStatistics.h"

#include <array>

#include "runtime/core/statistics/CStatistics.h"
#include "runtime/ui/dialogs/CEncoderHistoryDlg.h"
#include "runtime/ui/dialogs/CStatisticsDlg.h"
#include "runtime/ui/dialogs/CStatisticsIntervalDlg.h"

CFrameStatistics::CFrameStatistics(QWidget& window, CBackgroundDiagnostics& diagnostics,
                                   std::function<void()> refreshPopups)
    : m_window(window), m_diagnostics(diagnostics), m_refreshPopups(std::move(refreshPopups)) {}

void CFrameStatistics::SetStores(CStatistics* statistics, CEncoderHistory* history) {
    m_statistics = statistics;
    m_encoderHistory = history;
}

void CFrameStatistics::RunIntervalDialog() {
    RunStatisticsInterval(*this);
}

void CFrameStatistics::ShowStatisticsDialog() {
    if (m_statistics != nullptr) {
        CStatisticsDlg::Run(&m_window, *m_statistics, m_diagnostics);
    }
}

void CFrameStatistics::ShowEncoderHistoryDialog() {
    if (m_encoderHistory != nullptr) {
        CEncoderHistoryDlg::Run(&m_window, *m_encoderHistory);
    }
}

StatisticsIntervals CFrameStatistics::GetPrintIntervals() {
    // Starts at zero, so without a store the caller gets three zeros.
    StatisticsIntervals intervals{};
    if (m_statistics != nullptr) {
        const auto stored = m_statistics->GetPrintIntervals();
        for (size_t i = 0; i < intervals.size(); ++i) {
            intervals[i] = static_cast<uint16_t>(stored[i]);
        }
    }
    return intervals;
}

void CFrameStatistics::SetPrintIntervals(const StatisticsIntervals& intervals) {
    if (m_statistics != nullptr) {
        m_statistics->SetPrintIntervals(intervals[0], intervals[1], intervals[2]);
    }
}

bool CFrameStatistics::EditPrintIntervals(StatisticsIntervals& intervals) {
    // int rather than uint16_t, because the dialog reports a list without a choice as a negative
    // number.
    std::array<int, 3> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = intervals[i];
    }
    // On false the caller's intervals are untouched, since the edit works on the copy.
    if (!CStatisticsIntervalDlg::Edit(&m_window, values)) {
        return false;
    }
    // A list left without a choice keeps its value.
    for (size_t i = 0; i < values.size(); ++i) {
        // For example, 10, 20, 30 edited to 15, -1, 40 comes back as 15, 20, 40.
        if (values[i] >= 0) {
            intervals[i] = static_cast<uint16_t>(values[i]);
        }
    }
    return true;
}

void CFrameStatistics::RefreshPopups() {
    // Calling an empty std::function would throw, so a frame without a refresh action is skipped.
    if (m_refreshPopups) {
        m_refreshPopups();
    }
}

#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <QObject>

#include "platform/CProgramWatch.h"

class QSocketNotifier;
class QWidget;

// Follows the viewer a report was handed to for the short while its watch
// lasts, without holding up the editor: when the viewer fails in that time
// (it started, but could not show the file), the report is shown in the
// editor's own window with the reason. A viewer that exits with status 0,
// or is still running when the watch ends, is left alone. The watch goes
// away by itself once it has its answer, or with `windowParent`.
class CReportViewerWatch : public QObject {
    Q_OBJECT

public:
    static CReportViewerWatch* Follow(CProgramWatch ended, QWidget* windowParent, std::string viewer,
                                      std::filesystem::path report);
    ~CReportViewerWatch() override;

private:
    CReportViewerWatch(CProgramWatch ended, QWidget* windowParent, std::string viewer,
                       std::filesystem::path report);
    void OnAnswer();

    CProgramWatch m_ended;
    QWidget* m_windowParent;
    std::string m_viewer;
    std::filesystem::path m_report;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

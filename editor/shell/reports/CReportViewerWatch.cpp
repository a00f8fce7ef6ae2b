/*
 * Waits on the watch's file descriptor through the event loop and acts once, when it becomes
 * readable. The answer is read, the object schedules its own deletion, and a failed viewer leads
 * to the report being shown in the editor.
 */
#include "editor/shell/reports/CReportViewerWatch.h"

#include <optional>

#include <QSocketNotifier>
#include <QWidget>

#include "editor/shell/reports/CReportWriter.h"

CReportViewerWatch* CReportViewerWatch::Follow(CProgramWatch ended, QWidget* windowParent, std::string viewer,
                                               std::filesystem::path report) {
    // Owned by the window it would show the report under, else by itself.
    return new CReportViewerWatch(std::move(ended), windowParent, std::move(viewer), std::move(report));
}

CReportViewerWatch::CReportViewerWatch(CProgramWatch ended, QWidget* windowParent, std::string viewer,
                                       std::filesystem::path report)
    : QObject(windowParent),
      m_ended(std::move(ended)),
      m_windowParent(windowParent),
      m_viewer(std::move(viewer)),
      m_report(std::move(report)),
      m_notifier(std::make_unique<QSocketNotifier>(m_ended.Fd(), QSocketNotifier::Read)) {
    setObjectName(QStringLiteral("reportViewerWatch"));
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { OnAnswer(); });
}

CReportViewerWatch::~CReportViewerWatch() = default;

void CReportViewerWatch::OnAnswer() {
    // The descriptor can stay readable, and a message box below runs an event loop that would call
    // this again.
    m_notifier->setEnabled(false);
    const std::optional<CProgramEnd> end = m_ended.Read();
    deleteLater();
    if (end && end->Failed()) {
        // A local copy, because this object can be destroyed with its window while a message box
        // is still open.
        const std::filesystem::path report = m_report;
        CReportWriter::ShowInEditor(
            m_windowParent, report,
            m_viewer + " could not show " + report.string() + ": it ended with " + end->Describe());
    }
}

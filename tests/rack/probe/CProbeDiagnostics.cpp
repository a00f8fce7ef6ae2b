/*
 * Hosts the background diagnostics thread for the probe and writes its errors and requests as
 * report lines. MakeThread hands the thread the log, this object as its host, the statistics and a
 * scaled sleep, and ties it to m_link, through which ToggleDialHold and OnStateChange then steer
 * it. SetStatistics has to come before MakeThread, which takes the pointer as it stands at that
 * moment.
 */
#include "tests/rack/probe/CProbeDiagnostics.h"

#include <algorithm>
#include <string>
#include <thread>

#include <QCoreApplication>

#include "runtime/core/app/CPositionState.h"
#include "runtime/diag/bkgnd/CBkGndDiagThread.h"
#include "tests/rack/probe/CProbeReporter.h"

// The base log is updated before the report is written. Nothing is filtered here, so raising the
// same error again reports it again.
void CProbeDiagnostics::CReportingLog::RaiseError(int code, uint8_t detail, uint16_t location, CTime time) {
    CErrorLog::RaiseError(code, detail, location, time);
    m_reporter.RaiseError(code, detail, location, time);
}

void CProbeDiagnostics::CReportingLog::ClearError(int code, uint8_t detail, uint16_t location) {
    CErrorLog::ClearError(code, detail, location);
    m_reporter.ClearError(code, detail, location);
}

void CProbeDiagnostics::CReportingLog::ClearLocationErrors(uint16_t location, bool keepSelfTest) {
    CErrorLog::ClearLocationErrors(location, keepSelfTest);
    m_reporter.ClearLocationErrors(location, keepSelfTest);
}

// A speed of 0 is lifted to 1, because the thread's sleep divides by it.
CProbeDiagnostics::CProbeDiagnostics(CProbeReporter& reporter, uint32_t speed,
                                     std::function<void()> restartStartUp)
    : m_reporter(reporter),
      m_speed(std::max<uint32_t>(speed, 1)),
      m_restartStartUp(std::move(restartStartUp)),
      m_log(std::make_unique<CReportingLog>(reporter)) {}

CProbeDiagnostics::~CProbeDiagnostics() = default;

CWorkerPtr<CKelvoThread> CProbeDiagnostics::MakeThread(CCICard* device) {
    CBkGndDiagServices services;
    services.errorLog = m_log.get();
    services.host = this;
    services.statistics = m_statistics;
    // The thread's waits after a poll last 1/speed of their time, as the
    // position's clock runs `speed` times faster.
    services.sleep = [speed = m_speed](std::chrono::milliseconds duration) {
        // The division is in whole milliseconds: at speed 100, 250 ms become 2 ms and 50 ms become
        // 0.
        std::this_thread::sleep_for(duration / speed);
    };
    return MakeBkGndDiagThread(device, std::move(services), &m_link);
}

void CProbeDiagnostics::ToggleDialHold() {
    // The flag flips first, so the report and the message both follow the new state: the first
    // call holds, the second releases.
    m_bDialHeld = !m_bDialHeld;
    m_reporter.Report(m_bDialHeld ? "dial hold" : "dial release");
    m_link.PostThreadMessage(m_bDialHeld ? CBkGndDiagThread::kMsgHoldBusTest
                                         : CBkGndDiagThread::kMsgReleaseBusTest);
}

void CProbeDiagnostics::OnStateChange(int to) {
    if (to == PS_RUNNING) {
        m_link.ResumeSupervision();
    }
}

void CProbeDiagnostics::RestartStartUp() {
    // Calling an empty std::function would throw, so a probe without a restart callback does
    // nothing here.
    if (m_restartStartUp) {
        m_restartStartUp();
    }
}

void CProbeDiagnostics::RequestProgramRestart(uint16_t source) {
    m_reporter.Report("restart asked " + std::to_string(source));
}

void CProbeDiagnostics::PostWindowMessage(QObject* window, uint32_t message, uintptr_t wParam,
                                          intptr_t lParam) {
    m_reporter.Report("window " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                      std::to_string(lParam));
    // With the dialogs shown, their window hears it too.
    if (QCoreApplication::instance() != nullptr) {
        // The qualified name calls the base class's delivery; without it this override would call
        // itself without end.
        CBkGndDiagHost::PostWindowMessage(window, message, wParam, lParam);
    }
}

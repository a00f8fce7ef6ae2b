#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/core/device/CWorkerThreads.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagLink.h"
#include "runtime/diag/bkgnd/CBkGndDiagServices.h"

class CProbeReporter;

// The position's background diagnostics in the probe: the diagnostics thread
// as the position program makes it, on an error log that reports what it
// raises and clears, the program restart and the diagnostics dialogs'
// window messages written as lines ("restart asked SOURCE", "window MESSAGE
// WPARAM LPARAM"), waits shortened by the probe's speed, and supervision
// resumed when the position runs, as the main window resumes it once its
// screens are ready.
class CProbeDiagnostics final : public CBkGndDiagHost {
public:
    CProbeDiagnostics(CProbeReporter& reporter, uint32_t speed, std::function<void()> restartStartUp);
    ~CProbeDiagnostics() override;
    CProbeDiagnostics(const CProbeDiagnostics&) = delete;
    CProbeDiagnostics& operator=(const CProbeDiagnostics&) = delete;

    // The start-up's view of the thread.
    CBkGndDiagLink& Link() { return m_link; }
    // The error log the thread raises in; the diagnostics dialogs use it too.
    CErrorLog& Log() { return *m_log; }
    // The worker threads' factory of the diagnostics thread, which ends the
    // periods of `statistics` and prints its report (none: no statistics).
    CWorkerPtr<CKelvoThread> MakeThread(CCICard* device);
    void SetStatistics(CStatisticsStore* statistics) { m_statistics = statistics; }
    // Holds the digital audio bus test as the telephone code does before it
    // dials (thread message 1047, "dial hold"), or releases it (1048,
    // "dial release").
    void ToggleDialHold();
    // Told of every state the position takes.
    void OnStateChange(int to);

    void RestartStartUp() override;
    void RequestProgramRestart(uint16_t source) override;
    void PostWindowMessage(QObject* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

private:
    // The program's error log, each raise and clear also reported.
    class CReportingLog final : public CErrorLog {
    public:
        explicit CReportingLog(CProbeReporter& reporter) : m_reporter(reporter) {}
        void RaiseError(int code, uint8_t detail, uint16_t location, CTime time) override;
        void ClearError(int code, uint8_t detail, uint16_t location) override;
        void ClearLocationErrors(uint16_t location, bool keepSelfTest) override;

    private:
        CProbeReporter& m_reporter;
    };

    CProbeReporter& m_reporter;
    uint32_t m_speed;
    std::function<void()> m_restartStartUp;
    std::unique_ptr<CReportingLog> m_log;
    bool m_bDialHeld = false;
    CStatisticsStore* m_statistics = nullptr;
    CBkGndDiagLink m_link;
};

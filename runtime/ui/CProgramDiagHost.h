#pragma once

#include <cstdint>

#include <QPointer>

#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/diag/bkgnd/CBkGndDiagServices.h"

class CMainFrame;

// The background diagnostics' host in the position program: the start-up
// thread's restart, the main frame's restart of the program (message 1055)
// and the beep, the last two on the main thread; and the shut-down's
// suspend of the supervision.
class CProgramDiagHost final : public CBkGndDiagHost, public CAppShutDownSteps {
public:
    // Both outlive the diagnostics thread.
    CProgramDiagHost(CKelvoNTApp& app, CMainFrame& frame);

    void RestartStartUp() override;
    void RequestProgramRestart(uint16_t source) override;
    void Beep() override;
    void SuspendDiagnosticsSupervision() override;
    void CloseSerialPorts() override;

private:
    CKelvoNTApp& m_app;
    QPointer<CMainFrame> m_frame;
};

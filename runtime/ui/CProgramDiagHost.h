#pragma once

#include <cstdint>

#include <QPointer>

#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/diag/bkgnd/CBkGndDiagServices.h"
#include "runtime/diag/dialogs/CDiagDialogHost.h"

class CEncoderHistory;
class CMainFrame;
class CStatistics;

// The background diagnostics' host in the position program: the start-up
// thread's restart, the main frame's restart of the program (message 1055)
// and the beep, the last two on the main thread; and the shut-down's
// suspend of the supervision. Also what the technician's dialogs ask of the
// program: the start-up's restart after the own CIC or PIC was reset, the
// transmit count shown anew, the wait while reset cards come back.
class CProgramDiagHost final : public CBkGndDiagHost, public CAppShutDownSteps, public CDiagDialogHost {
public:
    // Both outlive the diagnostics thread.
    CProgramDiagHost(CKelvoNTApp& app, CMainFrame& frame);

    void RestartStartUp() override;
    void RequestProgramRestart(uint16_t source) override;
    void Beep() override;
    void SuspendDiagnosticsSupervision() override;
    void CloseSerialPorts() override;

    // The program's statistics and encoder history, which the statistics
    // dialogs of Advanced Diagnostics show; null for none.
    void SetStores(CStatistics* statistics, CEncoderHistory* history) {
        m_statistics = statistics;
        m_encoderHistory = history;
    }

    // CDiagDialogHost: the program's operator dialogs.
    void ShowPositionInfo(QWidget* parent) override;
    void ShowSetDateTime(QWidget* parent) override;
    int ShowDateRange(QWidget* parent, CTime& start, CTime& stop) override;
    int ShowChoice(QWidget* parent) override;
    void ShowStatistics(QWidget* parent) override;
    void ShowEncoderHistory(QWidget* parent) override;
    void ShowRingTest(QWidget* parent) override;
    // The progress box for the 8 s the reset cards take.
    void ShowProgressBox(QWidget* parent, std::string_view text) override;
    void RestartInitialisation() override { RestartStartUp(); }
    void TransmitCountReset() override;

private:
    CKelvoNTApp& m_app;
    QPointer<CMainFrame> m_frame;
    CStatistics* m_statistics = nullptr;
    CEncoderHistory* m_encoderHistory = nullptr;
};

#include "runtime/ui/CProgramDiagHost.h"

#include <QApplication>
#include <QMetaObject>

#include "platform/Log.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/serial/CSerialPortTable.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"
#include "runtime/ui/CMainFrame.h"

namespace {

// How long reset cards are given to come back.
constexpr uint32_t kCardResetWaitMs = 8000;

}  // namespace

CProgramDiagHost::CProgramDiagHost(CKelvoNTApp& app, CMainFrame& frame) : m_app(app), m_frame(&frame) {}

void CProgramDiagHost::RestartStartUp() {
    auto* startUp = dynamic_cast<CInitStrtThread*>(m_app.WorkerThreads().StartUp());
    if (startUp != nullptr && startUp->GetHandler() != nullptr) {
        startUp->GetHandler()->Restart();
    }
}

void CProgramDiagHost::RequestProgramRestart(uint16_t source) {
    LogLine("kelvont: restart asked by " + std::to_string(source));
    QMetaObject::invokeMethod(
        m_frame.data(),
        [frame = m_frame] {
            if (frame) {
                frame->OnRestartRequest();
            }
        },
        Qt::QueuedConnection);
}

void CProgramDiagHost::Beep() {
    QMetaObject::invokeMethod(
        qApp, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

void CProgramDiagHost::SuspendDiagnosticsSupervision() {
    if (m_frame) {
        m_frame->DiagnosticsLink().SuspendSupervision();
    }
}

void CProgramDiagHost::CloseSerialPorts() {
    ThePositionRuntime().Part<CSerialPortTable>().CloseAll();
}

void CProgramDiagHost::TransmitCountReset() {
    if (m_frame) {
        m_frame->UpdateStatusBar(CTransmitBaseHndlr::kPaneTransmitCount, 0, 0);
    }
}

void CProgramDiagHost::ShowProgressBox(QWidget* /*parent*/, std::string_view /*text*/) {
    if (m_frame) {
        m_frame->PumpMessagesFor(kCardResetWaitMs);
    }
}

/*
 * Carries requests from the background diagnostics and the technician's dialogs to the
 * application, the main frame and the runtime. Requests that touch the user interface from the
 * diagnostics side are queued to the main thread, while the dialog methods run directly and block
 * until their dialog ends where it is modal. The frame is held by a QPointer, which turns null
 * when the frame is deleted, so methods that need it check first and otherwise do nothing.
 */
#include "runtime/ui/CProgramDiagHost.h"

#include <QApplication>
#include <QMetaObject>

#include "platform/CClockSetter.h"
#include "platform/CMessageBox.h"
#include "platform/Log.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/serial/CSerialPortTable.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"
#include "runtime/ui/CFrameCommandHandlers.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CRingTestDlg.h"
#include "runtime/ui/dialogs/CChoiceDlg.h"
#include "runtime/ui/dialogs/CDateRangeDlg.h"
#include "runtime/ui/dialogs/CEncoderHistoryDlg.h"
#include "runtime/ui/dialogs/CPositionInfoDlg.h"
#include "runtime/ui/dialogs/CProgressBoxDlg.h"
#include "runtime/ui/dialogs/CSetDateTimeDlg.h"
#include "runtime/ui/dialogs/CStatisticsDlg.h"
#include "widgets/ParentedDialog.h"

namespace {

// How long reset cards are given to come back, and the progress box's timer.
constexpr int kCardResetWaitSeconds = 8;
constexpr int kProgressTimerId = 1;

}  // namespace

CProgramDiagHost::CProgramDiagHost(CKelvoNTApp& app, CMainFrame& frame) : m_app(app), m_frame(&frame) {}

void CProgramDiagHost::RestartStartUp() {
    // The cast gives null when there is no start-up thread or it is of another type. Its handler
    // can be missing as well, so both are checked before the restart.
    auto* startUp = dynamic_cast<CInitStrtThread*>(m_app.WorkerThreads().StartUp());
    if (startUp != nullptr && startUp->GetHandler() != nullptr) {
        startUp->GetHandler()->Restart();
    }
}

void CProgramDiagHost::RequestProgramRestart(uint16_t source) {
    LogLine("kelvont: restart asked by " + std::to_string(source));
    // The queued call returns at once and the restart runs later from the main thread's event
    // loop, so the caller must not expect it to be done.
    QMetaObject::invokeMethod(
        m_frame.data(),
        [frame = m_frame] {
            // Tested when the call runs, not when it was queued, because the frame can be deleted
            // in between.
            if (frame) {
                frame->Handlers().OnRestartRequest();
            }
        },
        Qt::QueuedConnection);
}

void CProgramDiagHost::Beep() {
    // Queued on the application object, so the beep sounds from the main thread whichever thread
    // asked for it.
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
        // Sets the transmit count pane back to zero on screen; the counter itself is not touched
        // here.
        m_frame->UpdateStatusBar(CTransmitBaseHndlr::kPaneTransmitCount, 0, 0);
    }
}

void CProgramDiagHost::ShowProgressBox(QWidget* parent, std::string_view text) {
    CProgressBoxDlg::Run(parent, kProgressTimerId, text, kCardResetWaitSeconds);
}

void CProgramDiagHost::ShowPositionInfo(QWidget* parent) {
    CPositionInfoDlg::Run(parent, ThePositionRuntime());
}

void CProgramDiagHost::ShowSetDateTime(QWidget* parent) {
    if (m_frame) {
        CPositionRuntime& runtime = ThePositionRuntime();
        CSetDateTimeDlg::Run(parent, runtime, runtime.SystemClock(), m_frame->Commands());
    }
}

int CProgramDiagHost::ShowDateRange(QWidget* parent, CTime& start, CTime& stop) {
    return CDateRangeDlg::Run(parent, start, stop);
}

int CProgramDiagHost::ShowChoice(QWidget* parent) {
    return CChoiceDlg::Run(parent);
}

void CProgramDiagHost::ShowStatistics(QWidget* parent) {
    // Needs both the store and the frame, as the dialog also works with the frame's diagnostics
    // link.
    if (m_statistics != nullptr && m_frame) {
        CStatisticsDlg::Run(parent, *m_statistics, m_frame->DiagnosticsLink());
    }
}

void CProgramDiagHost::ShowEncoderHistory(QWidget* parent) {
    if (m_encoderHistory != nullptr) {
        CEncoderHistoryDlg::Run(parent, *m_encoderHistory);
    }
}

void CProgramDiagHost::ShowRingTest(QWidget* parent) {
    // The dialog is built inside the callable, so it exists only while RunModal runs it; the
    // captured parent and host are used by reference.
    CMessageBox::RunModal(CRingTestDlg::IDD, "Test Position Ring Sounds", IDOK, [&] {
        CParentedDialog<CRingTestDlg> dialog(m_app.GetToneGenerator(), parent);
        return dialog.Exec();
    });
}

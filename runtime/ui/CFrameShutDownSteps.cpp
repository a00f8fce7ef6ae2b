/*
 * Connects the shut-down sequence in m_shutDown to the parts of the program it has to stop or
 * save. Exit, ProgramMode and Restart hand over to m_shutDown, which holds this object as its host
 * and takes the single steps through the overridden methods. The application, launcher, control
 * socket and stores arrive later through SetApplication; until then the steps that need them do
 * nothing or return an empty result.
 */
#include "runtime/ui/CFrameShutDownSteps.h"

#include <string>

#include "model/RuntimeServices.h"
#include "platform/CProcessLauncher.h"
#include "platform/CRootFolder.h"
#include "platform/Log.h"
#include "runtime/core/app/CFrameShutDown.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CScpResignation.h"
#include "runtime/core/app/StartUpServices.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/dialogs/CExitWarningDlg.h"
#include "runtime/keys/paging/CEncoderHistoryHost.h"
#include "runtime/ui/CFrameRecorder.h"
#include "runtime/ui/CFrameScreenSaver.h"
#include "runtime/ui/CMainFrame.h"

// m_scp has to be declared before m_shutDown, which is built with a reference to it; members are
// destroyed in reverse, so m_shutDown also goes first.
CFrameShutDownSteps::CFrameShutDownSteps(SParts parts)
    : m_parts(parts),
      m_scp(std::make_unique<CScpResignation>(ThePositionState(), TheCardTable())),
      m_shutDown(std::make_unique<CFrameShutDown>(*this, ThePositionState(), *m_scp)) {}

// Defined here because the unique_ptr members need the full types of CScpResignation and
// CFrameShutDown, which the header only declares.
CFrameShutDownSteps::~CFrameShutDownSteps() = default;

void CFrameShutDownSteps::SetApplication(CKelvoNTApp* app, CProcessLauncher* launcher,
                                         CStartUpControlSocket* controlSocket, CStartUpStores* stores) {
    // The pointers are only borrowed. Each may be null on its own, and the steps test the one they
    // use.
    m_app = app;
    m_launcher = launcher;
    m_controlSocket = controlSocket;
    m_stores = stores;
}

void CFrameShutDownSteps::Exit() {
    m_shutDown->Exit();
}

void CFrameShutDownSteps::ProgramMode() {
    m_shutDown->ProgramMode();
}

void CFrameShutDownSteps::Restart() {
    m_shutDown->Restart();
}

void CFrameShutDownSteps::ShowExitWarning() {
    CExitWarningDlg::Run(&m_parts.window);
}

void CFrameShutDownSteps::ShutDownApplication() {
    if (m_app != nullptr) {
        m_app->ShutDown();
    }
}

std::filesystem::path CFrameShutDownSteps::MakeGroupPath(std::string_view fileName) {
    // The path is empty while there is no application, so a caller has to allow for that.
    return m_app != nullptr ? m_app->MakeGroupPath(fileName) : std::filesystem::path();
}

void CFrameShutDownSteps::StartEditor() {
    if (m_launcher == nullptr) {
        return;
    }
    // The program exits whether or not the editor starts.
    std::string error;
    // A failed start is only logged; the step returns nothing, so the sequence cannot tell.
    if (!m_launcher->StartSibling(kEditorProgram, CRootFolder::Get(), error)) {
        LogLine("kelvont: the editor did not start: " + error);
    }
}

void CFrameShutDownSteps::SetRestartFlag() {
    if (m_app != nullptr) {
        m_app->SetRestartFlag(1);
    }
}

void CFrameShutDownSteps::SetShutDownFlag() {
    m_parts.dispatcher.SetShutDown();
}

void CFrameShutDownSteps::PostAppExit() {
    m_parts.commands.PostNotification(CMainFrame::ID_APP_EXIT, 0);
}

bool CFrameShutDownSteps::IsTonePlaying() {
    // Without an application no tone counts as playing.
    return m_app != nullptr && m_app->GetToneGenerator().IsToneOn() != 0;
}

void CFrameShutDownSteps::StopTone() {
    if (m_app != nullptr) {
        m_app->GetToneGenerator().StopTone();
    }
}

void CFrameShutDownSteps::DeleteLocalControlSocket() {
    if (m_controlSocket != nullptr) {
        m_controlSocket->Delete();
    }
}

void CFrameShutDownSteps::DeletePositionVolumeStore() {
    if (m_stores != nullptr) {
        m_stores->DeletePositionVolumeStore();
    }
}

void CFrameShutDownSteps::SaveEncoderHistory() {
    EncoderHistoryHost().SaveHistory();
}

void CFrameShutDownSteps::SaveErrorLog() {
    // A failed save goes to the program log and does not hold up the shut-down.
    if (!theErrorLog.Save()) {
        LogLine("kelvont: the error log could not be saved");
    }
}

void CFrameShutDownSteps::StopAlertSound() {
    m_parts.recorder.StopAlertSound();
}

void CFrameShutDownSteps::DeleteInternalRecorder() {
    m_parts.recorder.DeleteRecorder();
}

void CFrameShutDownSteps::DestroyTddAndDimmerWindows() {
    m_parts.saver.DestroyDimmer();
}

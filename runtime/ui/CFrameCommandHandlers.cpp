/*
 * Turns the dispatcher's calls into work on the main frame, mostly by forwarding to the part of
 * the frame that owns the job. A few commands do more here: Demo Mode changes the position state
 * and posts follow-up notifications, the pop-up refresh and the view focus walk the open screen
 * documents, and the E911 start creates its helper on demand. State kept between calls is small:
 * the alarm timer, that helper and an optional host for the diagnostics dialogs. The application
 * and the start-up object are looked up at each call and may be null, in which case the step that
 * needs them is skipped.
 */
#include "runtime/ui/CFrameCommandHandlers.h"

#include <string>
#include <thread>

#include <QWidget>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/BottomStatusBar.h"
#include "runtime/core/app/CE911Utilities.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CScreenWindows.h"
#include "runtime/core/serial/CSerialPortTable.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/dialogs/CAppDiagTestDialogs.h"
#include "runtime/diag/dialogs/CDiagnosticsControlDlg.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/ui/CFrameRecorder.h"
#include "runtime/ui/CFrameScreenSaver.h"
#include "runtime/ui/CFrameShutDownSteps.h"
#include "runtime/ui/CFrameStatistics.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CPositionNotRespondingDlg.h"

CFrameCommandHandlers::CFrameCommandHandlers(CMainFrame& frame) : m_frame(frame) {
    m_inputAlarmTimer.setInterval(kInputAlarmMs);
    // The lambda uses this object without a guard; that holds because the timer is a member, so
    // the connection ends together with the handlers.
    QObject::connect(&m_inputAlarmTimer, &QTimer::timeout, [this] {
        constexpr int kInputAlarmSound = 3;
        m_frame.Recorder().PlayAlertSound(kInputAlarmSound);
    });
}

// Defined here, where CE911Utilities is a complete type; the header only declares it, and the
// unique_ptr could not delete it from there.
CFrameCommandHandlers::~CFrameCommandHandlers() = default;

void CFrameCommandHandlers::ShowCamDisconnected() {
    CMessageBox::Show("CAM disconneced, application will exit!", kProgramTitle);
}

void CFrameCommandHandlers::OnScreensReady() {
    if (CPositionStartUp* startUp = m_frame.GetStartUp()) {
        startUp->OnScreensReady();
    }
}

void CFrameCommandHandlers::OnDiagnosticsButton() {
    StopScreenSaver();
    CDiagDialogServices services;
    services.errorLog = &theErrorLog;
    services.diagnostics = &m_frame.DiagnosticsLink();
    services.host = m_diagDialogHost;
    services.commands = &m_frame.Commands();
    // The card test dialogs work over the same services.
    CAppDiagTestDialogs tests(services);
    // Both the services and the tests are locals of this call, so the pointers given to Run are
    // valid only until this method returns.
    services.tests = &tests;
    CDiagnosticsControlDlg::Run(&m_frame, services);
    // The pop-ups it covered are drawn again.
    if (CKelvoNTApp* app = m_frame.GetApplication()) {
        app->RedrawPopupScreens();
    }
}

void CFrameCommandHandlers::OnExit() {
    m_frame.ShutDown().Exit();
}

void CFrameCommandHandlers::OnProgramMode() {
    m_frame.ShutDown().ProgramMode();
}

void CFrameCommandHandlers::OnRestartRequest() {
    m_frame.ShutDown().Restart();
}

void CFrameCommandHandlers::OnShowPicMessage() {
    StopScreenSaver();
    m_frame.GetPicMessageDialog()->ShowNotice();
}

void CFrameCommandHandlers::OnClosePicMessage() {
    m_frame.GetPicMessageDialog()->hide();
}

void CFrameCommandHandlers::OnUpdateBottomStatusBar() {
    m_frame.UpdateBottomStatusBar();
}

void CFrameCommandHandlers::OnEnterDemoMode() {
    OnClosePicMessage();
    // The state changes before either notification is posted, so whichever handler runs finds the
    // position already in Demo Mode.
    ThePositionState().SetState(PS_DEMO_MODE);
    m_frame.Commands().PostNotification(kIdUpdateBottomStatusBar, 0);
    m_frame.Commands().PostNotification(NotifyId::ScreensReady, 0);
}

void CFrameCommandHandlers::OnRefreshPopUps() {
    CKelvoNTApp* app = m_frame.GetApplication();
    CScreenWindows* windows = app != nullptr ? app->GetScreenWindows() : nullptr;
    // With no screens to refresh the method leaves before the wait, which would otherwise hold up
    // the main thread for 100 ms for nothing.
    if (windows == nullptr) {
        return;
    }
    // An outside program asks after it changed what the pop-ups show: give
    // it a moment to finish before they are shown again.
    std::this_thread::sleep_for(kRefreshPopupsWait);
    for (CScreenDocument* doc : windows->GetDocuments()) {
        // The name is copied before the screen is hidden, so showing it again does not depend on
        // what hiding does to the document.
        const std::string name = doc->GetName();
        if (!doc->IsFullScreen() && app->IsScreenOnTop(name)) {
            app->HidePopupScreen(*doc);
            app->ShowScreen(name);
        }
    }
}

void CFrameCommandHandlers::OnStatisticsInterval() {
    m_frame.Statistics().RunIntervalDialog();
}

void CFrameCommandHandlers::UpdateStatusBar(uint32_t pane, int count, intptr_t value) {
    m_frame.UpdateStatusBar(pane, count, value);
}

void CFrameCommandHandlers::StartInputAlarmTimer() {
    // Starting a running QTimer begins its interval anew. Without this check, requests coming
    // every 2 s would keep pushing the 5000 ms timeout away and the sound would never play. The
    // first sound comes one full interval after the start.
    if (!m_inputAlarmTimer.isActive()) {
        m_inputAlarmTimer.start();
    }
}

void CFrameCommandHandlers::StopInputAlarmTimer() {
    m_inputAlarmTimer.stop();
}

void CFrameCommandHandlers::SetViewFocus(void* view) {
    CKelvoNTApp* app = m_frame.GetApplication();
    CScreenWindows* windows = app != nullptr ? app->GetScreenWindows() : nullptr;
    if (windows == nullptr || view == nullptr) {
        return;
    }
    // The view is taken only when an open screen still has it.
    for (CScreenDocument* doc : windows->GetDocuments()) {
        CScreenView* candidate = doc->GetFirstView();
        // The pointer from the notification is compared and never dereferenced, because its view
        // may be gone by now. The sender must have converted it to void* from a CScreenView*; from
        // another base class the address could differ and no screen would match.
        if (candidate == nullptr || static_cast<void*>(candidate) != view) {
            continue;
        }
        // The frame comes forward as the application stacks screens: a full
        // screen stays below the shown pop-ups, so the pop-up just shown
        // over it is not covered when it gets the focus back.
        if (CScreenFrame* frame = doc->GetFrame()) {
            app->BringScreenToFront(*doc, *frame);
        }
        // A view need not be a widget as far as its type tells, hence the dynamic cast; for one
        // that is not, the frame still comes forward but no focus is set.
        if (auto* widget = dynamic_cast<QWidget*>(candidate)) {
            widget->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
}

void CFrameCommandHandlers::OnSetDateAndTime() {
    // The clock was set: the logging recorders show the new time.
    ThePositionRuntime().Part<CSerialPortTable>().SendTimeAndDateToRecorders();
    // And the server, from the controlling position.
    m_frame.ServerLink().SendDateAndTime();
}

void CFrameCommandHandlers::OnStartE911Utility(intptr_t param) {
    // The helper and its session bus connection are made once and kept for later starts.
    if (m_utilities == nullptr) {
        m_utilities = std::make_unique<CE911Utilities>(QDBusConnection::sessionBus());
    }
    // Start answers 0 when there is nothing to tell the operator; another value is the number of
    // the message to show.
    if (const int message = m_utilities->Start(param); message != 0) {
        ShowOperatorMessage(message);
    }
}

void CFrameCommandHandlers::StopScreenSaver() {
    m_frame.ScreenSaver().Stop();
}

void CFrameCommandHandlers::ResetScreenSaver() {
    m_frame.ScreenSaver().Reset();
}

void CFrameCommandHandlers::OnScreenSaverInput(uint32_t id, intptr_t param) {
    m_frame.ScreenSaver().OnInput(id, param);
}

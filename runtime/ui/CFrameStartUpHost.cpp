/*
 * Passes the start-up's requests on to the main frame and its caption bar, child frame area,
 * command host and ticker. It keeps no state beyond the frame reference, so each call acts on the
 * frame as it is at that moment.
 */
#include "runtime/ui/CFrameStartUpHost.h"

#include <QWidget>

#include "model/RuntimeServices.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CScreenWindows.h"
#include "runtime/ui/CChildFrameArea.h"
#include "runtime/ui/CCicNotRespondingDlg.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CMainStatusBar.h"
#include "widgets/ParentedDialog.h"

void CFrameStartUpHost::ShowCaptionBar() {
    m_frame.ShowCaptionBar();
}

void CFrameStartUpHost::SetCaptionTitle(const std::string& title) {
    m_frame.GetCaptionBar()->SetTitle(title);
}

void CFrameStartUpHost::SetClockMode(int clockDisplay) {
    m_frame.GetCaptionBar()->SetClockMode(clockDisplay);
}

void CFrameStartUpHost::SetRedraw(bool on) {
    // While updates are off Qt ignores update(), so RedrawAll has an effect only after redrawing
    // is turned on again.
    m_frame.setUpdatesEnabled(on);
}

void CFrameStartUpHost::RedrawAll() {
    m_frame.update();
    // update() only queues a paint for the event loop; the top child frame is asked separately, if
    // one is shown.
    if (QWidget* frame = m_frame.GetChildFrameArea()->TopShownFrame()) {
        frame->update();
    }
}

void CFrameStartUpHost::FocusActiveView() {
    // The current full screen's view has the focus while pop-ups are shown
    // over it; without one, the frame on top takes it.
    CKelvoNTApp* app = m_frame.GetApplication();
    // No application, no current view and a view that is not a widget all end as null in the cast
    // below and lead to the top frame; with no frame shown either, the focus stays where it is.
    CScreenView* current = app != nullptr ? app->GetCurrentScreenView() : nullptr;
    if (auto* view = dynamic_cast<QWidget*>(current)) {
        view->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* frame = m_frame.GetChildFrameArea()->TopShownFrame()) {
        frame->setFocus(Qt::OtherFocusReason);
    }
}

void CFrameStartUpHost::UpdateBottomStatusBar() {
    m_frame.UpdateBottomStatusBar();
}

int CFrameStartUpHost::RunCicNotRespondingDialog() {
    CParentedDialog<CCicNotRespondingDlg> dialog(&m_frame);
    return dialog.Exec();
}

void CFrameStartUpHost::PostCommand(uint32_t id, intptr_t param) {
    m_frame.Commands().PostNotification(id, param);
}

void CFrameStartUpHost::SetKeepAliveStamp(uint32_t tick) {
    m_frame.Ticker().ResetKeepAlive(tick);
}

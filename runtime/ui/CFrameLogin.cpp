/*
 * Runs the operator login dialog and keeps the names it returns for the start-up code and the
 * server link. Logging out reports the departure, clears the names and goes straight back into the
 * login.
 */
#include "runtime/ui/CFrameLogin.h"

#include "model/cards/CPodInfo.h"
#include "platform/CProfile.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/COperatorLogin.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/ui/COperatorLoginDlg.h"

CFrameLogin::CFrameLogin(QWidget& frame, CServerLinkHandlers& serverLink)
    : m_frame(frame), m_serverLink(serverLink) {}

void CFrameLogin::OnLogin() {
    const CPositionState& position = ThePositionState();
    const CPodInfo* settings = position.GetOwnPicInfo();
    // The dialog's event loop keeps delivering notifications, so a second login request can arrive
    // while it is open; m_showing turns that one away.
    if (settings == nullptr || settings->m_nEnableOperatorLogin == 0 || m_showing) {
        return;
    }
    const bool demo = position.GetState() == PS_DEMO_MODE;
    m_showing = true;
    {
        // The inner block destroys the dialog before the pop-ups are redrawn; the names must be
        // read inside it.
        COperatorLoginDlg dialog(COperatorLogin::FromProfile(CProfile::ProgramProfile()), demo,
                                 COperatorLoginDlg::IdleIntervalMs(true, settings->m_nDimmerDelay), &m_frame);
        if (m_dialogHook) {
            m_dialogHook(dialog);
        }
        dialog.exec();
        m_loginName = dialog.LoginName();
        m_operatorName = dialog.OperatorName();
    }
    m_showing = false;
    if (m_app != nullptr) {
        m_app->RedrawPopupScreens();
    }
    if (settings->m_nEnableNetwork != 0 && !m_loginName.empty()) {
        m_serverLink.ReportLogin(m_loginName, m_operatorName);
    }
}

void CFrameLogin::OnLogOut() {
    const CPodInfo* settings = ThePositionState().GetOwnPicInfo();
    if (settings != nullptr && settings->m_nEnableNetwork != 0) {
        // The logout goes out before OnLogin, which may report the next operator.
        m_serverLink.ReportLogout();
    }
    m_loginName.clear();
    m_operatorName.clear();
    OnLogin();
}

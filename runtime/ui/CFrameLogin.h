#pragma once

#include <functional>
#include <string>

#include "runtime/core/app/CLoginNotifyHost.h"
#include "runtime/core/app/StartUpServices.h"

class CKelvoNTApp;
class CServerLinkHandlers;
class COperatorLoginDlg;
class QWidget;

// The main frame's operator login: "Login" (32894) runs the login dialog
// when the position's settings ask for a login, keeps the names it gives
// and tells the server link; "Log Out" (32895) tells the link the operator
// left, forgets the names and asks for a login again. Registered with the
// notification dispatcher by whoever makes it. Main thread only.
class CFrameLogin : public CStartUpLogin, public CLoginNotifyHost {
public:
    CFrameLogin(QWidget& frame, CServerLinkHandlers& serverLink);

    void SetApplication(CKelvoNTApp* app) { m_app = app; }
    // Called with the dialog once it is made and before it runs (tests
    // drive it from here).
    void SetDialogHook(std::function<void(COperatorLoginDlg&)> hook) { m_dialogHook = std::move(hook); }

    void OnLogin() override;
    void OnLogOut() override;

    // CStartUpLogin
    bool IsLoginDialogShowing() const override { return m_showing; }
    std::string LoginName() const override { return m_loginName; }
    std::string OperatorName() const { return m_operatorName; }

private:
    QWidget& m_frame;
    CServerLinkHandlers& m_serverLink;
    CKelvoNTApp* m_app = nullptr;
    std::function<void(COperatorLoginDlg&)> m_dialogHook;
    bool m_showing = false;
    std::string m_loginName;
    std::string m_operatorName;
};

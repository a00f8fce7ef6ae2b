#include "runtime/ui/CAppScreenKeyHost.h"

#include "model/RuntimeServices.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CScreenWindows.h"

CAppScreenKeyHost::CAppScreenKeyHost(CKelvoNTApp& app, CNotificationHost& commands, CKeyFamilyHost* next)
    : CChainedKeyFamilyHost(next), m_app(app), m_commands(commands) {}

void CAppScreenKeyHost::HidePopupScreen(CRtFunction* key) {
    const CScreenWindows* windows = m_app.GetScreenWindows();
    if (key == nullptr || windows == nullptr) {
        return;
    }
    for (CScreenDocument* doc : windows->GetDocuments()) {
        if (doc->HoldsKey(*key)) {
            m_app.HidePopupScreen(*doc);
            return;
        }
    }
}

void CAppScreenKeyHost::ShowScreen(const std::string& name) {
    m_app.ShowScreen(name);
}

bool CAppScreenKeyHost::IsPopupScreen(std::string_view name) {
    return m_app.IsPopupScreen(name);
}

void CAppScreenKeyHost::PostCommand(unsigned id, long value) {
    m_commands.PostNotification(id, value);
}

/*
 * Registers itself as the intercom host while it exists, passing screen requests to the
 * application and window requests to the dialog code.
 */
#include "runtime/ui/CAppIntercomHost.h"

#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/ui/dialogs/CIntercomDlg.h"

CAppIntercomHost::CAppIntercomHost(CKelvoNTApp& app) : m_app(app) {
    InstallIntercomHost(this);
}

CAppIntercomHost::~CAppIntercomHost() {
    InstallIntercomHost(nullptr);
}

std::unique_ptr<CIntercomDialogWindow> CAppIntercomHost::CreateIntercomDialog(CPosVolStore& owner) {
    // The caller owns the window through the returned pointer.
    return MakeIntercomWindow(owner);
}

void CAppIntercomHost::ShowScreen(const std::string& name) {
    m_app.ShowScreen(name);
}

bool CAppIntercomHost::IsScreenOnTop(std::string_view name) const {
    return m_app.IsScreenOnTop(name);
}

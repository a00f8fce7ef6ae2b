#include "runtime/ui/CAppE911KeyHost.h"

#include "runtime/core/app/CKelvoNTApp.h"

CAppE911KeyHost::CAppE911KeyHost(CKelvoNTApp& app) : m_app(app) {
    InstallE911KeyHost(this);
}

CAppE911KeyHost::~CAppE911KeyHost() {
    InstallE911KeyHost(nullptr);
}

std::string CAppE911KeyHost::GetCurrentGroupName() {
    return m_app.GetCurrentGroupName();
}

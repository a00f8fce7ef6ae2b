/*
 * Registers itself for the E911 keys while it exists and takes the group name from the
 * application.
 */
#include "runtime/ui/CAppE911KeyParts.h"

#include "runtime/core/app/CKelvoNTApp.h"

CAppE911KeyParts::CAppE911KeyParts(CKelvoNTApp& app) : m_app(app) {
    InstallE911KeyParts(this);
}

CAppE911KeyParts::~CAppE911KeyParts() {
    InstallE911KeyParts(nullptr);
}

std::string CAppE911KeyParts::GetCurrentGroupName() {
    return m_app.GetCurrentGroupName();
}

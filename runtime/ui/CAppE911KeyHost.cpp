/*
 * Registers itself as the E911 key host while it exists and forwards each request to the
 * application or to a dialog made without a parent window. The application is held by reference,
 * so it must outlive this object.
 */
#include "runtime/ui/CAppE911KeyHost.h"

#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/ui/dialogs/CAliRequestDlg.h"
#include "runtime/ui/dialogs/CCallNotesDlg.h"
#include "runtime/ui/dialogs/CMessageEntryDlg.h"

CAppE911KeyHost::CAppE911KeyHost(CKelvoNTApp& app) : m_app(app) {
    InstallE911KeyHost(this);
}

CAppE911KeyHost::~CAppE911KeyHost() {
    // Withdraws the registration so that the keys are not left with a pointer to a destroyed
    // object.
    InstallE911KeyHost(nullptr);
}

std::string CAppE911KeyHost::GetCurrentGroupName() {
    return m_app.GetCurrentGroupName();
}

int CAppE911KeyHost::RunMessageEntry(std::string& message) {
    return CMessageEntryDlg::Run(message, nullptr);
}

int CAppE911KeyHost::RunAliRequest(std::string& number) {
    return CAliRequestDlg::Run(number, nullptr);
}

std::unique_ptr<CCallNotesWindow> CAppE911KeyHost::CreateCallNotesDialog(CCallNotesEntryHndlr& owner) {
    return MakeCallNotesWindow(owner);
}

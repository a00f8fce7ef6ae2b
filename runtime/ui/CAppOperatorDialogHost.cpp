/*
 * Serves the operator dialogs for the keys by turning each request into a call of that dialog's
 * static Run, whose result goes back unchanged. It is registered from construction to destruction.
 * The runtime, clock and main frame are held by reference for the date and time dialog, so they
 * must outlive it.
 */
#include "runtime/ui/CAppOperatorDialogHost.h"

#include "model/sidefiles/CEFJDatabase.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/ui/dialogs/CGroupNameSelectDlg.h"
#include "runtime/ui/dialogs/CMacroListDlg.h"
#include "runtime/ui/dialogs/CMessageTextDlg.h"
#include "runtime/ui/dialogs/CSetDateTimeDlg.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "runtime/ui/dialogs/CUidNameSelectDlg.h"

CAppOperatorDialogHost::CAppOperatorDialogHost(CPositionRuntime& runtime, CClockSetter& clock,
                                               CNotificationHost& mainFrame)
    : m_runtime(runtime), m_clock(clock), m_mainFrame(mainFrame) {
    InstallOperatorDialogHost(this);
}

CAppOperatorDialogHost::~CAppOperatorDialogHost() {
    InstallOperatorDialogHost(nullptr);
}

int CAppOperatorDialogHost::RunMacroList(COpfnMacroArray& steps, COpfnMacroArray& recorder) {
    return CMacroListDlg::Run(steps, recorder, nullptr);
}

int CAppOperatorDialogHost::RunMessageText(std::string_view label, std::string_view text) {
    return CMessageTextDlg::Run(label, text, nullptr);
}

int CAppOperatorDialogHost::RunSetDateTime() {
    return CSetDateTimeDlg::Run(nullptr, m_runtime, m_clock, m_mainFrame);
}

int CAppOperatorDialogHost::RunTouchKeyboard(std::string_view prompt, bool password, std::string& text) {
    // The dialog takes the text before the password flag, the reverse of this method's own order.
    return CTouchKeyboardDlg::Run(nullptr, prompt, text, password);
}

int CAppOperatorDialogHost::RunGroupSelect(uint16_t& groupId) {
    // The trunking database as it is on disk now; one that cannot be read
    // lists nothing.
    CEFJDatabase database;
    // The result is not checked: the dialog opens whether or not the load succeeded.
    database.Load();
    return CGroupNameSelectDlg::Run(groupId, database, nullptr);
}

int CAppOperatorDialogHost::RunUnitSelect(uint16_t& unitId, uint16_t& site, uint16_t& home) {
    // Loaded anew for each request and destroyed on return, so nothing may keep a reference to it
    // after Run ends.
    CEFJDatabase database;
    database.Load();
    return CUidNameSelectDlg::Run(database, nullptr, unitId, site, home);
}

#include "runtime/keys/core/COperatorDialogHost.h"

#include "platform/CMessageBox.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/core/app/CPositionRuntime.h"

namespace {

// Asks the message box host about a dialog no one has built for this
// program: a scripted host may answer, otherwise it is cancelled.
int AskAbsent(int dialogId) {
    return CMessageBox::RunModal(dialogId, "", IDCANCEL, [] { return IDCANCEL; });
}

}  // namespace

int COperatorDialogHost::RunMacroList(COpfnMacroArray& /*steps*/, COpfnMacroArray& /*recorder*/) {
    return AskAbsent(kMacroListDialog);
}

int COperatorDialogHost::RunMessageText(std::string_view /*label*/, std::string_view /*text*/) {
    return AskAbsent(kMessageTextDialog);
}

int COperatorDialogHost::RunSetDateTime() {
    return AskAbsent(kSetDateTimeDialog);
}

int COperatorDialogHost::RunTouchKeyboard(std::string_view /*prompt*/, bool /*password*/,
                                          std::string& /*text*/) {
    return AskAbsent(kTouchKeyboardDialog);
}

int COperatorDialogHost::RunGroupSelect(uint16_t& /*groupId*/) {
    return AskAbsent(kGroupSelectDialog);
}

int COperatorDialogHost::RunUnitSelect(uint16_t& /*unitId*/, uint16_t& /*site*/, uint16_t& /*home*/) {
    return AskAbsent(kUnitSelectDialog);
}

COperatorDialogHost& OperatorDialogHost() {
    return ThePositionRuntime().ServiceOrDefault<COperatorDialogHost>().Get();
}

void InstallOperatorDialogHost(COperatorDialogHost* dialogs) {
    ThePositionRuntime().ServiceOrDefault<COperatorDialogHost>().Install(dialogs);
}

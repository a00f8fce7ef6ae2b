/*
 * On a press, sends event 0 with the line's address to the caller ID display handlers, which clear
 * their text when the line is theirs.
 */
#include "runtime/keys/phone/CCallerIDClearHndlr.h"

#include "model/FunctionTypeIds.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CCallerIDClearHndlr, CKeyPressHndlr, 0)

int CCallerIDClearHndlr::CanPress(int&) {
    return 1;
}

int CCallerIDClearHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    // A key without a line notifies no one, yet the event still returns 1.
    if (const CPhoneLine* line = PhoneKeys::FindKeyLine(GetKeyView())) {
        NotifyHandlers(FunctionTypeId::CallerIDDisplay, 0, line->GetLineAddress(), this);
    }
    return 1;
}

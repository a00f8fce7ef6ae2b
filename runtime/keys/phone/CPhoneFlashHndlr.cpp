/*
 * CanPress applies the one-line rule to a press and shows its refusal, and OnKey sends the flash
 * to this position's line on line.
 */
#include "runtime/keys/phone/CPhoneFlashHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/OperatorMessageIds.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneFlashHndlr, CKeyPressHndlr, 0)

int CPhoneFlashHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    const int refusal =
        PhoneKeys::CheckOneLineRule(Runtime().Part<CPhoneLineManager>(), OperatorMessageId::MustBeOnToFlash);
    if (refusal != 0) {
        ShowOperatorMessage(refusal);
        return 0;
    }
    return 1;
}

int CPhoneFlashHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    // The line is looked up afresh because CanPress keeps no line for OnKey; if none is on line by
    // now, the press does nothing.
    if (const CPhoneLine* line = Runtime().Part<CPhoneLineManager>().Lines().FindOwnLineOnline()) {
        PhoneKeys::SendLineFlash(*this, *line);
    }
    return 1;
}

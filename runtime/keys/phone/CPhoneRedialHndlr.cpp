/*
 * Has the line manager's dialer redial once CanPress finds that the one-line rule for dialling
 * holds; the handler keeps no number of its own.
 */
#include "runtime/keys/phone/CPhoneRedialHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/OperatorMessageIds.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneRedialHndlr, CKeyPressHndlr, 0)

int CPhoneRedialHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    // A result of 0 lets the press go on; any other value is the id of the message shown for the
    // refusal.
    const int refusal = PhoneKeys::CheckOneLineRule(Runtime().Part<CPhoneLineManager>(),
                                                    OperatorMessageId::MustBeOnLineToDial, true);
    if (refusal != 0) {
        ShowOperatorMessage(refusal);
        return 0;
    }
    return 1;
}

int CPhoneRedialHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        Runtime().Part<CPhoneLineManager>().Dialer().Redial();
    }
    return 1;
}

/*
 * Ends the active barge-in or, when there is none, releases the lines on line; CanPress refuses a
 * press that finds neither.
 */
#include "runtime/keys/phone/CPhoneReleaseHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/OperatorMessageIds.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneReleaseHndlr, CKeyPressHndlr, 0)

int CPhoneReleaseHndlr::CanPress(int& event) {
    const CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    // Events other than a press pass unchecked, since OnKey does nothing more for them than the
    // base class does.
    if (event == 1 && !manager.BargeIn().HasActiveLine() && !manager.Lines().HasLinesOnline()) {
        ShowOperatorMessage(OperatorMessageId::MustBeOnLine);
        return 0;
    }
    return 1;
}

int CPhoneReleaseHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    // The barge-in goes first: with both present, this press ends only the barge-in and the lines
    // stay for another press.
    if (manager.BargeIn().HasActiveLine()) {
        manager.BargeIn().ReleaseActiveLine();
    } else {
        manager.Lines().ReleaseLines();
    }
    return 1;
}

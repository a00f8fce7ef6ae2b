/*
 * CanPress lets a press through when a barge-in, a line on line or an active conference gives it
 * something to act on, and OnKey picks the action.
 */
#include "runtime/keys/phone/CPhoneHoldHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/OperatorMessageIds.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneHoldHndlr, CKeyPressHndlr, 0)

int CPhoneHoldHndlr::CanPress(int& event) {
    const CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    if (event == 1 && !manager.BargeIn().HasActiveLine() && !manager.Lines().HasLinesOnline() &&
        !manager.Conference().IsConferenceActive()) {
        ShowOperatorMessage(OperatorMessageId::MustBeOnLine);
        return 0;
    }
    return 1;
}

int CPhoneHoldHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    // A barge-in comes first: while one is active, the press releases that line and leaves the
    // other lines as they are. The next press can then hold them.
    if (manager.BargeIn().HasActiveLine()) {
        manager.BargeIn().ReleaseActiveLine();
    } else {
        manager.Lines().HoldAllLines();
    }
    return 1;
}

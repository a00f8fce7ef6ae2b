/*
 * A press runs the base key handling, then sends kAdd through SendPhoneBookCommand, which also
 * puts the key up again.
 */
#include "runtime/keys/phone/CPhoneAddHndlr.h"

#include "runtime/keys/phone/CPhoneBookDisplayHndlr.h"

IMPLEMENT_SERIAL_CLASS(CPhoneAddHndlr, CKeyPressHndlr, 0)

int CPhoneAddHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        SendPhoneBookCommand(*this, CPhoneBookDisplayHndlr::kAdd);
    }
    return 1;
}

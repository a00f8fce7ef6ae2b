/*
 * A press runs the base key handling, then sends kEdit through SendPhoneBookCommand, which also
 * puts the key up again.
 */
#include "runtime/keys/phone/CPhoneBookEditHndlr.h"

#include "runtime/keys/phone/CPhoneBookDisplayHndlr.h"

IMPLEMENT_SERIAL_CLASS(CPhoneBookEditHndlr, CKeyPressHndlr, 0)

int CPhoneBookEditHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        SendPhoneBookCommand(*this, CPhoneBookDisplayHndlr::kEdit);
    }
    return 1;
}

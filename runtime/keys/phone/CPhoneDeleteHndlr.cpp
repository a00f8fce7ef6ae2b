/*
 * The base handles each event first, then a press (event 1) sends the delete command through the
 * helper shared with the phone book display.
 */
#include "runtime/keys/phone/CPhoneDeleteHndlr.h"

#include "runtime/keys/phone/CPhoneBookDisplayHndlr.h"

IMPLEMENT_SERIAL_CLASS(CPhoneDeleteHndlr, CKeyPressHndlr, 0)

int CPhoneDeleteHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        SendPhoneBookCommand(*this, CPhoneBookDisplayHndlr::kDelete);
    }
    return 1;
}

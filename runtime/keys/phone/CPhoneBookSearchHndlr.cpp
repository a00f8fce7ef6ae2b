/*
 * A press runs the base key handling, then sends kSearch through SendPhoneBookCommand, which
 * finally puts the key up again.
 */
#include "runtime/keys/phone/CPhoneBookSearchHndlr.h"

#include "runtime/keys/phone/CPhoneBookDisplayHndlr.h"

IMPLEMENT_SERIAL_CLASS(CPhoneBookSearchHndlr, CKeyPressHndlr, 0)

int CPhoneBookSearchHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        SendPhoneBookCommand(*this, CPhoneBookDisplayHndlr::kSearch);
    }
    return 1;
}

/*
 * Notifications of this key's type are turned into changes of its text view, and other types go to
 * the base. Event 0 reloads the whole dial buffer, while event 1 appends the character carried in
 * the value, so digits must arrive in order.
 */
#include "runtime/keys/phone/CPhoneDialDisplayHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "runtime/keys/core/CKeyView.h"

#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CTextDisplayView.h"

IMPLEMENT_SERIAL_CLASS(CPhoneDialDisplayHndlr, CKeyPressHndlr, 0)

int CPhoneDialDisplayHndlr::CanPress(int&) {
    return 1;
}

int CPhoneDialDisplayHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    auto* view = dynamic_cast<CTextDisplayView*>(GetKeyView());
    // Without a text display view there is nowhere to show digits, and 0 reports the event as not
    // handled.
    if (view == nullptr) {
        return 0;
    }
    switch (event) {
        case 0:
            view->SetText(Runtime().Part<CPhoneLineManager>().Dialer().GetDialBuffer());
            break;
        case 1:
            view->AppendChar(static_cast<char>(value));
            break;
        case 2:
            view->Clear();
            break;
        default:
            return 0;
    }
    return 1;
}

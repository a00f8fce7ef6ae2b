/*
 * Intercepts touches on other keys while this key is down. OnKey lets the base class change the
 * key and, if it is then on, begins the channel key mode under its own function type; OnOtherKey
 * decides what a touch elsewhere does. With the key up, touches on keys of other types go on to
 * the base class.
 */
#include "runtime/keys/console/COnKeyHelpHndlr.h"

#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/COperatorDialogHost.h"
#include "runtime/keys/core/CRtFunction.h"

IMPLEMENT_SERIAL_CLASS(COnKeyHelpHndlr, CKeyPressHndlr, 0)

namespace {
constexpr int kStateDown = 1;

bool ChangesScreens(int type) {
    return type == FunctionTypeId::ChangeScreen || type == FunctionTypeId::ChangeScreenPrevious ||
           type == FunctionTypeId::WindowDone;
}

}  // namespace

COnKeyHelpHndlr::COnKeyHelpHndlr() = default;

int COnKeyHelpHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    if (view == nullptr || CKeyPressHndlr::OnKey(view, event, dc, viewResult) == 0) {
        return 0;
    }
    if (GetOnFlag() != 0) {
        BeginChannelKeyMode(kFunctionType, 1);
    }
    return 1;
}

int COnKeyHelpHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) {
    if (event == 3 || other == nullptr) {
        return 1;
    }
    const int otherType = FunctionTypeOf(other);
    // For another help key the base class acts first; if that key's view is then not down, this
    // key is put up as well.
    if (otherType == kFunctionType) {
        const int result = CKeyPressHndlr::OnOtherKey(other, event, dc, value);
        if (CKeyView* view = other->GetKeyView(); view != nullptr && view->GetState() != kStateDown) {
            SetKeyState(0, dc, 1);
        }
        return result;
    }
    if (GetKeyState() != kStateDown) {
        return CKeyPressHndlr::OnOtherKey(other, event, dc, value);
    }
    CKeyPressHndlr* handler = other->GetHandler();
    if (event == 1 && handler != nullptr) {
        // The touched key's own OnKey is run only for these types, and the screen changes before
        // the help text is shown.
        if (ChangesScreens(otherType)) {
            handler->OnKey(other->GetKeyView(), 1, dc, 0);
        }
        const CKeyView* view = other->GetKeyView();
        OperatorDialogHost().RunMessageText(handler->GetKeyCaptionText(),
                                            view != nullptr ? view->GetKeyName() : std::string());
    }
    return 1;
}

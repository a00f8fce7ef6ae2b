/*
 * On a press, asks the key family host for the previous screen and then returns the key to state 0
 * if it has a view; a release gets just the base handling.
 */
#include "runtime/keys/console/CChangeScreenPreviousHndlr.h"

#include "runtime/keys/core/CKeyFamilyHost.h"

IMPLEMENT_SERIAL_CLASS(CChangeScreenPreviousHndlr, CKeyPressHndlr, 0)

CChangeScreenPreviousHndlr::CChangeScreenPreviousHndlr() = default;

int CChangeScreenPreviousHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 0) {
        return 1;
    }
    KeyFamilyHost().ShowPreviousScreen();
    if (view != nullptr) {
        SetKeyState(0, dc, 1);
    }
    return 1;
}

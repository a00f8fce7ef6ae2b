/*
 * On any event but a release, runs the clock dialog, puts the key back up once that call returns,
 * and then has the pop-up screens redrawn.
 */
#include "runtime/keys/console/CDateTimeSetHndlr.h"

#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/COperatorDialogHost.h"

IMPLEMENT_SERIAL_CLASS(CDateTimeSetHndlr, CKeyPressHndlr, 0)

CDateTimeSetHndlr::CDateTimeSetHndlr() = default;

int CDateTimeSetHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 0) {
        return 1;
    }
    OperatorDialogHost().RunSetDateTime();
    SetKeyState(0, dc, 1);
    KeyFamilyHost().RedrawPopupScreens();
    return 1;
}

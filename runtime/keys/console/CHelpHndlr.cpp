/*
 * Leaves the press to the base class and turns its result into 1 or 0.
 */
#include "runtime/keys/console/CHelpHndlr.h"

IMPLEMENT_SERIAL_CLASS(CHelpHndlr, CKeyPressHndlr, 0)

CHelpHndlr::CHelpHndlr() = default;

int CHelpHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    return CKeyPressHndlr::OnKey(view, event, dc, viewResult) != 0 ? 1 : 0;
}

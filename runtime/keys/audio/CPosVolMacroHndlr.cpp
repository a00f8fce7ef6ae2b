/*
 * Passes a short press to the store's ApplyMacro and a long press to its StoreMacro; without a
 * store neither does anything.
 */
#include "runtime/keys/audio/CPosVolMacroHndlr.h"

#include "runtime/keys/audio/CPosVolStore.h"

IMPLEMENT_SERIAL_CLASS(CPosVolMacroHndlr, CSustainKeyPressHndlr, 0)

int CPosVolMacroHndlr::OnShortPress(CKeyView*, int, CCanvas*, int) {
    if (CPosVolStore* store = GetPosVolStore()) {
        store->ApplyMacro();
    }
    return 1;
}

void CPosVolMacroHndlr::OnLongPress() {
    if (CPosVolStore* store = GetPosVolStore()) {
        store->StoreMacro();
    }
}

/*
 * Copies the key's on state into the position's priority flag and passes it on to the other
 * handlers, whose OnNotify takes over the state without notifying again, so the exchange ends
 * after one round.
 */
#include "runtime/keys/radio/CPriorityTransmitHndlr.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CKeyHandlerHost.h"

IMPLEMENT_SERIAL_CLASS(CPriorityTransmitHndlr, CKeyPressHndlr, 0)

int CPriorityTransmitHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    Runtime().PositionState().SetPriorityTransmit(m_nOn);
    // Passing this as the source lets OnNotify skip the key that made the change.
    NotifyHandlers(kFunctionType, 0, m_nOn, this);
    return 1;
}

int CPriorityTransmitHndlr::OnNotify(int functionType, intptr_t /*bindingKind*/, intptr_t state,
                                     const void* source) {
    if (functionType != kFunctionType || source == this) {
        return 0;
    }
    m_nOn = state != 0 ? 1 : 0;
    SetKeyState(m_nOn, nullptr, 1);
    return 1;
}

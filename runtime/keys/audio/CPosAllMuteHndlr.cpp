/*
 * Turns a latching key into mute and unmute calls on the position volume store, which holds the
 * muted flag. A press changes the store first and notifies afterwards, because the other keys read
 * the flag back from the store and not from the message.
 */
#include "runtime/keys/audio/CPosAllMuteHndlr.h"

#include "model/HandlerEvents.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/audio/CPosVolStore.h"

IMPLEMENT_SERIAL_CLASS(CPosAllMuteHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

int CPosAllMuteHndlr::CanPress(int&) {
    return 1;
}

int CPosAllMuteHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (CPosVolStore* store = GetPosVolStore()) {
        if (event == 1) {
            store->MuteAllPositions();
        } else {
            store->UnmuteAllPositions();
        }
    }
    NotifyHandlers(kFunctionType, PositionKeyEvent::OtherKeyActed, 0, this);
    return 1;
}

int CPosAllMuteHndlr::OnNotify(int functionType, intptr_t event, intptr_t, const void* source) {
    CPosVolStore* store = GetPosVolStore();
    if (functionType != kFunctionType || store == nullptr) {
        return 0;
    }
    if (event == PositionKeyEvent::OtherKeyActed) {
        // The pressed key skips its own notice; only the others have to follow.
        if (source == this) {
            return 0;
        }
        m_nOn = store->IsAllMuted();
        SetKeyState(m_nOn, nullptr, 1);
        return 1;
    }
    if (event == PositionKeyEvent::Refresh) {
        if (store->IsAllMuted() != 0) {
            m_nOn = 1;
            SetKeyState(1, nullptr, 1);
            // The flag is already 1 here, so the call serves to send level 0 for the positions
            // again.
            store->MuteAllPositions();
        } else {
            store->UnmuteAllPositions();
            m_nOn = 0;
            SetKeyState(0, nullptr, 1);
        }
        return 1;
    }
    return 0;
}

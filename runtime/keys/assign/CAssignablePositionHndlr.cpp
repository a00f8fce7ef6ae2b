/*
 * Makes one position the target for channel assignments. A press that gets through CanPress takes
 * the address from GetKeyPosition, stores it in the selection shared with the place holder keys,
 * announces it to the other position keys and has the assignment map show that position's entries.
 * OnStatus is the receiving end of such an announcement: it compares the announced address with
 * this key's own and latches or releases the key.
 */
#include "runtime/keys/assign/CAssignablePositionHndlr.h"

#include "model/CData.h"
#include "model/OperatorMessageIds.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/assign/AssignmentOps.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CAssignablePositionHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

uint16_t CAssignablePositionHndlr::GetKeyPosition() {
    if (GetBindingKind() == BIND_LOCAL_POSITION) {
        return Runtime().PositionState().GetOwnAddress();
    }
    return m_pPrimaryCard != nullptr ? CardDataAddress(m_pPrimaryCard->m_card) : kNoAssignmentPosition;
}

int CAssignablePositionHndlr::CanPress(int& event) {
    // The local position key takes its address from the position state, so only a card-bound key
    // needs a card here.
    if (GetBindingKind() != BIND_LOCAL_POSITION && m_pPrimaryCard == nullptr) {
        if (event == 1) {
            ShowOperatorMessage(OperatorMessageId::CardFailed);
        }
        return 0;
    }
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    // Releases are refused even when the base check lets them pass, so letting go of the key does
    // not undo the choice.
    return event == 1 || event == -1 ? 1 : 0;
}

int CAssignablePositionHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1 && event != -1) {
        return 1;
    }
    const uint16_t position = GetKeyPosition();
    if (position == kNoAssignmentPosition) {
        return 1;
    }
    // The selection outlives the press: place holders read it later to decide which position an
    // assignment or a clearing applies to.
    SetSelectedAssignmentPosition(position);
    const uint16_t own = Runtime().PositionState().GetOwnAddress();
    NotifyHandlers(kFunctionType, BIND_LOCAL_POSITION, position == own ? 1 : 0, this);
    for (const auto& entry : TheCardTable().PositionsByIndex()) {
        NotifyByResource(entry.first, kFunctionType, position, 1, this);
    }
    Runtime().AssignmentMap().ShowAssignments(position);
    return 1;
}

int CAssignablePositionHndlr::OnStatus(int event, intptr_t value, intptr_t, const void* source) {
    // OnKey passes this handler as the source, so the pressed key ignores its own announcement.
    if (event != kFunctionType || source == this || m_pFunctionData == nullptr) {
        return 0;
    }
    if (static_cast<uint16_t>(value) == GetKeyPosition()) {
        m_nOn = 1;
        SetKeyState(1, nullptr, 1);
    } else if (GetKeyState() == 1) {
        m_nOn = 0;
        SetKeyState(0, nullptr, 1);
    }
    return 1;
}

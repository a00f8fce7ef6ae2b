/*
 * Hands one voter action from this key to a voter cell key. OnKey opens a key mode under
 * kFunctionType; OnOtherKey closes that same mode when a different key is pressed and passes the
 * action on if that key is a voter cell.
 */
#include "runtime/keys/voting/CVoterControlHndlr.h"

#include "model/functions/CVoterControl.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/voting/CVoterCellHndlr.h"

IMPLEMENT_SERIAL_CLASS(CVoterControlHndlr, CKeyPressHndlr, 0)

namespace {
constexpr int kEventDrag = 3;
}  // namespace

int CVoterControlHndlr::CanPress(int& /*event*/) {
    return 1;
}

int CVoterControlHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    BeginChannelKeyMode(kFunctionType, event);
    return 1;
}

int CVoterControlHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) {
    // Tested before the mode ends, so a drag leaves the mode running.
    if (event == kEventDrag || other == nullptr) {
        return 1;
    }
    // This key's own events go to the base class and do not reach EndMode here.
    if (other == m_pRtFunction) {
        return CKeyPressHndlr::OnOtherKey(other, event, dc, value);
    }
    EndMode(kFunctionType, 0, this);
    SetKeyState(0, dc, 1);
    // The cell pressed takes this key's action in place of its own, and
    // does not act by itself.
    auto* cell = dynamic_cast<CVoterCellHndlr*>(other->GetHandler());
    const auto* data = dynamic_cast<const CVoterControl*>(m_pFunctionData);
    // Each cast gives null for another type, so a key that is not a voter cell ends the mode and
    // receives no action.
    if (cell != nullptr && data != nullptr) {
        cell->ApplyAction(data->m_wVoterType);
    }
    return 1;
}

/*
 * Passes a screen view's mouse input on to the key handlers and picks the cursor for the pointer.
 * Presses, releases and moves enter the key press flow, and right clicks go straight to the key's
 * handler. Outside double clicks and cursors depend on the pending modal function, which is looked
 * up on each call and not kept here.
 */
#include "runtime/ui/screens/CScreenKeyRouter.h"

#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/macro/CMacroRecording.h"

// The flow gets the address of this call's own copy of the point, so that pointer must not be kept
// once the call returns.
void CScreenKeyRouter::OnKeyAction(CRtFunction* key, int action, CCanvas& dc, QPoint point) {
    // A key whose handler could not be made follows the pointer, and its
    // events go nowhere.
    RunKeyPressFlow(
        KeyPress{.key = key, .event = action, .dc = &dc, .point = &point, .deliver = m_pUIHndlr != nullptr});
}

bool CScreenKeyRouter::IsMacroRecording() const {
    return m_macroRecording ? m_macroRecording() : ThePositionRuntime().Part<CMacroRecording>().IsRecording();
}

bool CScreenKeyRouter::OnDoubleClickOutside() {
    CRtFunction* modal = GetPendingModeFunction();
    if (modal == nullptr || modal->GetHandler() == nullptr) {
        return false;
    }
    // During a recording the modal handler's type does not matter; otherwise only type 38 passes.
    if (!IsMacroRecording() && modal->GetHandler()->GetFunctionType() != kOnKeyHelpType) {
        return false;
    }
    modal->GetHandler()->OnOtherKey(modal, ActionRelease, nullptr, 0);
    return true;
}

void CScreenKeyRouter::OnRightButton(CRtFunction* key, bool down) {
    if (key != nullptr && key->GetHandler() != nullptr) {
        key->GetHandler()->OnRightButton(down ? 1 : 0);
    }
}

const CRtFunction* CScreenKeyRouter::ModalKey() const {
    return GetPendingModeFunction();
}

QCursor CScreenKeyRouter::CursorAt(const CRtFunction* key) const {
    const CRtFunction* modal = GetPendingModeFunction();
    if (modal == nullptr) {
        return QCursor(Qt::ArrowCursor);
    }
    // Recording is tested before the help type, so its cursors win. A null key never equals the
    // modal one and gets the elsewhere cursor.
    if (IsMacroRecording()) {
        return CursorResource(key == modal ? CursorMacroOwnKey : CursorMacroElsewhere);
    }
    if (modal->GetHandler() != nullptr && modal->GetHandler()->GetFunctionType() == kOnKeyHelpType) {
        return CursorResource(CursorKeyHelp);
    }
    return QCursor(Qt::ArrowCursor);
}

QCursor CScreenKeyRouter::CursorResource(int id) {
    switch (id) {
        case CursorMacroElsewhere:
            return QCursor(Qt::CrossCursor);
        case CursorMacroOwnKey:
            return QCursor(Qt::PointingHandCursor);
        case CursorKeyHelp:
            return QCursor(Qt::WhatsThisCursor);
        default:
            return QCursor(Qt::ArrowCursor);
    }
}

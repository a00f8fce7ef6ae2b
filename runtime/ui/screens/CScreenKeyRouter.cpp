#include "runtime/ui/screens/CScreenKeyRouter.h"

#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/CUIHndlr.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"

void CScreenKeyRouter::OnKeyAction(CRtFunction* key, int action, CCanvas& dc, QPoint point) {
    if (action != ActionMove) {
        CRtFunction* modal = GetPendingModeFunction();
        if (modal != nullptr && modal->GetHandler() != nullptr &&
            modal->GetHandler()->OnOtherKey(key, action, &dc, 0) != 0) {
            return;
        }
    }
    if (key == nullptr || m_pUIHndlr == nullptr) {
        return;
    }
    // A key whose handler could not be made follows the pointer, and its
    // events go nowhere.
    if (CKeyPressHndlr* handler = key->GetHandler()) {
        int event = action;
        if (handler->CanPress(event) == 0) {
            return;
        }
    }
    const QPoint at = point;
    const int result =
        CKelvoNTDoc::KeyView(*key)->OnPointer(action, &dc, action == ActionRelease ? nullptr : &at);
    if (result < 0) {
        return;
    }
    m_pUIHndlr->RouteKeyEvent(key, action, &dc, action == ActionRelease ? 0 : result);
}

bool CScreenKeyRouter::OnDoubleClickOutside() {
    CRtFunction* modal = GetPendingModeFunction();
    if (modal == nullptr || modal->GetHandler() == nullptr) {
        return false;
    }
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

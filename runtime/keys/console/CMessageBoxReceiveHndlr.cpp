/*
 * Ties a key to one message box by id: at set-up the view is given the box's text key, and a
 * notice carrying the same id sets the key state again so that the view shows the new text.
 */
#include "runtime/keys/console/CMessageBoxReceiveHndlr.h"

#include "model/CMessageBoxID2TextMap.h"
#include "model/functions/CMessageBoxReceive.h"
#include "runtime/keys/console/CMessageBoxView.h"
#include "runtime/keys/core/CKeyView.h"

IMPLEMENT_SERIAL_CLASS(CMessageBoxReceiveHndlr, CKeyPressHndlr, 0)

CMessageBoxReceiveHndlr::CMessageBoxReceiveHndlr() = default;

void CMessageBoxReceiveHndlr::InitHandler() {
    const auto* data = dynamic_cast<const CMessageBoxReceive*>(m_pFunctionData);
    if (auto* view = dynamic_cast<CMessageBoxView*>(GetKeyView()); view != nullptr && data != nullptr) {
        view->SetMessageBoxKey(CMessageBoxID2TextMap::KeyOf(data->m_wBoxId));
    }
}

int CMessageBoxReceiveHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    const auto* data = dynamic_cast<const CMessageBoxReceive*>(m_pFunctionData);
    // Notices for other boxes, and keys without their function data, are declined with 0.
    if (data == nullptr || event != data->m_wBoxId) {
        return 0;
    }
    SetKeyState(0, nullptr, 1);
    return 1;
}

/*
 * Shows a radio unit's name and sends each press through ChooseUnit, which stores the chosen unit,
 * switches the key on and draws the calling text. Release undoes the text and the key state.
 */
#include "runtime/keys/efj/CEFJUIDSelectCallHndlr.h"

#include "model/functions/CEFJUIDSelectCall.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/efj/EfjKeyTexts.h"

IMPLEMENT_SERIAL_CLASS(CEFJUIDSelectCallHndlr, CKeyPressHndlr, 0)

CEFJUIDSelectCallHndlr::CEFJUIDSelectCallHndlr() = default;

void CEFJUIDSelectCallHndlr::InitHandler() {
    const auto* data = dynamic_cast<const CEFJUIDSelectCall*>(m_pFunctionData);
    if (CKeyView* view = GetKeyView(); view != nullptr && data != nullptr) {
        EfjKeyTexts::ShowUnitName(*view, data->m_wUID);
    }
}

int CEFJUIDSelectCallHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    auto* data = dynamic_cast<CEFJUIDSelectCall*>(m_pFunctionData);
    CKeyView* own = GetKeyView();
    if (own == nullptr || data == nullptr) {
        return 1;
    }
    if (event == 0) {
        own->ClearStatusLine(EfjKeyTexts::kCalling.line);
        // ChooseUnit switched the key on after OK, so release has to switch it off; after a cancel
        // it is already off.
        own->SetState(0, dc, 1);
        return 1;
    }
    EfjKeyTexts::ChooseUnit(*own, data->m_wUID, EfjKeyTexts::kCalling);
    return 1;
}

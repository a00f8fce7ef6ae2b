#include "runtime/keys/efj/CEFJUIDDirectCallHndlr.h"

#include "model/functions/CEFJUIDDirectCall.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/efj/EfjKeyTexts.h"

IMPLEMENT_SERIAL_CLASS(CEFJUIDDirectCallHndlr, CKeyPressHndlr, 0)

CEFJUIDDirectCallHndlr::CEFJUIDDirectCallHndlr() = default;

void CEFJUIDDirectCallHndlr::InitHandler() {
    const auto* data = dynamic_cast<const CEFJUIDDirectCall*>(m_pFunctionData);
    if (CKeyView* view = GetKeyView(); view != nullptr && data != nullptr) {
        EfjKeyTexts::ShowUnitName(*view, data->m_wUID);
    }
}

int CEFJUIDDirectCallHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    CKeyView* own = GetKeyView();
    if (own == nullptr) {
        return 1;
    }
    if (event == 0) {
        own->ClearStatusLine(EfjKeyTexts::kCalling.line);
    } else {
        EfjKeyTexts::Show(*own, EfjKeyTexts::kCalling);
    }
    return 1;
}

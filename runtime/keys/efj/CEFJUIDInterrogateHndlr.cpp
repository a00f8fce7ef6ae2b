#include "runtime/keys/efj/CEFJUIDInterrogateHndlr.h"

#include "model/functions/CEFJUIDInterrogate.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/efj/EfjKeyTexts.h"

IMPLEMENT_SERIAL_CLASS(CEFJUIDInterrogateHndlr, CKeyPressHndlr, 0)

CEFJUIDInterrogateHndlr::CEFJUIDInterrogateHndlr() = default;

void CEFJUIDInterrogateHndlr::InitHandler() {
    const auto* data = dynamic_cast<const CEFJUIDInterrogate*>(m_pFunctionData);
    if (CKeyView* view = GetKeyView(); view != nullptr && data != nullptr) {
        EfjKeyTexts::ShowUnitName(*view, data->m_wUID);
    }
}

int CEFJUIDInterrogateHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    auto* data = dynamic_cast<CEFJUIDInterrogate*>(m_pFunctionData);
    CKeyView* own = GetKeyView();
    if (own == nullptr || data == nullptr) {
        return 1;
    }
    if (event == 0) {
        own->ClearStatusLine(EfjKeyTexts::kNoAnswer.line);
        return 1;
    }
    if (data->m_bAssignable == 1) {
        // m_wUID is passed by reference, so a confirmed unit stays with the key for later presses.
        // After a cancel the no-answer text is not drawn.
        EfjKeyTexts::ChooseUnit(*own, data->m_wUID, EfjKeyTexts::kNoAnswer);
    } else {
        EfjKeyTexts::Show(*own, EfjKeyTexts::kNoAnswer);
    }
    return 1;
}

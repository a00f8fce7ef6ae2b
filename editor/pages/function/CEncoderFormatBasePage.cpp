/*
 * Finds the paging format held by either of two key types and makes it the object the page's rows
 * edit.
 */
#include "editor/pages/function/CEncoderFormatBasePage.h"

#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderSingleButton.h"

std::unique_ptr<CEncoderFormatBase>* CEncoderFormatBasePage::FormatSlotOf(CData* function) {
    if (auto* format = dynamic_cast<CEncoderFormat*>(function)) {
        // The address of the owning pointer is returned, so a caller can replace the format; the
        // function still owns it.
        return &format->m_pFormat;
    }
    if (auto* button = dynamic_cast<CEncoderSingleButton*>(function)) {
        return &button->m_pFormat;
    }
    return nullptr;
}

CEncoderFormatBase* CEncoderFormatBasePage::FormatOf(CData* function) {
    std::unique_ptr<CEncoderFormatBase>* slot = FormatSlotOf(function);
    return slot != nullptr ? slot->get() : nullptr;
}

void CEncoderFormatBasePage::OnInitDialog() {
    m_pFormat = FormatOf(Function());
    // Set before the base dialog setup.
    SetObject(m_pFormat);
    CFunctionPage::OnInitDialog();
}

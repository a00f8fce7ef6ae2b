#pragma once

#include <memory>

#include "editor/pages/function/CFunctionPage.h"

class CEncoderFormatBase;

// Base of the pages of a paging format: the page edits the format object
// of its function (an "Encoder Format" or "Encoder Single Button" key), not
// the function itself. Its rows bind to the format's members: the talk delay
// (list 8007) and the level (edit 8012) every format has, and the format's
// own settings. Without a format object the page shows and stores nothing.
class CEncoderFormatBasePage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

    void OnInitDialog() override;

    // The format a function holds (null for a function without one).
    static CEncoderFormatBase* FormatOf(CData* function);
    // Where a function holds its format; null for a function of another type.
    static std::unique_ptr<CEncoderFormatBase>* FormatSlotOf(CData* function);

    CEncoderFormatBase* Format() const { return m_pFormat; }

private:
    CEncoderFormatBase* m_pFormat = nullptr;
};

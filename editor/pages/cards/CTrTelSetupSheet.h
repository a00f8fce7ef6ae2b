#pragma once

#include <memory>
#include <vector>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

// The TR-TEL sheet (caption from the caller): a TRC working as a telephone
// line, with its dialing properties, levels, speaker, line group, ring
// sound, barge-in and recording, then the Help page (setup hint section 10).
class CTrTelSetupSheet : public CCardSetupSheet {
public:
    static constexpr uint16_t kHintSection = 10;

    CTrTelSetupSheet(const QString& caption, QWidget* parent, CQelMap& editorMap,
                     const CCardSheetRequest& request);
    ~CTrTelSetupSheet() override;

private:
    std::vector<std::unique_ptr<CCardSetupPage>> m_pages;
    CUserHintBasePage m_helpPage;
};

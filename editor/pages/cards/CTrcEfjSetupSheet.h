#pragma once

#include <memory>
#include <vector>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

// The "TRC-EFJ Setup" sheet: a channel card of the trunking system with its
// receive and transmit audio levels, then the Help page (setup hint
// section 9).
class CTrcEfjSetupSheet : public CCardSetupSheet {
public:
    static constexpr uint16_t kHintSection = 9;

    CTrcEfjSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request);
    ~CTrcEfjSetupSheet() override;

private:
    std::vector<std::unique_ptr<CCardSetupPage>> m_pages;
    CUserHintBasePage m_helpPage;
};

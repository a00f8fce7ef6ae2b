#pragma once

#include <memory>
#include <vector>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

class CTriSetupPage;

// The "Tri Receive Card Setup" sheet: the card's logging level and output
// and its redundancy (Common page), and the settings of the receiver whose
// name is chosen (the sheet's section, 1 to 3) on the Functions and Advanced
// pages; then the Help page (setup hint section 5).
class CTriSetupSheet : public CCardSetupSheet {
public:
    static constexpr uint16_t kHintSection = 5;

    CTriSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request);
    ~CTriSetupSheet() override;

private:
    std::vector<std::unique_ptr<CTriSetupPage>> m_pages;
    CUserHintBasePage m_helpPage;
};

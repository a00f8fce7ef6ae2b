#pragma once

#include <memory>
#include <vector>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

// The "TRI-EFJ Setup" sheet: a TRI serving the trunking system, with its
// operator position, its two patch cards (TRC-EFJ cards or " None") and its
// three levels, then the Help page (setup hint section 8).
class CTriEfjSetupSheet : public CCardSetupSheet {
public:
    static constexpr uint16_t kHintSection = 8;

    CTriEfjSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request);
    ~CTriEfjSetupSheet() override;

private:
    std::vector<std::unique_ptr<CCardSetupPage>> m_pages;
    CUserHintBasePage m_helpPage;
};

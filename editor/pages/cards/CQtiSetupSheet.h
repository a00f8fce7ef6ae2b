#pragma once

#include <memory>
#include <vector>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

// The "QTI Setup" sheet: a four-line E911 trunk card, built as the QPL
// sheet with the line's levels, dialing properties, ALI settings (trunk and
// position ids, NPDs) and miscellaneous settings; then the Help page (setup
// hint section 12). Its partner takes its settings only when paired again
// and on "Factory", not on every save.
class CQtiSetupSheet : public CCardSetupSheet {
public:
    static constexpr uint16_t kHintSection = 12;

    CQtiSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request);
    ~CQtiSetupSheet() override;

private:
    std::vector<std::unique_ptr<CCardSetupPage>> m_pages;
    CUserHintBasePage m_helpPage;
};

#pragma once

#include <memory>
#include <vector>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

// The "QPL Setup" sheet: a four-line telephone card, its comment per line,
// its redundant partner ("Common"), and each line's dialing properties,
// levels and miscellaneous settings, one line at a time (the line chosen by
// name); then the Help page (setup hint section 11). A saved line page
// gives the card's settings to its partner.
class CQplSetupSheet : public CCardSetupSheet {
public:
    static constexpr uint16_t kHintSection = 11;

    CQplSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request);
    ~CQplSetupSheet() override;

private:
    std::vector<std::unique_ptr<CCardSetupPage>> m_pages;
    CUserHintBasePage m_helpPage;
};

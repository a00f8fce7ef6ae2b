#pragma once

#include <memory>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

class CAudioDistPage;

// The "Audio Distribution Setup" sheet of a PIC-AD: which channel feeds the
// select and which the unselect distribution logging output, and snapshot
// mode; then the Help page (setup hint section 6). The card is the one the
// sheet opens on (its name lists are disabled).
class CAudioDistSetupSheet : public CCardSetupSheet {
public:
    static constexpr uint16_t kHintSection = 6;

    CAudioDistSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request);
    ~CAudioDistSetupSheet() override;

private:
    std::unique_ptr<CCardSetupPage> m_pPicAdPage;
    std::unique_ptr<CAudioDistPage> m_pDistPage;
    CUserHintBasePage m_helpPage;
};

#pragma once

#include <memory>
#include <vector>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"

class CPositionSetupPage;

// The "Operator Position Setup" sheet of a PIC: levels, speakers, clock,
// footswitch and mouse, recorders, relays, QEL CAD name, screen dimmer,
// network, ring settings and, while the editor's map has EFJ trunking, the
// Multi-Net II page; then the Help page (setup hint section 7).
class CPositionSetupSheet : public CCardSetupSheet {
public:
    static constexpr uint16_t kHintSection = 7;

    CPositionSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request);
    ~CPositionSetupSheet() override;

private:
    std::vector<std::unique_ptr<CPositionSetupPage>> m_pages;
    CUserHintBasePage m_helpPage;
};

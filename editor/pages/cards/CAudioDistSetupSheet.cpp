/*
 * Puts together the setup sheet for one kind of card from three pages: the shared card page with
 * its name list read-only and its copy and factory buttons hidden, the page of logging outputs,
 * and the help page.
 */
#include "editor/pages/cards/CAudioDistSetupSheet.h"

#include "editor/pages/cards/CAudioDistPage.h"
#include "editor/pages/cards/CardRows.h"
#include "model/cards/CAdcInfo.h"
#include "model/hints/CHintData.h"
#include "model/hints/CHintInfo.h"

namespace {

// The card name list is disabled; Factory and Copy/Paste are not offered.
const CPageTable& PicAdTable() {
    static const CPageTable table = [] {
        CPageTable t{1544, "PIC-AD", CCardSetupPage::SharedRows(nullptr, true)};
        for (CPageRow& row : t.rows) {
            if (row.id == CCardSetupPage::kCardNameId) {
                row.Flags(kRowReadOnly);
            } else if (row.id == CCardSetupPage::kCopyPasteId || row.id == CCardSetupPage::kFactoryId) {
                row.Flags(kRowHidden | kRowReadOnly);
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

CAudioDistSetupSheet::CAudioDistSetupSheet(QWidget* parent, CQelMap& editorMap,
                                           const CCardSheetRequest& request)
    : CCardSetupSheet(QStringLiteral("Audio Distribution Setup"), parent, editorMap, request),
      m_pPicAdPage(std::make_unique<CCardSetupPage>(PicAdTable())),
      m_pDistPage(std::make_unique<CAudioDistPage>()) {
    AddPage(m_pPicAdPage.get());
    AddPage(m_pDistPage.get());
    // The template is a CAdcInfo so that CAudioDistPage, which casts the card to that type, finds
    // its output strings in it too.
    SetTemplateCard(std::make_unique<CAdcInfo>());
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), request.setupHints,
                             SetupHintsPath());
    AddPage(&m_helpPage);
}

// Defined here, where CAudioDistPage is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CAudioDistSetupSheet::~CAudioDistSetupSheet() = default;

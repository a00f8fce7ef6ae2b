/*
 * Builds the setup sheet for a TRC-EFJ card from two static page tables: a shared factory page, a
 * settings page with both audio levels, and the Help page last.
 */
#include "editor/pages/cards/CTrcEfjSetupSheet.h"

#include "editor/pages/cards/CFactoryCardPage.h"
#include "editor/pages/cards/CardRows.h"
#include "model/cards/CTrcEfjInfo.h"
#include "model/hints/CHintData.h"
#include "model/hints/CHintInfo.h"

namespace {

using namespace card_rows;

const CPageTable& TrcEfjTable() {
    static const CPageTable table{284, "TRC-EFJ", CCardSetupPage::GroupedSharedRows("TRC-EFJ", "Settings")};
    return table;
}

const CPageTable& TrcEfjSettingsTable() {
    // The limits and the hint text state the same range, so a new limit has to be changed in both
    // places of its row.
    static const CPageTable table{
        278,
        "TRC-EFJ Setup",
        {
            CardName("TRC-EFJ"),
            Real(739, "Rx Audio Level", &CTrcEfjInfo::m_fRxAudioLevel, -35, 10).Hint("-35 to 10 dBm"),
            Real(738, "Tx Audio Level", &CTrcEfjInfo::m_fTxAudioLevel, -35, 10).Hint("-35 to 10 dBm"),
        },
    };
    return table;
}

}  // namespace

CTrcEfjSetupSheet::CTrcEfjSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request)
    : CCardSetupSheet(QStringLiteral("TRC-EFJ Setup"), parent, editorMap, request) {
    // The factory page gets a maker function, so a fresh CTrcEfjInfo can be created whenever it is
    // called.
    m_pages.push_back(std::make_unique<CFactoryCardPage>(TrcEfjTable(),
                                                         "Use factory settings for this TRC-EFJ card?",
                                                         [] { return std::make_unique<CTrcEfjInfo>(); }));
    m_pages.push_back(std::make_unique<CCardSetupPage>(TrcEfjSettingsTable()));
    // The sheet receives plain pointers while m_pages keeps ownership, so the pages must stay in
    // m_pages as long as the sheet uses them.
    for (const auto& page : m_pages) {
        AddPage(page.get());
    }
    SetTemplateCard(std::make_unique<CTrcEfjInfo>());
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), request.setupHints,
                             SetupHintsPath());
    AddPage(&m_helpPage);
}

CTrcEfjSetupSheet::~CTrcEfjSetupSheet() = default;

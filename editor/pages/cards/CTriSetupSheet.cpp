/*
 * Describes the TRI sheet's four setting pages as static row tables and assembles them into the
 * sheet. Each table is paired with a page kind that must match the class its rows are bound to:
 * the Functions and Advanced rows point at members of CTriRcvrData and need the receiver kind,
 * while the Common page's own rows point at CTriInfo. The sheet owns its pages, adds them in order
 * with Help last, and installs a default card as the template.
 */
#include "editor/pages/cards/CTriSetupSheet.h"

#include "editor/pages/cards/CTriSetupPage.h"
#include "editor/pages/cards/CardRows.h"
#include "model/cards/CTriInfo.h"
#include "model/cards/CardChoices.h"
#include "model/hints/CHintData.h"
#include "model/hints/CHintInfo.h"

namespace {

using namespace card_rows;
using EKind = CTriSetupPage::EKind;

// The rows all come from the shared set; none is bound here to a member of the TRI card.
const CPageTable& TriTable() {
    static const CPageTable table{201, "TRI", CCardSetupPage::SharedRows(nullptr, true)};
    return table;
}

// The card's own settings; the card has no field table of its own, so its
// members are bound by their widths.
const CPageTable& TriCommonTable() {
    // The lambda runs once, at the first call, because the rows have to be put together in steps;
    // later calls return the same table.
    static const CPageTable table = [] {
        CPageTable t{
            1543,
            "Common",
            {
                page_rows::Group("TRI Receiver"),
                page_rows::Custom(CTriSetupPage::kReceiverNamesId, ERowKind::custom, ""),
                page_rows::EndGroup(),
                page_rows::RealEdit(533, "Level", &CTriInfo::m_fLoggingLevel, -35, 11)
                    .Hint("(-35 to 11 dBm)"),
                page_rows::IndexCombo(527, "Output", kLoggingOutputChoices, &CTriInfo::m_nLoggingOutput),
            },
        };
        // The shared rows are split around the new group: row 0 goes ahead of it, row 1 is left
        // out, and the rows from index 2 go inside. With five shared rows, the group would hold
        // rows 2, 3 and 4. This depends on the order SharedRows gives, so a change there alters
        // this page.
        std::vector<CPageRow> shared = CCardSetupPage::SharedRows("Redundant TRI", false);
        t.rows.push_back(shared[0]);
        t.rows.push_back(page_rows::Group("Redundancy"));
        for (size_t i = 2; i < shared.size(); ++i) {
            t.rows.push_back(shared[i]);
            // The partner row is found by its id, not its position, and the box with the partner's
            // receiver names goes straight after it.
            if (shared[i].id == CCardSetupPage::kPartnerId) {
                t.rows.push_back(page_rows::Custom(CTriSetupPage::kPartnerNamesId, ERowKind::custom, ""));
            }
        }
        t.rows.push_back(page_rows::EndGroup());
        return t;
    }();
    return table;
}

// Apart from the card name, the rows belong to the chosen receiver, so the same controls show
// another record when the section changes. The channel name has no binding here, because
// CTriSetupPage loads and saves it itself.
const CPageTable& TriFunctionsTable() {
    static const CPageTable table{
        197,
        "Functions",
        {
            CardName(),
            page_rows::Custom(CTriSetupPage::kChannelNameId, ERowKind::textEdit, "Channel Name"),
            Flag(502, "Phone Patch", &CTriRcvrData::m_nPhonePatch),
            Flag(501, "Radio Patch", &CTriRcvrData::m_nRadioPatch),
            Real(503, "Receive", &CTriRcvrData::m_fReceiveLevel, -35, 10).Hint("(-35 to 10 dBm)"),
            Real(504, "Mute VOX", &CTriRcvrData::m_fMuteVoxLevel, -60, -15).Hint("(-60 to -15 dB)"),
            Real(505, "Call Light VOX", &CTriRcvrData::m_fCallLightVoxLevel, -45, -15)
                .Hint("(-45 to -15 dB)"),
            Real(506, "Patch VOX", &CTriRcvrData::m_fPatchVoxLevel, -45, -15),
            Real(507, "Position Mute", &CTriRcvrData::m_fPositionMuteLevel, -60, 0).Hint("(-60 to 0 dB)"),
            Int(298, "Call Light Delay", &CTriRcvrData::m_nCallLightDelay, 1, 20).Hint("(1 to 20 seconds)"),
            Flag(774, "Rx 2175 Hz. Notch", &CTriRcvrData::m_nRx2175Notch),
            Flag(775, "Rx 1950 Hz. Notch", &CTriRcvrData::m_nRx1950Notch),
        },
    };
    return table;
}

// Bound to the receiver's record like the Functions rows, so these settings too have nothing to
// edit while no section is chosen.
const CPageTable& TriAdvancedTable() {
    static const CPageTable table{
        202,
        "Advanced",
        {
            CardName(),
            page_rows::Group("Mute"),
            Flag(550, "External Mute Control", &CTriRcvrData::m_nExternalMuteControl),
            Flag(551, "Mute Active High", &CTriRcvrData::m_nMuteActiveHigh),
            page_rows::EndGroup(),
            Flag(552, "600 ohm Termination", &CTriRcvrData::m_n600OhmTermination),
            Choice(554, "Default Speaker", kReceiverDefaultSpeakerChoices, &CTriRcvrData::m_nDefaultSpeaker),
            page_rows::Group("Levels"),
            Int(555, "Volume Minimum ", &CTriRcvrData::m_nVolumeMin, 0, 100),
            Int(556, "Volume Maximum ", &CTriRcvrData::m_nVolumeMax, 0, 100),
            Int(557, "Volume Default", &CTriRcvrData::m_nVolumeDefault, 0, 100),
            page_rows::Group("Statistics Group"),
            Choice(703, "", kStatisticsGroupChoices, &CTriRcvrData::m_nStatisticsGroup),
            page_rows::EndGroup(),
        },
    };
    return table;
}

}  // namespace

CTriSetupSheet::CTriSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request)
    : CCardSetupSheet(QStringLiteral("Tri Receive Card Setup"), parent, editorMap, request) {
    m_pages.push_back(std::make_unique<CTriSetupPage>(TriTable(), EKind::tri));
    // Only the common kind fills the name boxes and stores the redundancy box as a flag, so this
    // page must keep it.
    m_pages.push_back(std::make_unique<CTriSetupPage>(TriCommonTable(), EKind::common));
    m_pages.push_back(std::make_unique<CTriSetupPage>(TriFunctionsTable(), EKind::receiver));
    m_pages.push_back(std::make_unique<CTriSetupPage>(TriAdvancedTable(), EKind::receiver));
    // AddPage gets plain pointers while m_pages keeps the ownership.
    for (const auto& page : m_pages) {
        AddPage(page.get());
    }
    SetTemplateCard(std::make_unique<CTriInfo>());
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), request.setupHints,
                             SetupHintsPath());
    AddPage(&m_helpPage);
}

// Defaulted here because the header only declares CTriSetupPage, and destroying the unique_ptrs
// needs the full class.
CTriSetupSheet::~CTriSetupSheet() = default;

/*
 * Builds the setup sheet of a TR-TEL card. Unlike the QPL and QTI sheets it has no line pages: the
 * tables bind fields of CTrcTelInfo itself, and plain CCardSetupPage objects show them. The first
 * page alone is a CFactoryCardPage, which can also bring in default settings. The template card is
 * set after the pages have been added, and the help page follows.
 */
#include "editor/pages/cards/CTrTelSetupSheet.h"

#include "editor/pages/cards/CFactoryCardPage.h"
#include "editor/pages/cards/CardRows.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CardChoices.h"
#include "model/hints/CHintData.h"
#include "model/hints/CHintInfo.h"

namespace {

using namespace card_rows;

// Uses the plain shared rows, where the QPL and QTI sheets ask for the grouped ones.
const CPageTable& TrTelTable() {
    static const CPageTable table{1546, "TR-TEL", CCardSetupPage::SharedRows(nullptr, true)};
    return table;
}

// The dialing and level pages exchange the card name first, the
// miscellaneous page last.
const CPageTable& TrTelDialingTable() {
    // The timing rows have the same ids and limits as those of the QPL sheet, but here the values
    // belong to the card and not to a line.
    static const CPageTable table{
        286,
        "Dialing Properties",
        {
            CardName(),
            Text(755, "Dialing Prefix", &CTrcTelInfo::m_strDialingPrefix, 15)
                .Flags(kRowLengthChecked)
                .Hint("(15 char. max.)"),
            Int(756, "Digit Duration", &CTrcTelInfo::m_nDigitDuration, 50, 1000).Hint("(50-1000 msec.)"),
            Int(757, "Inter Digit Gap", &CTrcTelInfo::m_nInterDigitGap, 0, 1000).Hint("(0-1000 msec.)"),
            Real(758, "Dialing Audio Level", &CTrcTelInfo::m_fDialingAudioLevel, -35, 0)
                .Hint("(-35 to 0 dBm)"),
            Int(793, "Flash Interval", &CTrcTelInfo::m_nFlashInterval, 50, 2000).Hint("(50 - 2000 msec.)"),
            Int(794, "Delay After Flash", &CTrcTelInfo::m_nDelayAfterFlash, 0, 5000).Hint("(0 - 5000 msec.)"),
        },
    };
    return table;
}

// Transmit may go up to 10 dBm here, while a QPL or QTI line stops at 0, so these limits cannot
// simply be copied between the tables. A transmit level of 5 is in range on this sheet only.
const CPageTable& TrTelLevelsTable() {
    static const CPageTable table{
        287,
        "Levels",
        {
            CardName(),
            // The card takes up to 10 dBm, whatever the label says.
            Real(759, "Receive Audio Level", &CTrcTelInfo::m_fReceiveAudioLevel, -35, 10)
                .Hint("(-35 to -10 dBm)"),
            Real(760, "Transmit Audio Level", &CTrcTelInfo::m_fTransmitAudioLevel, -35, 10)
                .Hint("(-35 to 10 dBm)"),
            Real(761, "Patch VOX Level", &CTrcTelInfo::m_fPatchVoxLevel, -45, -15).Hint("(-45 to -15 dB)"),
            Real(762, "Mute VOX Level", &CTrcTelInfo::m_fMuteVoxLevel, -45, -15).Hint("(-45 to -15 dB)"),
        },
    };
    return table;
}

// CardName stands at the end on purpose, as the row order is the order of exchange; moving it to
// the top as in the other tables would change when the name is handled.
const CPageTable& TrTelMiscTable() {
    static const CPageTable table{
        288,
        "Miscellaneous",
        {
            Choice(407, "Default Speaker ", kDefaultSpeakerChoices, &CTrcTelInfo::m_nDefaultSpeaker),
            Text(791, "Phone Line Group", &CTrcTelInfo::m_strPhoneLineGroup)
                .Hint("Blank = any or all groups"),
            Choice(835, "Ring Sound", kTrTelRingSoundChoices, &CTrcTelInfo::m_nRingSound),
            Flag(846, "Enable Barge In", &CTrcTelInfo::m_nEnableBargeIn),
            Flag(847, "Enable Recording", &CTrcTelInfo::m_nEnableRecording),
            CardName(),
        },
    };
    return table;
}

}  // namespace

// The caller supplies the caption, where the other card sheets here fix their own, so one class
// can serve under more than one title.
CTrTelSetupSheet::CTrTelSetupSheet(const QString& caption, QWidget* parent, CQelMap& editorMap,
                                   const CCardSheetRequest& request)
    : CCardSetupSheet(caption, parent, editorMap, request) {
    // The page is given a maker of default cards, not a single card, so each use of the factory
    // settings starts from an unedited CTrcTelInfo.
    m_pages.push_back(std::make_unique<CFactoryCardPage>(TrTelTable(),
                                                         "Use factory settings for this TR-TEL card?",
                                                         [] { return std::make_unique<CTrcTelInfo>(); }));
    // Each table gets its own page, and the list order gives the page order. Taking the addresses
    // is fine because the tables are statics that outlive the sheet.
    for (const CPageTable* table : {&TrTelDialingTable(), &TrTelLevelsTable(), &TrTelMiscTable()}) {
        m_pages.push_back(std::make_unique<CCardSetupPage>(*table));
    }
    for (const auto& page : m_pages) {
        AddPage(page.get());
    }
    // The base sheet takes over the template. It must be a CTrcTelInfo, because the rows above
    // bind members of that class.
    SetTemplateCard(std::make_unique<CTrcTelInfo>());
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), request.setupHints,
                             SetupHintsPath());
    AddPage(&m_helpPage);
}

// The pages and the help page are destroyed before the base sheet's destructor starts, so that
// destructor cannot rely on the pointers given to AddPage.
CTrTelSetupSheet::~CTrTelSetupSheet() = default;

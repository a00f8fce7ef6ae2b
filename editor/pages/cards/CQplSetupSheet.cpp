/*
 * Builds the setup sheet of a QPL card, whose settings are edited partly for the card and partly
 * for one phone line at a time. The dialing, levels and miscellaneous tables bind fields of
 * CQplLineInfo, and each is wrapped in a CLineCardPage. The factory page and the common page take
 * their rows from shared builders. The constructor creates the pages, adds them in that order,
 * sets the template card and ends with the help page.
 */
#include "editor/pages/cards/CQplSetupSheet.h"

#include "editor/pages/cards/CFactoryCardPage.h"
#include "editor/pages/cards/CLineCardPage.h"
#include "editor/pages/cards/CLineCommonPage.h"
#include "editor/pages/cards/CardRows.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CardChoices.h"
#include "model/hints/CHintData.h"
#include "model/hints/CHintInfo.h"

namespace {

using namespace card_rows;

const CPageTable& QplTable() {
    static const CPageTable table{296, "QPL",
                                  CCardSetupPage::GroupedSharedRows("QPL Phone Line", "Settings")};
    return table;
}

const CPageTable& QplCommonTable() {
    static const CPageTable table{297, "Common", CLineCommonPage::Rows("QPL", "Redundant QPL")};
    return table;
}

// The prefix limit of 15 characters is given to the row and repeated in its hint, as are the
// number ranges, so both need the same edit. The digit gap and the delay after a flash may be 0,
// but a digit or a flash lasts at least 50 msec.
const CPageTable& QplDialingTable() {
    static const CPageTable table{
        298,
        "Dialing Properties",
        {
            CardName("QPL Line"),
            Text(755, "Dialing Prefix", &CQplLineInfo::m_strDialingPrefix, 15)
                .Flags(kRowLengthChecked)
                .Hint("(15 char. max.)"),
            Real(758, "Dialing Audio Level", &CQplLineInfo::m_fDialingAudioLevel, -35, 0)
                .Hint("(-35 to 0 dBm)"),
            Int(756, "Digit Duration", &CQplLineInfo::m_nDigitDuration, 50, 1000).Hint("(50-1000 msec.)"),
            Int(757, "Inter Digit Gap", &CQplLineInfo::m_nInterDigitGap, 0, 1000).Hint("(0-1000 msec.)"),
            Choice(776, "Start Method", kStartMethodChoices, &CQplLineInfo::m_nStartMethod)
                .Flags(kRowNoneKeeps),
            Int(793, "Flash Interval", &CQplLineInfo::m_nFlashInterval, 50, 2000).Hint("(50 - 2000 msec.)"),
            Int(794, "Delay After Flash", &CQplLineInfo::m_nDelayAfterFlash, 0, 5000)
                .Hint("(0 - 5000 msec.)"),
            Flag(797, "Incoming Ring Down", &CQplLineInfo::m_nIncomingRingDown),
        },
    };
    return table;
}

// The limits decide what fits, not the hints: 5 dBm lies within the receive row's -35 to 10 but
// above the transmit row's top of 0.
const CPageTable& QplLevelsTable() {
    static const CPageTable table{
        299,
        "Levels",
        {
            CardName("QPL Line"),
            Real(762, "Mute VOX Level", &CQplLineInfo::m_fMuteVoxLevel, -45, -15).Hint("(-45 to -15 dB)"),
            Real(761, "Patch VOX Level", &CQplLineInfo::m_fPatchVoxLevel, -45, -15).Hint("(-45 to -15 dB)"),
            // The card takes up to 10 dBm, whatever the label says.
            Real(759, "Receive Audio Level", &CQplLineInfo::m_fReceiveAudioLevel, -35, 10)
                .Hint("(-35 to -10 dBm)"),
            Real(760, "Transmit Audio Level", &CQplLineInfo::m_fTransmitAudioLevel, -35, 0)
                .Hint("(-35 to 0 dBm)"),
        },
    };
    return table;
}

// The phone line group has id 792 here, 809 on the QTI sheet and 791 on the TR-TEL sheet, although
// the label is the same, so code keyed by one id does not serve the others.
const CPageTable& QplMiscTable() {
    static const CPageTable table{
        300,
        "Miscellaneous",
        {
            CardName("QPL Line"),
            Choice(407, "Default Speaker ", kDefaultSpeakerChoices, &CQplLineInfo::m_nDefaultSpeaker)
                .Flags(kRowNoneKeeps),
            Text(792, "Phone Line Group", &CQplLineInfo::m_strPhoneLineGroup)
                .Hint("Blank = any or all groups"),
            Choice(835, "Ring Sound", kLineRingSoundChoices, &CQplLineInfo::m_nRingSound)
                .Flags(kRowNoneKeeps),
            Flag(846, "Enable Barge In", &CQplLineInfo::m_nEnableBargeIn),
            Flag(847, "Enable Recording", &CQplLineInfo::m_nEnableRecording),
        },
    };
    return table;
}

}  // namespace

CQplSetupSheet::CQplSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request)
    : CCardSetupSheet(QStringLiteral("QPL Setup"), parent, editorMap, request) {
    // The factory page gets a function and not a card, so each call makes a fresh CQplInfo with
    // default values that the caller owns.
    m_pages.push_back(std::make_unique<CFactoryCardPage>(
        QplTable(), "Use default data for all phone lines for this QPL card?",
        [] { return std::make_unique<CQplInfo>(); }));
    // The true passed to this page and to the line pages is what sets this sheet apart from the
    // QTI sheet, which passes false: here a saved line page also hands the settings to the
    // redundant partner.
    m_pages.push_back(std::make_unique<CLineCommonPage>(QplCommonTable(), true));
    // The addresses can be kept in a list because the tables are statics. Their order here is the
    // page order.
    for (const CPageTable* table : {&QplDialingTable(), &QplLevelsTable(), &QplMiscTable()}) {
        m_pages.push_back(std::make_unique<CLineCardPage>(*table, true));
    }
    for (const auto& page : m_pages) {
        AddPage(page.get());
    }
    // The template must be of the same class as the factory page's default card above, since both
    // stand for a QPL card.
    SetTemplateCard(std::make_unique<CQplInfo>());
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), request.setupHints,
                             SetupHintsPath());
    AddPage(&m_helpPage);
}

CQplSetupSheet::~CQplSetupSheet() = default;

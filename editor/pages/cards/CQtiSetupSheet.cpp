/*
 * Builds the setup sheet of a QTI card from shared rows, its own line tables and the separate ALI
 * page. The levels, dialing and miscellaneous tables bind CQtiLineInfo fields, so their pages work
 * on one phone line and not on the card as a whole. The constructor creates the pages in the order
 * they are added, sets a default CQtiInfo as template card and finishes with the help page.
 */
#include "editor/pages/cards/CQtiSetupSheet.h"

#include "editor/pages/cards/CFactoryCardPage.h"
#include "editor/pages/cards/CLineCardPage.h"
#include "editor/pages/cards/CLineCommonPage.h"
#include "editor/pages/cards/CQtiAliPage.h"
#include "editor/pages/cards/CardRows.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CardChoices.h"
#include "model/hints/CHintData.h"
#include "model/hints/CHintInfo.h"

namespace {

using namespace card_rows;

const CPageTable& QtiTable() {
    static const CPageTable table{306, "QTI",
                                  CCardSetupPage::GroupedSharedRows("QTI Phone Line", "Settings")};
    return table;
}

const CPageTable& QtiCommonTable() {
    static const CPageTable table{307, "Common", CLineCommonPage::Rows("QTI", "Redundant QTI")};
    return table;
}

// Ids 759 to 762 mean the same settings as on the QPL and TR-TEL sheets but bind this line class's
// own fields. The TDD level shares the -45 to -15 range of the two VOX levels.
const CPageTable& QtiLevelsTable() {
    static const CPageTable table{
        308,
        "Levels",
        {
            CardName("QTI Line"),
            Real(762, "Mute VOX Level", &CQtiLineInfo::m_fMuteVoxLevel, -45, -15).Hint("(-45 to -15 dB)"),
            Real(761, "Patch VOX Level", &CQtiLineInfo::m_fPatchVoxLevel, -45, -15).Hint("(-45 to -15 dB)"),
            // The card takes up to 10 dBm, whatever the label says.
            Real(759, "Receive Audio Level", &CQtiLineInfo::m_fReceiveAudioLevel, -35, 10)
                .Hint("(-35 to -10 dBm)"),
            Real(760, "Transmit Audio Level", &CQtiLineInfo::m_fTransmitAudioLevel, -35, 0)
                .Hint("(-35 to 0 dBm)"),
            Real(800, "TDD Auto Mute Level", &CQtiLineInfo::m_fTddAutoMuteLevel, -45, -15)
                .Hint("(-45 to -15 dB)"),
        },
    };
    return table;
}

// Shorter than the QPL table: a QTI line has no rows here for a dialing prefix, start method or
// incoming ring down. The rows that both have use the same ids and limits, so a change to one
// table probably concerns the other.
const CPageTable& QtiDialingTable() {
    static const CPageTable table{
        309,
        "Dialing Properties",
        {
            CardName("QTI Line"),
            Real(758, "Dialing Audio Level", &CQtiLineInfo::m_fDialingAudioLevel, -35, 0)
                .Hint("(-35 to 0 dBm)"),
            Int(756, "Digit Duration", &CQtiLineInfo::m_nDigitDuration, 50, 1000).Hint("(50-1000 msec.)"),
            Int(757, "Inter Digit Gap", &CQtiLineInfo::m_nInterDigitGap, 0, 1000).Hint("(0-1000 msec.)"),
            Int(793, "Flash Interval", &CQtiLineInfo::m_nFlashInterval, 50, 2000).Hint("(50 - 2000 msec.)"),
            Int(794, "Delay After Flash", &CQtiLineInfo::m_nDelayAfterFlash, 0, 5000)
                .Hint("(0 - 5000 msec.)"),
        },
    };
    return table;
}

// The two choices carry kRowNoneKeeps as they do for QPL, while the TR-TEL sheet's matching rows
// go without it. Row 809 is text, and an empty entry stands for all groups.
const CPageTable& QtiMiscTable() {
    static const CPageTable table{
        311,
        "Miscellaneous",
        {
            CardName("QTI Line"),
            Flag(808, "Long Line (> 6000 ft.)", &CQtiLineInfo::m_nLongLine),
            Choice(407, "Default Speaker ", kDefaultSpeakerChoices, &CQtiLineInfo::m_nDefaultSpeaker)
                .Flags(kRowNoneKeeps),
            Text(809, "Phone Line Group", &CQtiLineInfo::m_strPhoneLineGroup)
                .Hint("Blank = any or all groups"),
            Choice(835, "Ring Sound", kLineRingSoundChoices, &CQtiLineInfo::m_nRingSound)
                .Flags(kRowNoneKeeps),
            Flag(846, "Enable Barge In", &CQtiLineInfo::m_nEnableBargeIn),
            Flag(847, "Enable Recording", &CQtiLineInfo::m_nEnableRecording),
        },
    };
    return table;
}

}  // namespace

CQtiSetupSheet::CQtiSetupSheet(QWidget* parent, CQelMap& editorMap, const CCardSheetRequest& request)
    : CCardSetupSheet(QStringLiteral("QTI Setup"), parent, editorMap, request) {
    // The lambda makes a new default card on every call, so the factory page never hands out one
    // that was edited before.
    m_pages.push_back(std::make_unique<CFactoryCardPage>(
        QtiTable(), "Use default data for all phone lines for this QTI card?",
        [] { return std::make_unique<CQtiInfo>(); }));
    // The false given to the common and line pages keeps an ordinary save from passing the
    // settings on to the partner card; the QPL sheet passes true. CQtiAliPage has no such argument
    // because it gives false to its base itself, and it would need the same change if this rule
    // did.
    m_pages.push_back(std::make_unique<CLineCommonPage>(QtiCommonTable(), false));
    m_pages.push_back(std::make_unique<CLineCardPage>(QtiLevelsTable(), false));
    m_pages.push_back(std::make_unique<CLineCardPage>(QtiDialingTable(), false));
    m_pages.push_back(std::make_unique<CQtiAliPage>());
    m_pages.push_back(std::make_unique<CLineCardPage>(QtiMiscTable(), false));
    // The base sheet gets borrowed pointers, so m_pages must keep the pages alive as long as the
    // sheet uses them.
    for (const auto& page : m_pages) {
        AddPage(page.get());
    }
    SetTemplateCard(std::make_unique<CQtiInfo>());
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), request.setupHints,
                             SetupHintsPath());
    // Added outside the loop because the help page is a member of its own, and last so that it
    // follows the card pages.
    AddPage(&m_helpPage);
}

CQtiSetupSheet::~CQtiSetupSheet() = default;

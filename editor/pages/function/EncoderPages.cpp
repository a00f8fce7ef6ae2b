/*
 * Describes the pages of the encoder functions: the format chooser, one page per signalling
 * format, the single button page and the steering page. Settings that a row can exchange alone are
 * bound to a field of CEncoderFormatBase or of the format's own class; the Custom rows have no
 * field and depend on the page class made for the entry. The pages of the individual formats, 8110
 * to 8118 and 8167, are not listed under any function type in the table of FunctionPageTable.cpp,
 * so they are reached by looking up their dialog id. The entries are built on the first call of
 * EncoderPages and shared from then on.
 */
#include "editor/pages/function/CEncoderFormatBasePage.h"
#include "editor/pages/function/CEncoderSingleButtonPage.h"
#include "editor/pages/function/CFormatCustomPage.h"
#include "editor/pages/function/CFormatOwnerPage.h"
#include "editor/pages/function/CSteeringPage.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/EncoderChoices.h"
#include "model/functions/EncoderFormatFactory.h"
#include "model/functions/EncoderFormats.h"

using namespace page_rows;

namespace {

// The inter-digit timeouts of the "DTMF Live" format, 1 to 10 seconds.
constexpr CCodeName kInterDigitTimeouts[] = {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"},
                                             {6, "6"}, {7, "7"}, {8, "8"}, {9, "9"}, {10, "10"}};

// Has the signature of FMakeFunctionPage but adds an argument, which is why the Format entry
// cannot use the generic Make: CFormatOwnerPage also needs the list of format codes it is to work
// with.
std::unique_ptr<CFunctionPage> MakeFormatPage(const CPageTable& pageTable, uint16_t type, CKelvoKey* key,
                                              const CPageServices& services) {
    return std::make_unique<CFormatOwnerPage>(pageTable, type, key, services, EncoderFormatKeyFormatCodes());
}

// The talk delay and level every format page with them shows, exchanged
// before the format's own settings.
CPageRow TalkDelay() {
    // The field belongs to the common base class, so the same row works for each format object
    // derived from it. Each call builds a new row, and the pages that use it hold their own
    // copies.
    return IndexCombo(8007, "Talk Delay", EncoderTalkDelayTexts(), &CEncoderFormatBase::m_wTalkDelay)
        .Hint("(seconds)");
}
// Kept apart from TalkDelay because the "DTMF Live" page shows a level but no talk delay.
CPageRow Level() {
    // The limits and the hint state the same range twice, so they have to be changed together. The
    // "Custom" page does not use this row: there id 8012 is a text box without a field, and its
    // range appears only in a hint.
    return RealEdit(8012, "Level", &CEncoderFormatBase::m_fLevel, -35, 0).Hint("(-35 to 0 dBm)");
}

}  // namespace

// The order of the entries has no effect on the tabs, since FindFunctionPage searches by dialog id
// and the tab order comes from the function type table. A new page therefore needs a dialog id
// that no other family uses, or the first match would hide it.
const std::vector<CFunctionPageEntry>& EncoderPages() {
    using B = CEncoderFormatBase;
    using S = CEncoderSingleButton;
    // Control ids have a meaning only within one page. Id 8020 is bound to m_wCodePlan on several
    // format pages under captions such as "Code Plan", "Tone Series" and "Frequency Table", while
    // 8018 is a timing on the "1+1" page and the burst type on the "Steering" page. Code that
    // looks up a control by id must therefore know which page it is on. The choice texts are
    // fetched while this table is being built, once per run.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CEncoderFormatPage",
         {8172, "Format", {Custom(8016, ERowKind::codedCombo, "Format")}},
         MakeFormatPage},
        {"CFormat1Plus1Page",
         {8110,
          "1+1",
          {TalkDelay(), Level(), IndexCombo(8020, "Code Plan", Encoder1Plus1CodePlanTexts(), &B::m_wCodePlan),
           IndexCombo(8019, "Group/Diagonal", Encoder1Plus1GroupDiagonalTexts(),
                      &CEncoderFormat1Plus1::m_wGroupDiagonal),
           IndexCombo(8018, "Timing (1/Gap/2/G) ", Encoder1Plus1TimingTexts(),
                      &CEncoderFormat1Plus1::m_wTiming)
               .Hint("(seconds)")}},
         Make<CEncoderFormatBasePage>},
        {"CFormat2Plus2Page",
         {8111,
          "2+2",
          {TalkDelay(), Level(),
           IndexCombo(8020, "Code Series", Encoder2Plus2CodeSeriesTexts(), &B::m_wCodePlan),
           IndexCombo(8018, "Timing(F1F2/F3F4/G) ", Encoder2Plus2TimingTexts(),
                      &CEncoderFormat2Plus2::m_wTiming),
           Check(8021, "De-emphasize ", &CEncoderFormat2Plus2::m_bDeEmphasize)}},
         Make<CEncoderFormatBasePage>},
        {"CFormat56Page",
         {8112,
          "5/6",
          {TalkDelay(), Level(), IndexCombo(8020, "Tone Series", Encoder56ToneSeriesTexts(), &B::m_wCodePlan),
           IndexCombo(8025, "Preamble Digit", Encoder56PreambleDigitTexts(),
                      &CEncoderFormat56::m_wPreambleDigit),
           Check(8023, "Dual Function", &CEncoderFormat56::m_bDualFunction),
           IntEdit(8013, "Cycles", &CEncoderFormat56::m_wCycles, 1, 99).Hint("(1 to 99)")}},
         Make<CEncoderFormatBasePage>},
        {"CFormatDTMFLivePage",
         {8114,
          "DTMF Live",
          {Level(),
           IntEdit(8014, "Minimum Duration ", &CEncoderFormatDTMFLive::m_wMinDuration, 0, 1000)
               .Hint("(0 to 1000 milliseconds)"),
           IntEdit(8052, "Maximum Duration", &CEncoderFormatDTMFLive::m_wMaxDuration, 1, 60)
               .Hint("(1 to 60 seconds)"),
           CodedCombo(1084, "Inter-Digit Timeout ", kInterDigitTimeouts,
                      &CEncoderFormatDTMFLive::m_wInterDigitTimeout)
               .Hint("(seconds)")}},
         Make<CEncoderFormatBasePage>},
        {"CFormatDTMFStorePage",
         {8115,
          "DTMF Store",
          {TalkDelay(), Level(),
           IndexCombo(8020, "Frequency Table ", EncoderDtmfFrequencyTableTexts(), &B::m_wCodePlan),
           IntEdit(8014, "Duration ", &CEncoderFormatDTMFStore::m_wDuration, 0, 1000)
               .Hint("(0 to 1000 milliseconds)"),
           IntEdit(8005, "Gap", &CEncoderFormatDTMFStore::m_wGap, 0, 1000).Hint("(0 to 1000 milliseconds)")}},
         Make<CEncoderFormatBasePage>},
        {"CFormatRotaryPage",
         {8118,
          "Rotary",
          {TalkDelay(), Level(),
           IndexCombo(8020, "Tone Frequency", EncoderRotaryToneFrequencyTexts(), &B::m_wCodePlan)
               .Hint("(Hz)")}},
         Make<CEncoderFormatBasePage>},
        {"CFormatCustomPage",
         {8167,
          "Custom",
          {Custom(8057, ERowKind::textEdit, "Total Tone Steps"), List(CFormatCustomPage::kListId, ""),
           Label(-2, "First Tone"), Label(-3, "Second Tone").Flags(kRowSameLine),
           Custom(8055, ERowKind::textEdit, "Frequency"),
           Custom(8056, ERowKind::textEdit, "").Hint("(0 to 3200 Hz)").Flags(kRowSameLine),
           Custom(8012, ERowKind::textEdit, "Level"),
           Custom(8014, ERowKind::textEdit, "").Hint("(-35 to 0 dBm)").Flags(kRowSameLine),
           Custom(8013, ERowKind::textEdit, "Duration").Hint("(0 to 60000 milliseconds)"),
           Label(-4, "Total Duration:"), Label(1116, "0").Flags(kRowSameLine)}},
         Make<CFormatCustomPage>},
        {"CEncoderSingleButtonPage",
         {8164,
          "Page",
          {Label(1098, kEncoderCallNumberLabel), TextEdit(1096, "", &S::m_strCallNumber, 0),
           Label(1178, kEncoderGroupNameLabel), TextEdit(8015, "", &S::m_strGroupName, 0),
           Label(1179, "Format"), Custom(8016, ERowKind::codedCombo, ""),
           Check(8060, kEncoderAutoSendLabel, &S::m_bAutoSend),
           Check(8061, kEncoderProgrammableLabel, &S::m_bProgrammable)}},
         Make<CEncoderSingleButtonPage>},
        {"CSteeringPage",
         {8140,
          "Steering",
          {Label(-1, "Steering Types"),
           Custom(8053, ERowKind::check, "Burst Tone "),
           Custom(8054, ERowKind::check, "TRC"),
           Custom(8055, ERowKind::check, "Frequency"),
           Custom(8057, ERowKind::check, "Site "),
           Label(-2, "Steering Information"),
           Label(1137, "Burst Type"),
           Custom(8018, ERowKind::codedCombo, "").Flags(kRowSameLine),
           Label(1138, "Burst Frequency"),
           Custom(8016, ERowKind::textEdit, "").Flags(kRowSameLine),
           Label(1139, "(0 to 3000 Hz)").Flags(kRowSameLine),
           Label(1140, "Channel"),
           Target("").Flags(kRowSameLine),
           Label(1141, "Frequency"),
           Custom(1099, ERowKind::indexCombo, "").Flags(kRowSameLine),
           Label(1142, "Site I/O Port"),
           Custom(8058, ERowKind::indexCombo, "").Flags(kRowSameLine),
           Label(1143, kEncoderSiteChannelLabel),
           Custom(611, ERowKind::targetCombo, "").Flags(kRowSameLine | kRowSorted),
           Custom(8059, ERowKind::check, kEncoderRestoreSiteLabel)}},
         Make<CSteeringPage>},
    };
    // Returning a reference to the static table keeps pointers to its entries valid after the
    // call; a returned copy would leave FindFunctionPage with a dangling pointer.
    return pages;
}

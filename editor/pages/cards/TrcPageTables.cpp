/*
 * Describes the pages of the TRC sheet as data: a row carries a control id, a label and, where it
 * is bound here, a CTrcInfo member with its range or choices. Each table is a function static,
 * built on the first call and returned by reference, so callers share one copy. Two tables take
 * rows from CCardSetupPage, and the Keying table takes most of its ids from CTrcKeyingPage.
 */
#include "editor/pages/cards/TrcPageTables.h"

#include <array>
#include <string>
#include <vector>

#include "editor/pages/cards/CCardSetupPage.h"
#include "editor/pages/cards/CTrcKeyingPage.h"
#include "editor/pages/cards/CardRows.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CardChoices.h"

using namespace page_rows;
using namespace card_rows;

namespace trc_pages {

namespace {

// "Monitor " and "Repeater Disable": "None", "Tone", then the DC currents.
std::span<const char* const> KeyingChoices() {
    // The choice list holds bare character pointers, so the strings are kept here for the life of
    // the program. The vector must be complete before a pointer is taken, since growing it could
    // move the strings.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        for (int i = 0; i < kKeyingChoices; ++i) {
            all.push_back(KeyingChoiceText(i));
        }
        return all;
    }();
    // Runs after texts is filled, because statics of one function are initialised in the order
    // they are written. Position i here is the text of KeyingChoiceText(i).
    static const std::vector<const char*> choices = [] {
        std::vector<const char*> all;
        for (const std::string& text : texts) {
            all.push_back(text.c_str());
        }
        return all;
    }();
    return choices;
}

// The empty text counts as an entry, so the length is four and the positions run from 0 for
// MDC-1200 to 3 for the empty one. Reordering the list would change which text belongs to a
// position.
constexpr auto kDecoderTypes = std::to_array<const char*>({"MDC-1200", "GE-Star", "Transcrypt", ""});

// Functions and Keying both show this row; making it in one place keeps the id, the member and the
// range 1 to 16 the same on both pages.
CPageRow MaxFrequencies() {
    return Int(270, "Max. Frequencies", &CTrcInfo::m_nMaxFrequencies, 1, 16);
}

}  // namespace

const CPageTable& TrcTable() {
    // The page consists of the shared card rows alone, asked for with a null text and true, where
    // MiscTable asks with "Redundant TRC" and false.
    static const CPageTable table{187, "TRC", CCardSetupPage::SharedRows(nullptr, true)};
    return table;
}

const CPageTable& FunctionsTable() {
    // "Monitor " and "Repeater Disable" take the same list from KeyingChoices, so a position means
    // the same keying in both. That list is static and finished before this table is, so pointers
    // into it stay good for as long as the table lives.
    static const CPageTable table{
        185,
        "Functions",
        {
            card_rows::CardName(),
            MaxFrequencies(),
            Choice(372, "Control Lines", kControlLinesChoices, &CTrcInfo::m_nControlLines),
            Flag(271, "Radio Patch", &CTrcInfo::m_nRadioPatch),
            Flag(272, "Phone Patch", &CTrcInfo::m_nPhonePatch),
            Choice(296, "Monitor ", KeyingChoices(), &CTrcInfo::m_nMonitorKeying),
            Choice(297, "Repeater Disable", KeyingChoices(), &CTrcInfo::m_nRepeaterDisableKeying),
            Flag(274, "Self Repeat", &CTrcInfo::m_nSelfRepeat),
            Flag(276, "R2 Mute", &CTrcInfo::m_nR2Mute),
            Flag(300, "Duplex", &CTrcInfo::m_nDuplex),
            Flag(281, "Tone LOTL", &CTrcInfo::m_nToneLotl),
            Flag(284, "DC LOTL", &CTrcInfo::m_nDcLotl),
            Flag(774, "Rx 2175 Hz. Notch", &CTrcInfo::m_nRx2175Notch),
            Flag(775, "Rx 1950 Hz. Notch", &CTrcInfo::m_nRx1950Notch),
            Flag(795, "Enable COR", &CTrcInfo::m_nEnableCor),
            Choice(796, "COR Relay", kCorRelayChoices, &CTrcInfo::m_nCorRelay),
        },
    };
    return table;
}

const CPageTable& LevelsTable() {
    // A hint is plain text written beside the numeric limits and is not derived from them, so both
    // must change together: Receive has -35 and 10 as limits and "(-35 to 10 dBm)" as its hint.
    // Rows such as High Guard carry limits without a hint.
    static const CPageTable table{
        186,
        "Levels",
        {
            card_rows::CardName(),
            Real(287, "Position Mute", &CTrcInfo::m_fPositionMuteLevel, -60, 0).Hint("(-60 to 0 dB)"),
            Real(288, "Receive ", &CTrcInfo::m_fReceiveLevel, -35, 10).Hint("(-35 to 10 dBm)"),
            Real(8045, "Transmit ", &CTrcInfo::m_fTransmitLevel, -35, 11).Hint("(-35 to 11 dBm)"),
            Real(290, "High Guard ", &CTrcInfo::m_fHighGuardLevel, -35, 11),
            Real(291, "Function  Tone", &CTrcInfo::m_fFunctionToneLevel, -35, 11),
            Real(292, "Mute Vox  ", &CTrcInfo::m_fMuteVoxLevel, -60, -15).Hint("(-60 to -15 dB)"),
            Real(285, "Call Light Vox ", &CTrcInfo::m_fCallLightVoxLevel, -45, -15).Hint("(-45 to -15 dB)"),
            Real(293, "Patch Vox ", &CTrcInfo::m_fPatchVoxLevel, -45, -15),
            Real(294, "Logging/PA", &CTrcInfo::m_fLoggingPaLevel, -35, 11),
        },
    };
    return table;
}

const CPageTable& MiscTable() {
    // Built in a lambda so that the shared rows can be appended before the table becomes const.
    static const CPageTable table = [] {
        CPageTable t{
            189,
            "Miscellaneous",
            {
                card_rows::CardName(),
                Int(298, "Call Light Delay", &CTrcInfo::m_nCallLightDelay, 1, 20).Hint("(1 TO 20 seconds)"),
                Flag(752, "Disable", &CTrcInfo::m_nCallLightDisable).Flags(kRowSameLine),
                Int(381, "Pre-Tone Delay", &CTrcInfo::m_nPreToneDelay, 0, 1275)
                    .Hint("(0 to 1275 milliseconds)"),
                Int(382, "Inter-Page Delay", &CTrcInfo::m_nInterPageDelay, 0, 1275),
                Choice(380, "Logging Output", kLoggingOutputChoices, &CTrcInfo::m_nLoggingOutput),
                page_rows::Group("Statistics Group"),
                Choice(703, "", kStatisticsGroupChoices, &CTrcInfo::m_nStatisticsGroup),
                page_rows::EndGroup(),
            },
        };
        std::vector<CPageRow> shared = CCardSetupPage::SharedRows("Redundant TRC", false);
        // Drops the first two shared rows and puts the rest after the Statistics Group. With six
        // shared rows, for example, the last four would be added. The 2 is tied to the order in
        // SharedRows, so a change at the head of that list must be matched here, and the list must
        // hold at least two rows.
        t.rows.insert(t.rows.end(), shared.begin() + 2, shared.end());
        return t;
    }();
    return table;
}

const CPageTable& AdvancedTable() {
    // Limits apply to one row at a time: the three volume rows each allow 0 to 100, and the table
    // itself expresses no order among minimum, default and maximum.
    static const CPageTable table{
        193,
        "Advanced",
        {
            card_rows::CardName(),
            Real(398, "Burst Tone Level", &CTrcInfo::m_fBurstToneLevel, -35, 6).Hint("(-35 to 6 dBm)"),
            Int(399, "Burst Tone Duration", &CTrcInfo::m_nBurstToneDuration, 0, 1275),
            Flag(401, "Burst De-Emphasize", &CTrcInfo::m_nBurstDeEmphasize),
            Int(402, "DTMF Burst Duration", &CTrcInfo::m_nDtmfBurstDuration, 0, 255),
            Int(403, "DTMF Gap Duration", &CTrcInfo::m_nDtmfGapDuration, 0, 255),
            Int(404, "High Guard Duration", &CTrcInfo::m_nHighGuardDuration, 0, 512),
            Int(405, "High/Low Guard Freq ", &CTrcInfo::m_nGuardFrequency, 0, 3000),
            Int(406, "Function Tone Duration", &CTrcInfo::m_nFunctionToneDuration, 0, 255),
            Flag(413, "Phone Output", &CTrcInfo::m_nPhoneOutput),
            Flag(414, "Morse Code ID", &CTrcInfo::m_nMorseCodeId),
            Flag(415, "600 ohm Termination", &CTrcInfo::m_n600OhmTermination),
            Choice(407, "Default Speaker ", kDefaultSpeakerChoices, &CTrcInfo::m_nDefaultSpeaker),
            Flag(409, "Busy Control", &CTrcInfo::m_nBusyControl),
            Flag(410, "Busy Active High", &CTrcInfo::m_nBusyActiveHigh),
            Flag(411, "Mute Control", &CTrcInfo::m_nMuteControl),
            Flag(412, "Mute Active High", &CTrcInfo::m_nMuteActiveHigh),
            Int(417, "Volume Min ", &CTrcInfo::m_nVolumeMin, 0, 100),
            Int(418, "Volume Max ", &CTrcInfo::m_nVolumeMax, 0, 100),
            Int(419, "Volume Default ", &CTrcInfo::m_nVolumeDefault, 0, 100),
            Flag(659, "Local Frequency Change", &CTrcInfo::m_nLocalFreqChange),
        },
    };
    return table;
}

const CPageTable& KeyingTable() {
    using K = CTrcKeyingPage;
    // Apart from the card name and the frequency count, these rows name no CTrcInfo member; they
    // give only an id, a kind and a label. The ids are constants of CTrcKeyingPage, so table and
    // page class cannot drift apart. The four busy and mute checks stand together, the last three
    // flagged kRowSameLine, so moving one of them or putting a row between them affects the
    // layout.
    static const CPageTable table{
        218,
        "Keying",
        {
            card_rows::CardName(),
            MaxFrequencies(),
            Custom(K::kFrequencyListId, ERowKind::custom, ""),
            Custom(K::kFrequencyNumberId, ERowKind::custom, "Freq."),
            Custom(K::kToneId, ERowKind::textCombo, "Freq. (Hz)").Flags(kRowEditable),
            Custom(K::kDcCurrentId, ERowKind::textCombo, "DC Current").Flags(kRowEditable),
            Custom(K::kMuxId, ERowKind::check, "Mux"),
            Custom(K::kNameId, ERowKind::textEdit, "Name"),
            Custom(K::kFccCodeId, ERowKind::textEdit, "FCC Code"),
            Custom(K::kChannelListId, ERowKind::custom, ""),
            Custom(K::kLocalBusyId, ERowKind::check, "Local Busy "),
            Custom(K::kLocalMuteId, ERowKind::check, "Local Mute ").Flags(kRowSameLine),
            Custom(K::kCrossBusyId, ERowKind::check, "Cross Busy").Flags(kRowSameLine),
            Custom(K::kCrossMuteId, ERowKind::check, "Cross Mute").Flags(kRowSameLine),
        },
    };
    return table;
}

const CPageTable& AniTable() {
    // Decoder Type brings its choices with it, while Model is an index combo bound to its member
    // with no list given here. The Model entries therefore have to be supplied outside this table.
    static const CPageTable table{
        256,
        "ANI",
        {
            card_rows::CardName(),
            Flag(676, "ANI Enabled", &CTrcInfo::m_nAniEnabled),
            Choice(673, "Decoder Type", kDecoderTypes, &CTrcInfo::m_nAniDecoderType),
            card_rows::Row(ERowKind::indexCombo, 678, "Model", &CTrcInfo::m_nAniModel),
            card_rows::Row(ERowKind::textEdit, 679, "Receiver I/D", &CTrcInfo::m_strAniReceiverId),
            Flag(799, "GE-Star ANI Always Emergency", &CTrcInfo::m_nGeStarAlwaysEmergency),
        },
    };
    return table;
}

}  // namespace trc_pages

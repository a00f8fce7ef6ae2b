/*
 * Builds the text of the settings reports for operator position, transmit receive and TRI cards.
 * BuildPicLines, BuildTrcLines and BuildTriLines each look up one place on the map and, when it
 * holds a card of their kind, append a banner and then sections of labelled values. They return 0
 * for a free place and 1 for an occupied one, not a number of lines. Shared helpers cut and pad to
 * fixed columns, and small tables turn codes into words. One entry of the result may hold several
 * printed lines, as rules and empty lines are joined in with line ends.
 */
#include "editor/shell/reports/CardSettingsReports.h"

#include "model/CodeNameTable.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

// Rows of one or two settings: label 1 cut and padded to the first stop,
// value 1; then the whole cut and padded to 35, label 2; then to 55,
// value 2.
std::string Row(std::string_view label, std::string_view value, size_t first = 21) {
    // The label is cut at the stop, the value is not. A label that fills the stop touches its
    // value, so longer labels need a wider stop.
    return CutPad(label, first) + std::string(value);
}

// The left pair as a whole has 35 characters: with the stop at 21 the first value gets 14 of them,
// with 25 only 10, and the rest is cut. The second label has 20 characters up to column 55. The
// second value is not cut, so a text of unknown length, such as a backup card's name, belongs
// there.
std::string Row(std::string_view label1, std::string_view value1, std::string_view label2,
                std::string_view value2, size_t first = 21) {
    return CutPad(CutPad(Row(label1, value1, first), 35) + std::string(label2), 55) + std::string(value2);
}

// Builds a line of columns: each step cuts and pads the text so far to a
// column and appends a text.
class CColumns {
public:
    explicit CColumns(std::string text) : m_text(std::move(text)) {}
    // Columns must be given in rising order, since a step to a column left of text already placed
    // cuts that text off. A text that reaches past the next column is cut by the next step; only
    // the last one keeps its full length. A line end counts as a character, so it may stand only
    // in the last text.
    CColumns& At(size_t column, std::string_view text) {
        m_text = CutPad(m_text, column) + std::string(text);
        return *this;
    }
    // Refers to the builder's own string. The callers hand it to push_back within the same
    // expression, which copies it before the temporary builder is destroyed; a reference kept
    // longer would dangle.
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

std::string OnOff(int flag) {
    return flag != 0 ? "On" : "Off";
}

// The card's name and place, both lines ruled with 86 asterisks.
std::string CardBanner(std::string_view label, const std::string& name, int cage, int slot) {
    // Label and name share 31 characters: " PIC:  " takes 7 and leaves 24 for the name, " TRI
    // RECEIVER:  " takes 16 and leaves 15. Only the lower rule is added here; the callers append
    // the upper one first.
    return CutPad(std::string(label) + name, 31) + Printf("Card Cage %3d  Slot %3d", cage + 1, slot + 1) +
           "\n" + Repeat('*', 86);
}

// From -99.9 to 999.9 the number takes five places, so a level in dBm is 9 characters long and
// fits the left value of a two-pair row.
std::string Level(float value, const char* unit) {
    return Printf("%5.1f %s", static_cast<double>(value), unit);
}

// ---- Operator position ----

constexpr CCodeName kSpeakerNames[] = {
    {0, "Select Speaker"},    {1, "Unselect Speaker"},  {2, "Radio Headset"},     {3, "Phone Headset"},
    {4, "Monitor1 Speaker "}, {5, "Monitor2 Speaker"},  {6, "Monitor3 Speaker"},  {7, "Monitor4 Speaker"},
    {8, "Monitor5 Speaker"},  {9, "Monitor6 Speaker"},  {10, "Monitor7 Speaker"}, {11, "Monitor8 Speaker"},
    {12, "Monitor9 Speaker"}, {13, "Monitor10 Speaker"}};
// The pots follow two fixed methods, so POT n has code n + 1: 2 is POT1 and 13 is POT12. The
// leading blank lines the names up with the heading " METHOD".
constexpr CCodeName kVolumeMethods[] = {{0, " Screen"}, {1, " None "}, {2, " POT1"},  {3, " POT2"},
                                        {4, " POT3"},   {5, " POT4"},  {6, " POT5"},  {7, " POT6"},
                                        {8, " POT7"},   {9, " POT8"},  {10, " POT9"}, {11, " POT10"},
                                        {12, " POT11"}, {13, " POT12"}};
constexpr CCodeName kClockDisplays[] = {{0, "24 hour"}, {1, "12 hour "}, {2, "Off "}};
constexpr CCodeName kFootSwitch[] = {{0, "PTT"}, {1, "Monitor"}, {2, "ANI Voted Select"}};
constexpr CCodeName kRightMouse[] = {{0, "None"}, {1, "PTT"}, {2, "Select"}};
constexpr CCodeName kDimmerLevels[] = {{0, "Lighest"}, {1, "Default"}, {2, "Darker"}, {3, "Darkest"}};
// One for each entry of kSpeakerNames, codes 0 to 13. AddPicLines uses its loop index both to
// fetch the option and as the code of the name, so the table and this count must grow together.
constexpr int kReportedSpeakers = 14;

// Puts the value at column 47, where the rows that AddPicLines prints with %-47s have theirs too.
std::string Setting47(std::string_view label, std::string_view value) {
    return Row(label, value, 47);
}

void AddPicLines(const CPodInfo& pod, ReportLines& lines) {
    lines.push_back("\n LEVELS:\n" + Repeat('-', 45));
    // The unit brings its own two blanks and %-7.2f pads the number to seven places, so the units
    // stand in one column: 3.5 becomes "3.50", three blanks of padding, then the unit text.
    const struct {
        const char* label;
        float value;
        const char* unit;
    } levels[] = {
        {"Headset Mic Sensitivity      ", pod.m_fHeadsetMicSensitivity, "  dBm"},
        {"Dynamic Mic Sensitivity    ", pod.m_fDynamicMicSensitivity, "  dBm"},
        {"Ext. Encoder Sensitivity    ", pod.m_fExtEncoderSensitivity, "  dBm"},
        {"Telephone Talk-In    ", pod.m_fTalkInSensitivity, "  dBm"},
        {"Telephone Talk-Out    ", pod.m_fTalkOutLevel, "  dBm"},
    };
    for (const auto& [label, value, unit] : levels) {
        lines.push_back(Row(label, Printf("%-7.2f", static_cast<double>(value)) + unit, 31));
    }
    lines.push_back(Row("Transmit Monitor", OnOff(pod.m_nTransmitMonitor), 31));
    lines.push_back(Row("Phone Patch VOX",
                        Printf("%-7.2f", static_cast<double>(pod.m_fPhonePatchVoxLevel)) + "  dB", 31));
    lines.push_back(Row("Select/TX Record    ",
                        Printf("%-7.2f", static_cast<double>(pod.m_fSelectTxRecordLevel)) + "  dBm", 31));
    lines.push_back(Row("Unselect Record    ",
                        Printf("%-7.2f", static_cast<double>(pod.m_fUnselectRecordLevel)) + "  dBm", 31));

    lines.push_back("\n SPEAKER:\n" + Repeat('-', 68));
    // The widths 21, 7, 7, 11, 11 and 11 are repeated in the rows below and must stay equal to
    // them.
    lines.push_back(
        Printf("%-21s%-7s%-7s%-11s%-11s%-11s", " ", "MIN", "MAX", "DEFAULT", " METHOD", "XMIT MUTE"));
    for (int speaker = 0; speaker < kReportedSpeakers; ++speaker) {
        const CSpkrOptionData* option = pod.GetSpkrOption(speaker);
        // A speaker without option data or without a volume control gets no row, so the table can
        // have fewer than 14 rows or none under its heading.
        if (option == nullptr || option->m_nControl == CSpkrOptionData::kControlNone) {
            continue;
        }
        const std::string name = FindNameByCode(speaker, kSpeakerNames);
        const std::string method = FindNameByCode(option->m_nControl, kVolumeMethods);
        lines.push_back(Printf("%-21s%-7d%-7d%-11d%-11s%-11s", name.c_str(), option->m_nMinVolume,
                               option->m_nMaxVolume, option->m_nDefaultVolume, method.c_str(),
                               OnOff(option->m_nXmitMute).c_str()));
    }
    lines.push_back(Printf("\n  OverRide Default Speaker:    %s",
                           YesNoText(pod.m_nOverrideChannelDefaultSpeaker).c_str()));

    lines.push_back("\n MISCELLANEOUS:\n" + Repeat('-', 62));
    lines.push_back(Setting47("Clock Display    ", FindNameByCode(pod.m_nClockDisplay, kClockDisplays)));
    lines.push_back(Setting47("Left Foot Switch", FindNameByCode(pod.m_nLeftFootswitch, kFootSwitch)));
    lines.push_back(Setting47("Right Mouse", FindNameByCode(pod.m_nRightMouse, kRightMouse)));
    lines.push_back(
        Setting47("Screen Group", pod.m_strScreenGroup.empty() ? "(Default)" : pod.m_strScreenGroup));
    lines.push_back(Setting47("Leased T1", YesNoText(pod.m_nLeasedT1)));
    lines.push_back(Setting47("Select Internal Recorder Enabled", YesNoFlag(pod.m_nSelectRecorderEnabled)));
    lines.push_back(Printf("%-47s%-9.2f%-5s", "Select Internal Recorder VOX Level",
                           static_cast<double>(pod.m_fSelectRecorderVoxLevel), "dB"));
    lines.push_back(Printf("%-47s%-9.1fSec.", "Select Internal Recorder Stop Delay",
                           static_cast<double>(pod.m_fSelectRecorderStopDelay)));
    lines.push_back(Setting47("Telephone Internal Recorder Enabled", YesNoFlag(pod.m_nTelRecorderEnabled)));
    lines.push_back(Printf("%-47s%-9.1fSec.", "Telephone Internal Recorder Stop Delay",
                           static_cast<double>(pod.m_fTelRecorderStopDelay)));
    lines.push_back(Setting47("Enable Select Tx Side Tone", YesNoFlag(pod.m_nSelectTxSideTone)));

    lines.push_back("\n QEL CAD:\n" + Repeat('-', 62));
    lines.push_back(Setting47("QEL CAD Position Name", pod.m_strQelCadPositionName));

    lines.push_back("\n SCREEN DIMMER:\n" + Repeat('-', 62));
    lines.push_back(Setting47("Enable Screen Dimmer", YesNoFlag(pod.m_nEnableScreenDimmer)));
    lines.push_back(Printf("%-47s%d min.", "Delay", pod.m_nDimmerDelay));
    lines.push_back(Printf("%-47s", "Level") + FindNameByCode(pod.m_nDimmerLevel, kDimmerLevels));

    lines.push_back("\n RELAYS:\n" + Repeat('-', 62));
    lines.push_back(Printf("%-24s%-10s%s", " ", "Enabled", "Relay"));
    // The relay itself is printed in either case, so a row that says it is not enabled still shows
    // the port that is set.
    const struct {
        const char* label;
        int enabled;
        int port;
    } relays[] = {{"PTT Relay", pod.m_nPttRelayEnable, pod.m_nPttRelay},
                  {"Phone Relay", pod.m_nPhoneRelayEnable, pod.m_nPhoneRelay},
                  {"Error Relay", pod.m_nErrorRelayEnable, pod.m_nErrorRelay}};
    for (const auto& [label, enabled, port] : relays) {
        // The strings behind c_str() live until the whole expression ends, so Printf can read them
        // here. Keeping the pointers in variables first would leave them dangling.
        lines.push_back(
            Printf("%-24s%-10s%-s", label, YesNoFlag(enabled).c_str(), RelayPortText(port).c_str()));
    }

    lines.push_back("\n NETWORK:\n" + Repeat('-', 62));
    lines.push_back(Setting47("Enable Network Operations", YesNoFlag(pod.m_nEnableNetwork)));
    lines.push_back(Setting47("Enable E911 Call Logging", YesNoFlag(pod.m_nE911LineLogging)));
    lines.push_back(Setting47("Enable Admin. Line Logging", YesNoFlag(pod.m_nAdminLineLogging)));
    lines.push_back(Setting47("Enable Operator Login", YesNoFlag(pod.m_nEnableOperatorLogin)));

    lines.push_back("\n PHONE:\n" + Repeat('-', 62));
    lines.push_back(Printf("%-47s%d", "Ring Volume Minimum", pod.m_nRingVolumeMin));
    lines.push_back(Printf("%-47s%d", "Ring Volume Maximum", pod.m_nRingVolumeMax));
    lines.push_back(Printf("%-47s%d", "Ring Volume Default", pod.m_nRingVolumeDefault));
    // The ring speaker counts auxiliary speakers from 0 here.
    const std::string ring = pod.m_nRingSoundSpeaker == 0 ? std::string("Unselect")
                                                          : Printf("Aux %d", pod.m_nRingSoundSpeaker + 1);
    // A stored 0 reads "Unselect", 1 gives "Aux 2" and 2 gives "Aux 3". The default speakers of
    // TRC and TRI are printed without the added 1.
    lines.push_back(Printf("%-47s%s", "Ring Speaker", ring.c_str()));
    lines.push_back(Printf("%-47s%s", "E911 ALI POS ID", pod.m_strE911AliPosId.c_str()));
}

// ---- Transmit receive card ----

constexpr CCodeName kControlLines[] = {{0, "2 Wire"}, {1, "4 Wire"}, {2, "6 Wire"}};
constexpr CCodeName kKeyingTones[] = {
    {0, "None"},    {1, "1950 F1"},  {2, "1850 F2"},  {3, "1350 F3"}, {4, "1250 F4"}, {5, "1150 F5"},
    {6, "1050 F6"}, {7, "950   F7"}, {8, "750   F8"}, {9, "850"},     {10, "1550"},   {11, "1450"},
    {12, "1650"},   {13, "1750"},    {14, "550"},     {15, "450"},    {16, "650"}};
constexpr CCodeName kCardTypes[] = {{0, "None"}, {1, "TRC"}, {2, "PIC"}, {3, "TRI"}, {4, "CIC"}, {5, "ADC"}};

// Monitor and repeater disable keying: none, tone, or a DC current.
std::string KeyingText(int value) {
    // The codes 0 and 1 are fixed choices, so the currents start at 2: code 2 is -20.0 mA, 42 is
    // 0.0 and 82 is 20.0. That is one code later than in DcCurrentText, so the two must not be
    // swapped.
    if (value == 0) {
        return "None";
    }
    if (value == 1) {
        return "Tone";
    }
    return Printf("%5.1f mA", (value - 2) * 0.5 - 20.0);
}

// DC current codes 1 to 81 run from -20.0 to 20.0 mA in half steps; 41 is 0.
std::string DcCurrentText(uint32_t code) {
    if (code == 0) {
        return "None";
    }
    // Zero current is printed without decimals or unit. Codes past the end of the range leave the
    // column empty.
    if (code == 41) {
        return "0";
    }
    if (code > 81) {
        return {};
    }
    // The cast has to come before the subtraction because the code is unsigned. Code 31 gives -10
    // * 0.5 = -5.0 mA, while an unsigned 31 - 41 would wrap to a huge number.
    return Printf("%.1f mA", (static_cast<int>(code) - 41) * 0.5);
}

// Numbers of up to five digits take 9 characters in all, which fits the 14 places of a left value.
std::string Ms(int value) {
    return Printf("%-5d  ms", value);
}

std::string Yse(int flag) {
    return flag != 0 ? "Yse" : "No";
}

// Appends the settings that hold for the whole card, section by section. A row carries one setting
// or two side by side, and the two need not depend on each other. What is kept per frequency comes
// from AddTrcKeying, which BuildTrcLines calls next.
void AddTrcSettings(const CTrcInfo& trc, ReportLines& lines) {
    const std::string rule = Repeat('-', 70);
    lines.push_back("\n   FUNCTIONS:\n" + rule);
    lines.push_back(Row("Max. Frequencies", Printf("%-5d", trc.m_nMaxFrequencies), "Control Lines",
                        FindNameByCode(trc.m_nControlLines, kControlLines)));
    lines.push_back(Row("Radio Patch ", OnOff(trc.m_nRadioPatch), "Phone Patch ", OnOff(trc.m_nPhonePatch)));
    // Both codes need KeyingText, as 1 means tone here and not a current: 22 prints as -10.0 mA.
    lines.push_back(Row("Monitor", KeyingText(trc.m_nMonitorKeying), "Repeater Disable",
                        KeyingText(trc.m_nRepeaterDisableKeying)));
    lines.push_back(Row("Self Repeat ", OnOff(trc.m_nSelfRepeat), "R2 Mute ", OnOff(trc.m_nR2Mute)));
    lines.push_back(Row("Duplex ", OnOff(trc.m_nDuplex), "Tone LOTL ", OnOff(trc.m_nToneLotl)));
    lines.push_back(Row("DC LOTL ", OnOff(trc.m_nDcLotl), "Enable COR", YesNoFlag(trc.m_nEnableCor)));
    lines.push_back(
        Row("Rx 2175 Hz. Notch", OnOff(trc.m_nRx2175Notch), "COR Relay", Printf("%d", trc.m_nCorRelay)));
    lines.push_back(Row("Rx 1950 Hz. Notch", OnOff(trc.m_nRx1950Notch)));

    lines.push_back("\n    LEVELS:\n" + rule);
    lines.push_back(Row("Position Mute", Level(trc.m_fPositionMuteLevel, "dB"), "Receive",
                        Level(trc.m_fReceiveLevel, "dBm")));
    lines.push_back(Row("Transmit ", Level(trc.m_fTransmitLevel, "dBm"), "High Guard ",
                        Level(trc.m_fHighGuardLevel, "dBm")));
    lines.push_back(Row("Function Tone ", Level(trc.m_fFunctionToneLevel, "dBm"), "Mute VOX ",
                        Level(trc.m_fMuteVoxLevel, "dB")));
    lines.push_back(Row("Call Light VOX ", Level(trc.m_fCallLightVoxLevel, "dB"), "Patch VOX ",
                        Level(trc.m_fPatchVoxLevel, "dB")));
    lines.push_back(Row("Logging /PA ", Level(trc.m_fLoggingPaLevel, "dBm")));

    lines.push_back("\n   MISCELLANEOUS:\n" + rule);
    lines.push_back(Row("Call Light Delay ", Printf("%-5d  sec", trc.m_nCallLightDelay), "Pre-Tone Delay ",
                        Ms(trc.m_nPreToneDelay)));
    // The flag decides, not the name: a backup name still held by the card is not printed while
    // the flag is 0.
    lines.push_back(Row("Logging Output ", trc.m_nLoggingOutput != 0 ? "P.A." : "Log", "Redundant TRC ",
                        trc.m_nRedundant != 0 ? trc.m_strBackupName : std::string("None")));
    lines.push_back(Row("Inter-Page Delay", Ms(trc.m_nInterPageDelay)));

    lines.push_back("\n ADVANCED:\n" + rule);
    lines.push_back(Row("Burst Tone Level ", Printf("%5.1f  dBm", static_cast<double>(trc.m_fBurstToneLevel)),
                        "Burst Tone Dur. ", Ms(trc.m_nBurstToneDuration)));
    lines.push_back(Row("Burst De-Emphasize", OnOff(trc.m_nBurstDeEmphasize), "DTMF Burst Dur. ",
                        Ms(trc.m_nDtmfBurstDuration)));
    lines.push_back(
        Row("DTMF Gap Dur. ", Ms(trc.m_nDtmfGapDuration), "High Guard Dur. ", Ms(trc.m_nHighGuardDuration)));
    lines.push_back(Row("High/Low Guard Freq ", Printf("%-5d  Hz", trc.m_nGuardFrequency), "Function Tone ",
                        Ms(trc.m_nFunctionToneDuration)));
    lines.push_back(
        Row("Phone Output", OnOff(trc.m_nPhoneOutput), "600 ohm Term", OnOff(trc.m_n600OhmTermination)));
    // The stored number is printed as it is, right-aligned in five places, with 0 set apart as
    // "Unselect".
    lines.push_back(
        Row("Morse Code ID", OnOff(trc.m_nMorseCodeId), "Defaut Speaker",
            trc.m_nDefaultSpeaker == 0 ? std::string("Unselect") : Printf("Aux %5d", trc.m_nDefaultSpeaker)));
    lines.push_back(Row("Local Freq Change", OnOff(trc.m_nLocalFreqChange)));

    lines.push_back("Busy/Mute/Volume :");
    lines.push_back(
        Row("Busy Control ", OnOff(trc.m_nBusyControl), "Busy Active High ", Yse(trc.m_nBusyActiveHigh)));
    lines.push_back(
        Row("Mute Control ", OnOff(trc.m_nMuteControl), "Mute Active High ", Yse(trc.m_nMuteActiveHigh)));
    // The percent sign is passed as an argument for %s, since a bare one in the format would be
    // read as the start of a conversion.
    lines.push_back(Row("Volume Min", Printf("%-5d  %s", trc.m_nVolumeMin, "%"), "Volume Max",
                        Printf("%-5d %s", trc.m_nVolumeMax, "%")));
    lines.push_back(Row("Volume Default", Printf("%-5d  %s", trc.m_nVolumeDefault, "%")));

    lines.push_back("\n ANI:\n" + rule);
    const bool geStar = trc.m_nAniDecoderType != 0;
    lines.push_back(
        Row("ANI Enabled", YesNoFlag(trc.m_nAniEnabled), "Decoder Type", geStar ? "GE-Star" : "MDC-1200"));
    // Model 0 has a name for two decoder types, "RapidCall" for 0 and "C-Mark I" for 1. Any other
    // pair leaves the value empty, while the row above reads "GE-Star" for every decoder type but
    // 0.
    std::string model;
    if (trc.m_nAniModel == 0) {
        if (trc.m_nAniDecoderType == 0) {
            model = "RapidCall";
        } else if (trc.m_nAniDecoderType == 1) {
            model = "C-Mark I";
        }
    }
    lines.push_back(Row("Model", model, "Receiver I/D", trc.m_strAniReceiverId));
    lines.push_back(Row("GE-Star Emergency", YesNoText(trc.m_nGeStarAlwaysEmergency)));
}

// The name of the first frequency of a TRC whose keying tone is that of its
// frequency at `index`; empty when the index lies outside its list.
std::string TrcFrequencyName(const CTrcInfo& trc, uint32_t index) {
    // The index comes from a busy/mute entry of another card's list, so it may lie past the end or
    // meet an empty place here; both must be ruled out before the tone is read.
    if (index >= trc.m_freqList.size() || !trc.m_freqList[index]) {
        return {};
    }
    // With the keying tones 3, 5, 3 in the list, index 2 gives the name of the first entry, not of
    // the third. The search meets the entry at `index` itself at the latest, so it ends with a
    // name.
    const uint32_t tone = trc.m_freqList[index]->m_nKeyingTone;
    for (const auto& freq : trc.m_freqList) {
        if (freq && freq->m_nKeyingTone == tone) {
            return freq->m_strName;
        }
    }
    return {};
}

std::string Mark(uint32_t flag) {
    return flag != 0 ? "X" : "-";
}

// Appends two parts: a table with one row per frequency, then a block per frequency that lists
// which other channels it makes busy or mute. The map is needed for the second part only, to turn
// an entry into the card it refers to.
void AddTrcKeying(const CQelMap& map, const CTrcInfo& trc, ReportLines& lines) {
    const std::string rule = Repeat('-', 70);
    lines.push_back("\n KEYING:\n" + rule);
    lines.push_back(CutPad("Max. Frequencies", 21) + Printf("%5d\n", trc.m_nMaxFrequencies));
    // The stops 6, 20, 32, 37 and 60 are used again for the rows below and must be changed in
    // both. A name has 23 characters before column 60; the FCC code comes last and is not cut.
    lines.push_back(CColumns("#")
                        .At(6, "Freq (Hz)")
                        .At(20, "Dc Current ")
                        .At(32, "Mux")
                        .At(37, "Name")
                        .At(60, "FCC Code\n")
                        .Text());
    // Empty places are counted although they get no row, so the number shown is the place in the
    // list and agrees with the numbers of the blocks further down.
    int i = 0;
    for (const auto& freq : trc.m_freqList) {
        ++i;
        if (!freq) {
            continue;
        }
        lines.push_back(CColumns(Printf("%-5d", i))
                            .At(6, FindNameByCode(static_cast<int>(freq->m_nKeyingTone), kKeyingTones))
                            .At(20, DcCurrentText(freq->m_nDcCurrent))
                            .At(32, freq->m_nMux != 0 ? "X" : "-")
                            .At(37, freq->m_strName)
                            .At(60, freq->m_strFccCode)
                            .Text());
    }

    lines.push_back("\nLocal Busy (LB),Local Mute (LM),Cross Busy (CB),Cross Mute (CM) Settings \n" + rule);
    i = 0;
    // Here an empty place keeps its block with number and column heads, only without rows; the
    // table above skips it.
    for (const auto& freq : trc.m_freqList) {
        ++i;
        lines.push_back("\n" + Printf("  Frequncy # %5d ", i));
        lines.push_back(CColumns("Channel ")
                            .At(19, "Type")
                            .At(26, "Freq ")
                            .At(38, "Name")
                            .At(50, "LB")
                            .At(55, "LM")
                            .At(60, "CB")
                            .At(65, "CM")
                            .Text());
        lines.push_back(rule);
        if (!freq) {
            continue;
        }
        // An entry is listed only when at least one of its four flags is set and the map knows its
        // card. An entry whose card is not found is passed over without a word in the report.
        for (const auto& entry : freq->m_busyMuteList) {
            if (!entry || (entry->m_nLocalBusy == 0 && entry->m_nLocalMute == 0 && entry->m_nCrossBusy == 0 &&
                           entry->m_nCrossMute == 0)) {
                continue;
            }
            const CCardDef* card = map.FindCardByData(*entry);
            if (card == nullptr) {
                continue;
            }
            const int type = card->GetCardType();
            // Null for a card of another class; the name column then stays empty, as only a TRC
            // has the frequency list that TrcFrequencyName searches.
            const auto* otherTrc = DynamicDowncast<CTrcInfo>(card);
            // m_nFreqIndex counts from 0: index 2 is shown as 3 but goes to TrcFrequencyName
            // unchanged. A TRI shows two dashes instead of a number. The stops cut the channel to
            // 19 characters and the frequency name to 12, so the four marks stay in their columns.
            lines.push_back(
                CColumns(card->GetLineName(static_cast<int>(entry->m_nRcvrNumber), &map))
                    .At(19, FindNameByCode(type, kCardTypes))
                    .At(26, type == kCardTypeTri ? std::string("--") : Printf("%u", entry->m_nFreqIndex + 1))
                    .At(38, otherTrc != nullptr ? TrcFrequencyName(*otherTrc, entry->m_nFreqIndex)
                                                : std::string())
                    .At(50, Mark(entry->m_nLocalBusy))
                    .At(55, Mark(entry->m_nLocalMute))
                    .At(60, Mark(entry->m_nCrossBusy))
                    .At(65, Mark(entry->m_nCrossMute))
                    .Text());
        }
    }
}

}  // namespace

int BuildPicLines(const CQelMap& map, int cage, int slot, ReportLines& lines) {
    // Cage and slot count from 0 and are narrowed to 16 bits for the lookup; CardBanner adds 1 to
    // both for the reader.
    const CCardDef* card = map.FindCardAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
    if (card == nullptr) {
        return 0;
    }
    // Both tests are needed: the downcast gives access to m_podInfo, and the type keeps out a card
    // of this class that reports another type.
    if (const auto* pic = DynamicDowncast<CPicInfo>(card);
        pic != nullptr && card->GetCardType() == kCardTypePic) {
        const std::string name = map.CardNameAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
        lines.push_back("\n\n" + Repeat('*', 86));
        lines.push_back(CardBanner(" PIC:  ", name, cage, slot));
        AddPicLines(pic->m_podInfo, lines);
    }
    return 1;
}

int BuildTrcLines(const CQelMap& map, int cage, int slot, ReportLines& lines) {
    const CCardDef* card = map.FindCardAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
    if (card == nullptr) {
        return 0;
    }
    // As for the operator position, class and type must both agree; a card that fails either adds
    // no lines but still counts as found.
    if (const auto* trc = DynamicDowncast<CTrcInfo>(card);
        trc != nullptr && card->GetCardType() == kCardTypeTrc) {
        const std::string name = map.CardNameAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
        lines.push_back("\n\n" + Repeat('*', 86));
        lines.push_back(CardBanner(" TRC:  ", name, cage, slot));
        // The settings come before the keying part, and each part closes its own sections, so the
        // order of the two calls is the order in the report.
        AddTrcSettings(*trc, lines);
        AddTrcKeying(map, *trc, lines);
    }
    return 1;
}

// Appends the part common to the whole card, then one block for each receiver through
// BuildTriReceiverLines. The row under the banner names receivers 0, 1 and 2 by index, so the card
// must hold at least three.
int BuildTriLines(const CQelMap& map, int cage, int slot, ReportLines& lines) {
    const CCardDef* card = map.FindCardAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
    if (card == nullptr) {
        return 0;
    }
    const auto* tri = DynamicDowncast<CTriInfo>(card);
    // Left early with 1, since the place is occupied even though this report has nothing to say
    // about the card.
    if (tri == nullptr || card->GetCardType() != kCardTypeTri) {
        return 1;
    }
    const std::string name = map.CardNameAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
    lines.push_back("\n" + Repeat('*', 86));
    lines.push_back(CardBanner(" TRI RECEIVER:  ", name, cage, slot));
    // The section names follow one another unpadded.
    lines.push_back(Cut("\n Common TRI:    ", 16) + Printf("%s  ", tri->m_receivers[0].m_strName.c_str()) +
                    Printf("%s  ", tri->m_receivers[1].m_strName.c_str()) +
                    Printf("%s \n", tri->m_receivers[2].m_strName.c_str()) + Repeat('-', 70));
    lines.push_back("Logging/PA Setting:");
    lines.push_back(Row("Level ", Level(tri->m_fLoggingLevel, "dBm"), "Output",
                        tri->m_nLoggingOutput != 0 ? "P.A." : "Log"));
    // The added line end leaves an empty line between the common part and the first receiver.
    lines.push_back(Row("Redundancy:", tri->m_nRedundant != 0 ? tri->m_strBackupName : std::string("None")) +
                    "\n");
    for (const CTriRcvrData& receiver : tri->m_receivers) {
        BuildTriReceiverLines(receiver, lines);
    }
    return 1;
}

// Reads nothing but the receiver passed in, so the order of the blocks is up to the caller. The
// empty lines between groups come from a line end joined to the last row of a group; a row added
// after it has to take that line end over.
void BuildTriReceiverLines(const CTriRcvrData& receiver, ReportLines& lines) {
    // "External Mute Control" is 21 characters long and would run into its value at the usual stop
    // of 21. With 25 the left value still has 10 characters, enough for "Off" and for the volumes.
    constexpr size_t kAdvancedStop = 25;
    lines.push_back("\n" + Repeat('-', 70));
    lines.push_back(CutPad(" TRI SECTION :", 21) + Printf("%s\n", receiver.m_strName.c_str()) +
                    Repeat('-', 70));
    lines.push_back("\nFUNCTIONS:\n" + Repeat('-', 66));
    lines.push_back("FUNCTIONS:");
    lines.push_back(Row("Channel Name ", receiver.m_strChannelName));
    lines.push_back(
        Row("Radio Patch", OnOff(receiver.m_nRadioPatch), "Phone Patch", OnOff(receiver.m_nPhonePatch)));
    lines.push_back(Row("Rx 2175 Hz. Notch", OnOff(receiver.m_nRx2175Notch)));
    lines.push_back(Row("Rx 1950 Hz. Notch", OnOff(receiver.m_nRx1950Notch)) + "\n");
    lines.push_back("LEVELS:");
    lines.push_back(Row("Receive ", Level(receiver.m_fReceiveLevel, "dBm"), "Mute VOX",
                        Level(receiver.m_fMuteVoxLevel, "dB")));
    lines.push_back(Row("Call Light VOX ", Level(receiver.m_fCallLightVoxLevel, "dB"), "Patch VOX",
                        Level(receiver.m_fPatchVoxLevel, "dB")));
    lines.push_back(Row("Position Mute ", Level(receiver.m_fPositionMuteLevel, "dB")) + "\n");
    lines.push_back("MISCELLANEOUS::");
    lines.push_back(Row("Call Light Delay", Printf("%-5d", receiver.m_nCallLightDelay)));
    lines.push_back("\nADVANCED:\n" + Repeat('-', 66));
    lines.push_back("MUTE:");
    lines.push_back(Row("External Mute Control", OnOff(receiver.m_nExternalMuteControl), "Mute Active High",
                        OnOff(receiver.m_nMuteActiveHigh), kAdvancedStop));
    // The line end is added to the finished row, outside Row, where it cannot be counted as a
    // column.
    lines.push_back(Row("600 ohm Termination", OnOff(receiver.m_n600OhmTermination), "Default Speaker  ",
                        receiver.m_nDefaultSpeaker == 0 ? std::string("Unselect")
                                                        : Printf("Aux %5d", receiver.m_nDefaultSpeaker),
                        kAdvancedStop) +
                    "\n");
    lines.push_back("LEVELS:");
    lines.push_back(Row("Volume Minimum ", Printf("%-5d", receiver.m_nVolumeMin), "Volume Maximum ",
                        Printf("%-5d", receiver.m_nVolumeMax), kAdvancedStop));
    lines.push_back(Row("Volume Default ", Printf("%-5d", receiver.m_nVolumeDefault), kAdvancedStop));
}

/*
 * Prints encoder buttons of a screen file as two-column text blocks. The screen writer loads the
 * file, picks the keys that hold such a button, prints a banner for each and passes the button on;
 * the button writer builds a left and a right list of lines and joins them row by row. Both lists
 * are paired purely by index, so each list entry is one report row, and adding a line on one side
 * moves everything below it against the other side. The format functions append to the right list,
 * in the order in which they push.
 */
#include "editor/shell/reports/EncoderReport.h"

#include <algorithm>
#include <span>

#include "editor/shell/reports/CReportFile.h"
#include "editor/shell/reports/ReportScreen.h"
#include "model/FunctionTypeIds.h"
#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CEncoderToneStep.h"
#include "model/functions/EncoderChoices.h"
#include "model/functions/EncoderFormats.h"
#include "model/screens/CScreenFile.h"
#include "model/sysmap/CQelMap.h"

namespace {

// The text of a stored index in a choice list; empty outside the list.
std::string Choice(std::span<const char* const> texts, int index) {
    // The sign is tested before the cast, because a negative index cast to size_t would become a
    // huge number. With 3 texts, index 2 gives the last one and index 3 gives an empty string, so
    // a bad stored value leaves a blank field in the report.
    return index >= 0 && static_cast<size_t>(index) < texts.size()
               ? std::string(texts[static_cast<size_t>(index)])
               : std::string();
}

// Live DTMF has no name in the report.
std::string FormatName(const CEncoderFormatBase* format) {
    if (format == nullptr || format->m_wFormatCode == ENCODER_FORMAT_DTMF_LIVE) {
        return {};
    }
    return Choice(EncoderFormatNames(), format->m_wFormatCode);
}

// Indent 4, label 19 and value 16 make 39 characters, plus the newline that later turns into a
// space: 40, which fits the 42 wide left column.
std::string L4(const char* label, const std::string& value) {
    return Printf("%-4s%-19s%-16s\n", " ", label, value.c_str());
}

// Deeper indent for the details of a steering type. The label gives up the four extra characters
// (8 + 15 = 4 + 19), so values line up with those of L4.
std::string L8(const char* label, const std::string& value) {
    return Printf("%-8s%-15s%-16s\n", " ", label, value.c_str());
}

// Row of the right column. The label is wider than in L4 because texts such as "Timing
// (F1F2/F3F4/G)" need 20 characters.
std::string R4(const char* label, const std::string& value) {
    return Printf("%-4s%-23s%-16s\n", " ", label, value.c_str());
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

// Builds the call section and then the four steering types. Each type always gets its On/Off row;
// its detail rows follow only when its bit is set, so the length of the list varies with the
// button.
ReportLines LeftColumn(const CQelMap& map, const CEncoderSingleButton& button) {
    ReportLines left{"PAGE:\n", Repeat('-', 5) + "\n\n"};
    left.push_back(L4("Call Number", Cut(button.m_strCallNumber, 15)));
    left.push_back(L4("Group Name", Cut(button.m_strGroupName, 15)));
    left.push_back(L4("Format", Cut(FormatName(button.m_pFormat.get()), 15)));
    left.push_back(L4("Auto Send", YesNoFlag(button.m_bAutoSend)));
    left.push_back(L4("Programmable", YesNoFlag(button.m_bProgrammable) + "\n"));
    // A "\n" entry takes up a whole row here, since the newline itself is blanked when the columns
    // are joined. It leaves the left side empty while the right side goes on printing in that row.
    left.insert(left.end(), {"\n", "STEERING:\n", Repeat('-', 9) + "\n\n", "\n"});

    // The steering types are independent bits of one word, so several can be On at once.
    const uint16_t steering = button.m_wSteeringTypes;
    const bool burst = (steering & CEncoderSingleButton::STEER_BURST_TONE) != 0;
    left.push_back(L4("Burst Tone", OnOff(burst)));
    if (burst) {
        // Only the value 1 counts as single tone; every other stored value is listed as DTMF with
        // its digits.
        const bool single = button.m_wBurstType == 1;
        left.push_back(L8("Burst Type", single ? "Single" : "DTMF"));
        if (single) {
            left.push_back(
                L8("Burst Freq.", Printf("%-5.1f Hz.", static_cast<double>(button.m_fBurstFrequency))));
        } else {
            left.push_back(L8("DTMF Digits", button.m_strBurstDigits));
        }
    }
    left.push_back("\n");
    const bool trc = (steering & CEncoderSingleButton::STEER_TRC) != 0;
    left.push_back(L4("TRC", OnOff(trc)));
    if (trc) {
        left.push_back(L8("Channel", map.GetCardNameByData(button.m_card)));
    }
    left.push_back("\n");
    const bool frequency = (steering & CEncoderSingleButton::STEER_FREQUENCY) != 0;
    left.push_back(L4("Frequency", OnOff(frequency)));
    if (frequency) {
        left.push_back(L8("Frequency", Choice(EncoderFrequencyTexts(), button.m_wFrequency)));
    }
    left.push_back("\n");
    const bool site = (steering & CEncoderSingleButton::STEER_SITE) != 0;
    left.push_back(L4("Site", OnOff(site)));
    if (site) {
        left.push_back(L8("Site I/O Port", Choice(EncoderSiteIoPortTexts(), button.m_wSiteIoPort)));
        left.push_back(L8("Site Channel", map.GetCardNameByData(button.m_siteCard)));
        left.push_back(L8("Restore", YesNoFlag(button.m_bRestoreSite)));
    }
    return left;
}

// Picks the list function by the stored format code. Without a format, or with a code that has no
// case here such as live DTMF, the column consists of the heading and its rule alone.
ReportLines RightColumn(const CEncoderFormatBase* format) {
    // The second newline after the rule does reach the file, unlike those of the left list, and so
    // puts an empty line under both column headings.
    ReportLines right{Printf("FORMAT:  %s\n", FormatName(format).c_str()), Repeat('-', 7) + "\n\n"};
    if (format == nullptr) {
        return right;
    }
    switch (format->m_wFormatCode) {
        case ENCODER_FORMAT_1PLUS1:
            ListFormat1Plus1(*format, right);
            break;
        case ENCODER_FORMAT_2PLUS2:
            ListFormat2Plus2(*format, right);
            break;
        case ENCODER_FORMAT_56:
            ListFormat56(*format, right);
            break;
        case ENCODER_FORMAT_DTMF_STORE:
            ListFormatDtmfStore(*format, right);
            break;
        case ENCODER_FORMAT_ROTARY:
            ListFormatRotary(*format, right);
            break;
        case ENCODER_FORMAT_CUSTOM:
            ListFormatCustom(*format, right);
            break;
        default:
            break;
    }
    return right;
}

}  // namespace

// Rows common to several formats. Each caller chooses where they go among its own rows.
void ListTalkDelayAndLevel(const CEncoderFormatBase& format, ReportLines& lines) {
    lines.push_back(R4("Talk Delay", Choice(EncoderTalkDelayTexts(), format.m_wTalkDelay)));
    lines.push_back(R4("Level", Printf("%-5.1f dBm", static_cast<double>(format.m_fLevel))));
}

void ListFormat1Plus1(const CEncoderFormatBase& format, ReportLines& lines) {
    // The code selected this function, but the object's class is checked again. If the cast fails,
    // the rows still appear with empty values, so the layout stays the same.
    const auto* own = DynamicDowncast<CEncoderFormat1Plus1>(&format);
    // m_wCodePlan sits in the base class and each format reads it through its own table, so the
    // same index yields a different text in each of them.
    lines.push_back(R4("Code Plan", Choice(Encoder1Plus1CodePlanTexts(), format.m_wCodePlan)));
    lines.push_back(
        R4("Group Diagonal", own ? Choice(Encoder1Plus1GroupDiagonalTexts(), own->m_wGroupDiagonal) : ""));
    lines.push_back(R4("Timing (1/Gap/2/G)", own ? Choice(Encoder1Plus1TimingTexts(), own->m_wTiming) : ""));
    ListTalkDelayAndLevel(format, lines);
}

void ListFormat2Plus2(const CEncoderFormatBase& format, ReportLines& lines) {
    const auto* own = DynamicDowncast<CEncoderFormat2Plus2>(&format);
    lines.push_back(R4("CodeSeries", Choice(Encoder2Plus2CodeSeriesTexts(), format.m_wCodePlan)));
    lines.push_back(
        R4("Timing (F1F2/F3F4/G)", own ? Choice(Encoder2Plus2TimingTexts(), own->m_wTiming) : ""));
    ListTalkDelayAndLevel(format, lines);
    lines.push_back(R4("De-emphasize", YesNoFlag(own ? own->m_bDeEmphasize : 0)));
}

void ListFormat56(const CEncoderFormatBase& format, ReportLines& lines) {
    const auto* own = DynamicDowncast<CEncoderFormat56>(&format);
    lines.push_back(R4("Tone Series", Choice(Encoder56ToneSeriesTexts(), format.m_wCodePlan)));
    lines.push_back(
        R4("Preamble Digit", own ? Choice(Encoder56PreambleDigitTexts(), own->m_wPreambleDigit) : ""));
    ListTalkDelayAndLevel(format, lines);
    // Numeric fields fall back to 0 when the cast fails, where the text fields fall back to an
    // empty string.
    lines.push_back(R4("Cycles", Printf("%-4d", own ? own->m_wCycles : 0)));
}

void ListFormatDtmfStore(const CEncoderFormatBase& format, ReportLines& lines) {
    const auto* own = DynamicDowncast<CEncoderFormatDTMFStore>(&format);
    lines.push_back(R4("Frequency Table", Choice(EncoderDtmfFrequencyTableTexts(), format.m_wCodePlan)));
    lines.push_back(R4("Duration", Printf("%-5d msec.", own ? own->m_wDuration : 0)));
    lines.push_back(R4("Gap", Printf("%-5d msec.", own ? own->m_wGap : 0)));
    ListTalkDelayAndLevel(format, lines);
}

void ListFormatRotary(const CEncoderFormatBase& format, ReportLines& lines) {
    const std::string tone = Choice(EncoderRotaryToneFrequencyTexts(), format.m_wCodePlan);
    // Formatted without R4, whose padding to 16 characters would push the unit away from the
    // number.
    lines.push_back(Printf("%-4s%-23s%-s Hz.\n", " ", "Tone Frequency", tone.c_str()));
    ListTalkDelayAndLevel(format, lines);
}

void ListFormatCustom(const CEncoderFormatBase& format, ReportLines& lines) {
    // The first five columns add up to 40 characters (6 + 8 + 9 + 8 + 9). The total row pads its
    // label to 40 for that reason, which puts the sum under "Sec."; change both together.
    constexpr const char* kHeading = "%-6s%-8s%-9s%-8s%-9s%-s\n";
    lines.push_back(Printf(kHeading, "Step", "Freq 1", "Level 1", "Freq 2", "Level 2", "Sec."));
    lines.push_back(Printf(kHeading, "----", "------", "-------", "------", "-------", "----"));
    double total = 0.0;
    if (const auto* own = DynamicDowncast<CEncoderFormatCustom>(&format)) {
        int i = 0;
        for (const auto& step : own->m_toneSteps) {
            ++i;  // an empty position keeps its number
            if (!step) {
                continue;
            }
            // Durations are stored in milliseconds: steps of 250 and 500 print as 0.250 and 0.500
            // and give a total of 0.750.
            const double seconds = step->m_wDuration * 0.001;
            total += seconds;
            lines.push_back(
                Printf("%-6d%-8.1f%-9.1f%-8.1f%-9.1f%-8.3f\n", i, static_cast<double>(step->m_fFrequency1),
                       static_cast<double>(step->m_fLevel1), static_cast<double>(step->m_fFrequency2),
                       static_cast<double>(step->m_fLevel2), seconds));
        }
    }
    lines.push_back("\n");
    lines.push_back(Printf("%-40s%-8.3f\n", "Total", total));
    lines.push_back("\n");
}

void WriteEncoderButton(const CQelMap& map, CReportFile& file, const CEncoderSingleButton& button) {
    // Both lists are complete before anything is written, because a row needs its left and right
    // part at the same time.
    const ReportLines left = LeftColumn(map, button);
    const ReportLines right = RightColumn(button.m_pFormat.get());
    // The right column starts in column 43 and carries the line ends; a
    // longer left line pushes it on.
    for (size_t i = 0; i < left.size() || i < right.size(); ++i) {
        std::string l = i < left.size() ? left[i] : std::string();
        // A newline left in this text would end the row before the right part is printed.
        std::replace(l.begin(), l.end(), '\n', ' ');
        std::string r = i < right.size() ? right[i] : std::string();
        // Once the right list has run out, this supplies the line end that its entries otherwise
        // bring along.
        if (r.empty()) {
            r = "\n";
        }
        file.WriteString(Printf("%-42s%s", l.c_str(), r.c_str()));
    }
}

void WriteEncoderScreen(const CQelMap& map, CReportFile& file, const std::filesystem::path& screen) {
    const std::unique_ptr<CScreenFile> document = LoadReportScreen(screen);
    if (!document) {
        return;
    }
    for (const auto& key : document->Keys()) {
        // A key must pass two tests, the stored type id and the actual class of its function. The
        // banner is written after both, so a skipped key leaves no trace in the report.
        if (!key || key->m_wFunctionTypeId != FunctionTypeId::EncoderSingleButton) {
            continue;
        }
        const auto* button = DynamicDowncast<CEncoderSingleButton>(key->GetFunction());
        if (button == nullptr) {
            continue;
        }
        file.WriteString("\n" + Repeat('-', 92) + "\n");
        // The label takes 15 of the 42 characters, which leaves 27 for the text and keeps the
        // button name in its column.
        const std::string left = Cut("SCREEN NAME:   " + key->m_strKeyLabel, 42);
        const std::string right = "BUTTON NAME:    " + key->m_offLook.m_strText;
        file.WriteString(Printf("%-42s%s\n", left.c_str(), right.c_str()));
        file.WriteString(Repeat('-', 92) + "\n\n");
        WriteEncoderButton(map, file, *button);
    }
}

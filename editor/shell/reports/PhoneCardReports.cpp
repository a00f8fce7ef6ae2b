/*
 * Prints the settings of the telephone cards of one type. The card writer walks the system map by
 * cage and slot, prints a starred banner for each match and hands the card to the writer for its
 * class. A TR-TEL card is listed in a single column with the small row functions, whereas QPL and
 * QTI cards have four lines and go through a row template that prints one column per line. That
 * template takes pointers to members, so one row function serves any line field of the right type.
 * All output goes to the report file in call order, which makes the order of the calls the layout
 * of the report.
 */
#include "editor/shell/reports/PhoneCardReports.h"

#include <array>
#include <functional>

#include "editor/shell/reports/CReportFile.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

// The rules are built once and shared by the section headings: 50 characters for the single-column
// card, 89 for the four-column ones.
const std::string kTrTelRule = Repeat('-', 50) + "\n";
const std::string kLinesRule = Repeat('-', 89) + "\n";

std::string TextRow(const char* label, const std::string& text) {
    return Printf("%-29s%-s\n", label, text.c_str());
}

// The number is right-aligned in 6 characters after a 29 wide label, so 100 prints as "   100
// msec." and the units stay in line.
std::string NumberRow(const char* label, int value) {
    return Printf("%-29s%6d%-s\n", label, value, "  msec.");
}

std::string LevelRow(const char* label, float value) {
    return Printf("%-29s%6.1f%-s\n", label, static_cast<double>(value), "  dBm");
}

// Any nonzero flag counts as set. The signature, an int in and a string out, is what
// CLineRows::Flag expects, so this can be passed to it directly.
std::string EnabledText(int flag) {
    return flag != 0 ? "Yes" : "No";
}

// Rows of the four-line cards: one column per line.
template <class Line>
class CLineRows {
public:
    // Keeps a reference and copies nothing. The card that owns the array must outlive this object,
    // and a temporary array must not be passed.
    explicit CLineRows(const std::array<Line, 4>& lines) : m_lines(lines) {}

    // Calls the given function once for each line, in array order, then prints the four results.
    // They are held in a local array because Printf receives only pointers to their characters. A
    // text longer than 15 characters is not cut and pushes the columns after it to the right.
    std::string Text(const char* label, const std::function<std::string(const Line&)>& text) const {
        std::array<std::string, 4> t;
        for (size_t i = 0; i < 4; ++i) {
            t[i] = text(m_lines[i]);
        }
        return Printf("%-30s%-15s%-15s%-15s%-15s\n", label, t[0].c_str(), t[1].c_str(), t[2].c_str(),
                      t[3].c_str());
    }
    // Number and unit split each 15 wide column into 6 + 9, so these rows line up with those of
    // Text. A value of 100 becomes "100", three spaces and "msec.", padded to 15.
    std::string Duration(const char* label, int32_t Line::*field) const {
        return Printf("%-30s%-6d%-9s%-6d%-9s%-6d%-9s%-6d%-9s\n", label, m_lines[0].*field, "msec.",
                      m_lines[1].*field, "msec.", m_lines[2].*field, "msec.", m_lines[3].*field, "msec.");
    }
    // Splits the column as Duration does, with one decimal. A level such as -10.0 takes 5 of the 6
    // characters, so a space still precedes the unit.
    std::string Level(const char* label, float Line::*field) const {
        return Printf("%-30s%-6.1f%-9s%-6.1f%-9s%-6.1f%-9s%-6.1f%-9s\n", label,
                      static_cast<double>(m_lines[0].*field), "dBm", static_cast<double>(m_lines[1].*field),
                      "dBm", static_cast<double>(m_lines[2].*field), "dBm",
                      static_cast<double>(m_lines[3].*field), "dBm");
    }
    // Prints bare numbers over the full column width; callers put the unit into the label instead.
    std::string Number(const char* label, int32_t Line::*field) const {
        return Printf("%-30s%-15d%-15d%-15d%-15d\n", label, m_lines[0].*field, m_lines[1].*field,
                      m_lines[2].*field, m_lines[3].*field);
    }
    // Adapts a string member to Text, so texts and numbers follow one column layout.
    std::string Field(const char* label, std::string Line::*field) const {
        return Text(label, [field](const Line& line) { return line.*field; });
    }
    // Turns a stored number into a word through the given function, which is called once per line.
    // Yes/no flags and choices such as the ring sound both pass through here.
    std::string Flag(const char* label, int32_t Line::*field, std::string (*text)(int)) const {
        return Text(label, [field, text](const Line& line) { return text(line.*field); });
    }

private:
    const std::array<Line, 4>& m_lines;
};

// A template, so the card classes need nothing in common except a GetNameOfLine that takes a line
// number.
template <class Card>
void WriteLineHeading(const Card& card, CReportFile& file) {
    std::array<std::string, 4> names;
    for (int n = 1; n <= 4; ++n) {
        names[static_cast<size_t>(n) - 1] = card.GetNameOfLine(n);
    }
    // Uses the widths of CLineRows::Text, so each name stands above its line's values. A change to
    // the column width has to be made in both places.
    file.WriteString(Printf("\n%-30s%-15s%-15s%-15s%-15s\n", "DIALING PROPERTIES:", names[0].c_str(),
                            names[1].c_str(), names[2].c_str(), names[3].c_str()));
    file.WriteString(kLinesRule);
}

}  // namespace

// Writes the settings below the banner, which the caller has already printed. The closing blank
// line is written here, whereas the QPL and QTI writers leave theirs to the caller.
void WriteTrTelCard(const CTrcTelInfo& card, CReportFile& file) {
    file.WriteString("DIALING PROPERTIES:\n" + kTrTelRule);
    file.WriteString(TextRow("    Dialing Prefix:", card.m_strDialingPrefix));
    file.WriteString(NumberRow("    Digit Duration:", card.m_nDigitDuration));
    file.WriteString(NumberRow("    Inter Digit Gap:", card.m_nInterDigitGap));
    file.WriteString(LevelRow("    Dialing Audio Level:", card.m_fDialingAudioLevel));
    file.WriteString(NumberRow("    Flash Interval:", card.m_nFlashInterval));
    file.WriteString(NumberRow("    Flash Delay:", card.m_nDelayAfterFlash));
    file.WriteString("\nLEVELS:\n" + kTrTelRule);
    file.WriteString(LevelRow("    Receive Audio Level:", card.m_fReceiveAudioLevel));
    file.WriteString(LevelRow("    Transmit Audio Level:", card.m_fTransmitAudioLevel));
    file.WriteString(LevelRow("    Patch VOX Level:", card.m_fPatchVoxLevel));
    file.WriteString(LevelRow("    Mute VOX Level:", card.m_fMuteVoxLevel));
    file.WriteString("\nMISCELLANEOUS:\n" + kTrTelRule);
    file.WriteString(TextRow("    Default Speaker:", SpeakerText(card.m_nDefaultSpeaker)));
    file.WriteString(TextRow("    Phone Line Group:", card.m_strPhoneLineGroup));
    file.WriteString(TextRow("    Ring Sound:", RingSoundText(card.m_nRingSound)));
    file.WriteString("\n");
    file.WriteString(TextRow("    Enable Barge In:", EnabledText(card.m_nEnableBargeIn)));
    file.WriteString("\n");
    file.WriteString(TextRow("    Enable Recording:", EnabledText(card.m_nEnableRecording)));
    file.WriteString("\n");
}

void WriteQplCard(const CQplInfo& card, CReportFile& file) {
    using L = CQplLineInfo;
    // Refers to the lines inside the card, which stays alive for the whole call.
    const CLineRows<L> rows(card.m_lines);
    WriteLineHeading(card, file);
    file.WriteString(rows.Field("    Dialing Prefix:", &L::m_strDialingPrefix));
    file.WriteString(rows.Duration("    Digit Duration:", &L::m_nDigitDuration));
    file.WriteString(rows.Duration("    Inter Digit Gap:", &L::m_nInterDigitGap));
    file.WriteString(rows.Level("    Dialing Audio Level:", &L::m_fDialingAudioLevel));
    // The stored number is shown as a word; the raw value does not appear in the report.
    file.WriteString(rows.Flag("    Start Method:", &L::m_nStartMethod, StartMethodText));
    // The flash rows carry their unit in the label, so they use Number and not Duration.
    file.WriteString(rows.Number("    Flash Interval (msec.)", &L::m_nFlashInterval));
    file.WriteString(rows.Number("    Flash Delay (msec.)", &L::m_nDelayAfterFlash));
    file.WriteString(rows.Flag("    Incomming Ring Down:", &L::m_nIncomingRingDown, YesNoText));
    file.WriteString("\nLEVELS:\n" + kLinesRule);
    file.WriteString(rows.Level("    Receive Audio Level:", &L::m_fReceiveAudioLevel));
    file.WriteString(rows.Level("    Transmit Audio Level:", &L::m_fTransmitAudioLevel));
    file.WriteString(rows.Level("    Patch VOX Level:", &L::m_fPatchVoxLevel));
    file.WriteString(rows.Level("    Mute VOX Level:", &L::m_fMuteVoxLevel));
    file.WriteString("\nMISCELLANEOUS:\n" + kLinesRule);
    file.WriteString(rows.Flag("    Default Speaker:", &L::m_nDefaultSpeaker, SpeakerText));
    file.WriteString(rows.Field("    Phone Line Group:", &L::m_strPhoneLineGroup));
    file.WriteString(rows.Flag("    Ring Sound:", &L::m_nRingSound, RingSoundText));
    file.WriteString(rows.Flag("    Enable Barge In:", &L::m_nEnableBargeIn, EnabledText));
    file.WriteString(rows.Flag("    Enable Recording:", &L::m_nEnableRecording, EnabledText));
}

// Follows the QPL layout with the line type of this card. It has no rows for a dialing prefix or a
// start method, and adds the TDD level, an ALI section and the long line flag.
void WriteQtiCard(const CQtiInfo& card, CReportFile& file) {
    using L = CQtiLineInfo;
    const CLineRows<L> rows(card.m_lines);
    WriteLineHeading(card, file);
    file.WriteString(rows.Duration("    Digit Duration:", &L::m_nDigitDuration));
    file.WriteString(rows.Duration("    Inter Digit Gap:", &L::m_nInterDigitGap));
    file.WriteString(rows.Level("    Dialing Audio Level:", &L::m_fDialingAudioLevel));
    file.WriteString(rows.Number("    Flash Interval (msec.)", &L::m_nFlashInterval));
    file.WriteString(rows.Number("    Flash Delay (msec.)", &L::m_nDelayAfterFlash));
    file.WriteString("\nLEVELS:\n" + kLinesRule);
    file.WriteString(rows.Level("    Receive Audio Level:", &L::m_fReceiveAudioLevel));
    file.WriteString(rows.Level("    Transmit Audio Level:", &L::m_fTransmitAudioLevel));
    file.WriteString(rows.Level("    Patch VOX Level:", &L::m_fPatchVoxLevel));
    file.WriteString(rows.Level("    Mute VOX Level:", &L::m_fMuteVoxLevel));
    file.WriteString(rows.Level("    TDD Auto Mute Level:", &L::m_fTddAutoMuteLevel));
    file.WriteString("\nALI:\n" + kLinesRule);
    file.WriteString(rows.Field("    ALI Trunk ID:", &L::m_strAliTrunkId));
    file.WriteString(rows.Field("    ALI POS ID:", &L::m_strAliPosId));
    // The flag and the four NPD rows are all printed whatever the flag says, so a line that uses
    // the system setting still shows its own NPD texts.
    file.WriteString(rows.Flag("    Use Sys. NPD:", &L::m_nUseSystemNpd, YesNoText));
    file.WriteString(rows.Field("    NPD 1:", &L::m_strNpd1));
    file.WriteString(rows.Field("    NPD 2:", &L::m_strNpd2));
    file.WriteString(rows.Field("    NPD 3:", &L::m_strNpd3));
    file.WriteString(rows.Field("    NPD 4:", &L::m_strNpd4));
    file.WriteString("\nMISCELLANEOUS:\n" + kLinesRule);
    file.WriteString(rows.Flag("    Long Line:", &L::m_nLongLine, YesNoText));
    file.WriteString(rows.Flag("    Default Speaker:", &L::m_nDefaultSpeaker, SpeakerText));
    file.WriteString(rows.Field("    Phone Line Group:", &L::m_strPhoneLineGroup));
    file.WriteString(rows.Flag("    Ring Sound:", &L::m_nRingSound, RingSoundText));
    file.WriteString(rows.Flag("    Enable Barge In:", &L::m_nEnableBargeIn, EnabledText));
    file.WriteString(rows.Flag("    Enable Recording:", &L::m_nEnableRecording, EnabledText));
}

void WritePhoneCards(const CQelMap& map, int cardType, CReportFile& file) {
    const bool trTel = cardType == kCardTypeTrTel;
    // The TR-TEL banner is 86 characters wide, the other two are 89 like the rule of their
    // sections.
    const std::string stars = Repeat('*', trTel ? 86 : 89);
    for (int cage = 0; cage < map.m_qelInfo.m_wCageCount; ++cage) {
        // Visits 16 slots in each cage, so cards come out ordered by cage and then by slot.
        for (int slot = 0; slot < 16; ++slot) {
            const auto c = static_cast<uint16_t>(cage);
            const auto s = static_cast<uint16_t>(slot);
            const CCardDef* card = map.FindCardAt(c, s);
            // Free slots and cards of another type are passed over before anything is written.
            if (card == nullptr || card->GetCardType() != cardType) {
                continue;
            }
            const std::string name = map.CardNameAt(c, s);
            // The class of the object selects the writer after the type number has matched. The
            // extra test of trTel keeps this branch to a TR-TEL report. A card that fits none of
            // the three branches prints nothing, not even a banner.
            if (const auto* tel = DynamicDowncast<CTrcTelInfo>(card); tel != nullptr && trTel) {
                file.WriteString("\n" + stars + "\n");
                // Cage and slot count from 0 in the map and from 1 in the report: cage 0, slot 4
                // prints as Card Cage 1, Slot 5.
                file.WriteString(Printf("%-10s%-24s%-10s%-4d%-6s%-d\n", "TR-TEL", name.c_str(), "Card Cage",
                                        cage + 1, "Slot", slot + 1));
                file.WriteString(stars + "\n");
                WriteTrTelCard(*tel, file);
            } else if (const auto* qpl = DynamicDowncast<CQplInfo>(card); qpl != nullptr) {
                file.WriteString("\n" + stars + "\n");
                file.WriteString(Printf("%-7s%-23s%-10s%-5d%-6s%-d\n", "QPL", name.c_str(), "Card Cage",
                                        cage + 1, "Slot", slot + 1));
                file.WriteString(stars + "\n");
                WriteQplCard(*qpl, file);
                // Separates this card from what follows, since the card writer ends directly after
                // its last row.
                file.WriteString("\n");
            } else if (const auto* qti = DynamicDowncast<CQtiInfo>(card); qti != nullptr) {
                file.WriteString("\n" + stars + "\n");
                file.WriteString(Printf("%-7s%-23s%-10s%-5d%-6s%-d\n", "QTI", name.c_str(), "Card Cage",
                                        cage + 1, "Slot", slot + 1));
                file.WriteString(stars + "\n");
                WriteQtiCard(*qti, file);
                file.WriteString("\n");
            }
        }
    }
}

/*
 * Writes the card cage as paged text. WriteCardCagePages goes through the cages and their 16
 * slots, gets the rows of each place from BuildCardCageLines and writes them to the report file,
 * counting lines so that each page starts with the header of WriteCardCageHeader. The rows of a
 * card are built before the first is written, because their number decides whether the card moves
 * to the next page. Header and rows use the same column widths, so a width changed in one place
 * must change in all three formats.
 */
#include "editor/shell/reports/CardCageReport.h"

#include <algorithm>

#include "editor/shell/reports/CReportFile.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

constexpr const char* kRowFormat = "%-6d%-6d%-9s%-16s%-16s%-30s%-10s";
// The widths of kRowFormat, with strings in place of the two numbers so that cage and slot can be
// left blank.
constexpr const char* kContinuationFormat = "%-6s%-6s%-9s%-16s%-16s%-30s%-10s";
constexpr const char* kDateFormat = "%m/%d/%y";
// Six line ends end a page.
constexpr const char* kPageBreak = "\n\n\n\n\n\n";

// The four line rows of a QPL or QTI card, up to the first line it lacks.
template <class Card>
void AddLineRows(const Card& card, int cage, int slot, const char* type, ReportLines& lines) {
    // %-16s pads but does not cut, so the cut to 14 is what leaves two blanks before the next
    // column.
    const std::string redundant = card.m_nRedundant == 1 ? Cut(card.m_strBackupName, 14) : std::string();
    for (int n = 1; n <= Card::kLineCount; ++n) {
        const auto* line = card.GetLineInfo(n);
        // A card that lacks its first line adds no rows and gives a count of 0, not the -1 of a
        // free place.
        if (line == nullptr) {
            break;
        }
        const std::string name = card.GetNameOfLine(n);
        const std::string comment = CleanComment(line->m_strComment);
        const std::string date = line->m_time.Format(kDateFormat);
        if (n == 1) {
            lines.push_back(Printf(kRowFormat, cage + 1, slot + 1, type, name.c_str(), redundant.c_str(),
                                   comment.c_str(), date.c_str()));
        } else {
            lines.push_back(
                Printf(kContinuationFormat, " ", " ", " ", name.c_str(), " ", comment.c_str(), date.c_str()));
        }
    }
}

}  // namespace

const char* CardCageTypeText(int type) {
    switch (type) {
        case 0:
            return " -    ";
        case kCardTypeTrc:
            return "TRC   ";
        case kCardTypePic:
            return "PIC   ";
        case kCardTypeTri:
            return "TRI   ";
        case kCardTypeAdc:
            return "PIC-AD";
        case kCardTypeTrTel:
            return "TR-TEL";
        case kCardTypeQpl:
            return "QPL   ";
        case kCardTypeQti:
            return "QTI   ";
        default:
            return nullptr;
    }
}

std::string CleanComment(std::string_view text) {
    std::string clean(text);
    // Characters are replaced one for one, so a CR LF pair becomes two blanks and uses two of the
    // 27 places.
    std::replace_if(
        clean.begin(), clean.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return Cut(clean, 27);
}

int BuildCardCageLines(const CQelMap& map, int cage, int slot, ReportLines& lines) {
    const CCardDef* card = map.FindCardAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
    if (card == nullptr) {
        return -1;
    }
    const char* type = CardCageTypeText(card->GetCardType());
    if (type == nullptr) {
        return -1;
    }
    const size_t before = lines.size();
    if (const auto* qpl = DynamicDowncast<CQplInfo>(card)) {
        AddLineRows(*qpl, cage, slot, type, lines);
    } else if (const auto* qti = DynamicDowncast<CQtiInfo>(card)) {
        AddLineRows(*qti, cage, slot, type, lines);
    } else {
        const std::string name =
            Cut(map.CardNameAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot)), 14);
        const std::string redundant = Cut(card->GetBackupName(), 14);
        const std::string comment = CleanComment(card->m_strComment);
        const std::string date = card->m_time.Format(kDateFormat);
        // The first receiver's row carries the place, partner, comment and date of the card; the
        // others show only their name. A TRI that lists no receivers adds no rows.
        if (card->GetCardType() == kCardTypeTri) {
            std::vector<std::string> receivers;
            card->ListLineNames(receivers);
            for (size_t i = 0; i < receivers.size(); ++i) {
                const std::string receiver = Cut(receivers[i], 14);
                if (i == 0) {
                    lines.push_back(Printf(kRowFormat, cage + 1, slot + 1, type, receiver.c_str(),
                                           redundant.c_str(), comment.c_str(), date.c_str()));
                } else {
                    lines.push_back(
                        Printf(kContinuationFormat, " ", " ", " ", receiver.c_str(), " ", " ", " "));
                }
            }
        } else {
            lines.push_back(Printf(kRowFormat, cage + 1, slot + 1, type, name.c_str(), redundant.c_str(),
                                   comment.c_str(), date.c_str()));
        }
    }
    return static_cast<int>(lines.size() - before);
}

int WriteCardCageHeader(int /*page*/, CReportFile& file) {
    const std::string rule = Repeat('-', 91);
    file.WriteString("\n" + rule + "\n");
    file.WriteString(Repeat(' ', 25) + "CARD CAGE ASSIGNMENT");
    file.WriteString("\n" + rule + "\n");
    file.WriteString(Printf("%-6s%-6s%-9s%-16s%-16s%-30s%-10s\n", "CAGE", "SLOT", "TYPE", "NAME", "REDUNDANT",
                            "COMMENT", "MODIFIED"));
    // Rule, title, rule and column names.
    return 4;
}

void WriteCardCagePages(const CQelMap& map, CReportFile& file) {
    int n = 0;
    int page = 0;
    bool keepTogether = false;
    auto newPage = [&] {
        ++page;
        // One more for the empty line under the header: the header ends with a line end and each
        // row begins with one. The count on a new page therefore starts at 5.
        n = WriteCardCageHeader(page, file) + 1;
    };
    for (int cage = 0; cage < map.m_qelInfo.m_wCageCount; ++cage) {
        for (int slot = 0; slot < 16; ++slot) {
            // n is 0 before the first page and after a page was closed behind a card. Without
            // cages no header is written at all.
            if (n == 0) {
                keepTogether = false;
                newPage();
            }
            ReportLines lines;
            const int k = BuildCardCageLines(map, cage, slot, lines);
            // A free place gives -1 and writes nothing. At n = 70 four rows still fit and fill the
            // page to 74; five go to the next page.
            if (n + k > kCardCagePageLines) {
                // The card moves whole to the next page, which then breaks
                // nowhere inside a card.
                keepTogether = true;
                file.WriteString(kPageBreak);
                newPage();
            }
            for (const std::string& line : lines) {
                file.WriteString("\n" + line);
                ++n;
                // With keepTogether off the card was found to fit, so the count can reach the
                // limit only at its last row, not inside it.
                if (n == kCardCagePageLines && !keepTogether) {
                    file.WriteString(kPageBreak);
                    newPage();
                }
            }
            // Reached when a kept-together page is full after its card. The 0 makes the next slot
            // open a page and clear keepTogether.
            if (n >= kCardCagePageLines) {
                file.WriteString(kPageBreak);
                n = 0;
            }
        }
    }
}

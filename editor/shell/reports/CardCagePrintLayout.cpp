/*
 * Lays the card cage out as pages of numbered rows. BuildPrintPages walks every cage and its 16
 * slots, asks BuildPrintLines for the lines of each place and puts them on the current page,
 * opening a page with PageHeaderLines when none is open or a card does not fit. BuildPrintLines
 * joins a card's names, times, comments and redundant partner and leaves the breaking of comments
 * to WrapComment. The map is only read.
 */
#include "editor/shell/reports/CardCagePrintLayout.h"

#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"

namespace {

constexpr size_t kCommentPiece = 51;
// As wide as what stands before the name in a card's first row with a three-letter type: 9 for
// cage and slot, 3 blanks, 3 for the type, 3 blanks. Change both together.
const std::string kIndent(18, ' ');

const char* PrintTypeText(int type) {
    switch (type) {
        case 0:
            return " - ";
        case kCardTypeTrc:
            return "TRC";
        case kCardTypePic:
            return "PIC";
        case kCardTypeTri:
            return "TRI";
        case kCardTypeAdc:
            return "PIC-AD";
        default:
            return nullptr;
    }
}

// The partner's name and place, or zeros when no card carries the name.
std::string RedundantText(const CQelMap& map, const std::string& partner) {
    int cage = 0;
    int slot = 0;
    int type = 0;
    // Places are kept from 0 and shown from 1, so the zeros left for a missing partner cannot be
    // taken for a real place.
    if (const CCardDef* card = map.FindCard(partner)) {
        cage = card->m_card.m_wCage + 1;
        slot = card->m_card.m_wSlot + 1;
        type = card->GetCardType();
    }
    return "Redundant card:  " + partner + Printf(" (Cage %d - Slot %d - Type %d)", cage, slot, type);
}

}  // namespace

void WrapComment(std::string_view comment, ReportLines& lines) {
    std::string text;
    for (size_t i = 0; i < comment.size(); ++i) {
        if (comment[i] == '\r' && i + 1 < comment.size() && comment[i + 1] == '\n') {
            text += ' ';
            ++i;
        } else {
            text += comment[i];
        }
    }
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view piece = rest.substr(0, kCommentPiece);
        if (piece.size() < rest.size()) {
            const size_t blank = piece.rfind(' ');
            // The blank stays at the end of the piece, so no character is lost: with the last
            // blank of the first 51 at index 47, the piece takes 48 characters and the next starts
            // at index 48. Without a blank past index 0 the piece keeps its full 51, so the loop
            // still moves on.
            if (blank != std::string_view::npos && blank > 0) {
                piece = piece.substr(0, blank + 1);
            }
        }
        lines.push_back(kIndent + std::string(piece));
        rest.remove_prefix(piece.size());
    }
}

int BuildPrintLines(const CQelMap& map, int cage, int slot, ReportLines& lines) {
    const auto c = static_cast<uint16_t>(cage);
    const auto s = static_cast<uint16_t>(slot);
    const CCardDef* card = map.FindCardAt(c, s);
    if (card == nullptr) {
        return -1;
    }
    const char* type = PrintTypeText(card->GetCardType());
    if (type == nullptr) {
        return -1;
    }
    std::vector<std::string> names;
    std::vector<std::string> comments;
    std::vector<std::string> times;
    // A card without a list of lines is printed as one line under its map name, with its own
    // comment and time.
    if (card->ListLineNames(names) == 0) {
        names = {map.CardNameAt(c, s)};
    }
    if (card->ListLineComments(comments) == 0) {
        comments = {card->m_strComment};
    }
    if (card->ListLineTimes(times) == 0) {
        times = {card->m_time.Format(CCardDef::kLineTimeFormat)};
    }
    const size_t before = lines.size();
    const std::string place = Printf("%3d%6d", cage + 1, slot + 1);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string time = i < times.size() ? times[i] : std::string();
        if (i == 0) {
            // Cut to 35 and padded to 36, a name leaves at least one blank before the time.
            lines.push_back(place + "   " + type + "   " + CutPad(Cut(names[i], 35), 36) + time);
        } else {
            lines.push_back("");
            lines.push_back(kIndent + CutPad(Cut(names[i], 35), 36) + time);
        }
        if (i < comments.size()) {
            WrapComment(comments[i], lines);
        }
    }
    const std::string partner = card->GetBackupName();
    if (!partner.empty()) {
        lines.push_back("");
        lines.push_back(kIndent + RedundantText(map, partner));
    }
    // The empty separator lines count too, since BuildPrintPages decides by this number whether
    // the card fits.
    return static_cast<int>(lines.size() - before);
}

ReportLines PageHeaderLines(int page, int width) {
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    const std::string title = "CARD CAGE ASSIGNMENT";
    const std::string number = Printf("Page %3d", page);
    const size_t used = title.size() + number.size();
    // Title and number take 20 and 8 characters, so a width of 80 puts 52 blanks between them; up
    // to 28 they follow each other directly.
    return {std::string(w, '*'), title + std::string(w > used ? w - used : 0, ' ') + number,
            std::string(w, '*'), "Cage  Slot  Type  Name                                Last Modified"};
}

std::vector<CPrintPage> BuildPrintPages(const CQelMap& map, int linesPerPage, int width) {
    std::vector<CPrintPage> pages;
    int page = 0;
    int e = 0;  // the line on the page; 0 while no page is open
    bool keepTogether = false;
    auto startPage = [&] {
        ++page;
        pages.emplace_back();
        const ReportLines header = PageHeaderLines(page, width);
        for (size_t i = 0; i < header.size(); ++i) {
            pages.back().push_back({static_cast<int>(i), header[i]});
        }
        keepTogether = false;
    };
    for (int cage = 0; cage < map.m_qelInfo.m_wCageCount; ++cage) {
        for (int slot = 0; slot < 16; ++slot) {
            if (e == 0) {
                startPage();
                e = 4;
            }
            ++e;  // every slot takes one line before its card's lines
            ReportLines lines;
            // A free place gives -1 and no lines, so its one row stays empty. With 60 lines a page
            // and e at 50, a count of 10 still fits and 11 goes to a new page.
            const int count = BuildPrintLines(map, cage, slot, lines);
            if (e + count > linesPerPage) {
                // The card goes whole to a new page, which then breaks
                // nowhere inside a card.
                startPage();
                e = 5;
                // Must come after startPage, which clears the flag.
                keepTogether = true;
            }
            for (const std::string& line : lines) {
                pages.back().push_back({e, line});
                ++e;
                if (e == linesPerPage && !keepTogether) {
                    startPage();
                    e = 5;
                }
            }
            // Closes a page kept together once its card is complete; the next slot then opens a
            // new one.
            if (e >= linesPerPage) {
                e = 0;
            }
        }
        if (e != 0) {
            ++e;  // an empty line between cages
        }
    }
    return pages;
}

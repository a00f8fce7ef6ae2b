// The printed form of the card cage assignment: its pages on a small grid,
// and one print to a PDF file read back as text.

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "editor/shell/reports/CCardCagePrintDialog.h"
#include "editor/shell/reports/CardCagePrintLayout.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcEfjInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"
#include "tests/editor_reports/ReportFixture.h"

namespace {

// Checks the printed card cage assignment first as laid-out rows in memory and then as a real PDF.
// The fixture fills one cage with printed and unprinted kinds of card, and the tests work on that
// shared map. The PDF is read back by command line tools through RunCommand, which gathers what a
// command writes to standard output. It reports no exit status, and a pipe that cannot be opened
// gives an empty string, so a failing tool shows up as text that is not found.
std::string RunCommand(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return out;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        out.append(buffer.data(), n);
    }
    return out;
}

class CardCagePrintTest : public ReportFixture {
protected:
    // Cage and slot arguments count from zero while the printout counts from one: SPARE goes in at
    // 0, 5 and is printed as "Cage 1 - Slot 6". The expected rows below depend on these positions.
    CardCagePrintTest() {
        auto& trc = AddCard<CTrcInfo>("RADIO", kCardTypeTrc, 0, 0);
        trc.m_strComment = std::string(120, 'C');
        // The seconds do not reach the page: 9:05:07 is printed as "09:05 AM".
        trc.m_time = CTime(2001, 3, 14, 9, 5, 7);
        // The redundant card row needs both the flag and the name. The cage and slot printed in it
        // are those of the SPARE card added next.
        trc.m_nRedundant = 1;
        trc.m_strBackupName = "SPARE";
        AddCard<CTrcInfo>("SPARE", kCardTypeTrc, 0, 5);
        auto& tri = AddCard<CTriInfo>("TRI", kCardTypeTri, 0, 1);
        tri.m_receivers[0].m_strName = "RX-A";
        tri.m_receivers[1].m_strName = "RX-B";
        tri.m_receivers[2].m_strName = "RX-C";
        tri.m_receivers[1].m_strComment = "two words";
        for (auto& receiver : tri.m_receivers) {
            receiver.m_time = CTime(2002, 6, 1, 13, 30, 0);
        }
        AddCard<CTrcTelInfo>("TEL", kCardTypeTrTel, 0, 2);
        AddCard<CQplInfo>("QPL", kCardTypeQpl, 0, 3);
        AddCard<CQtiInfo>("QTI", kCardTypeQti, 0, 4);
        AddCard<CTrcEfjInfo>("EFJ", kCardTypeTrcEfj, 0, 6);
        AddCard<CCardDef>("CIC", kCardTypeCic, 0, 7);
    }
};

// A comment of 45 letters, a blank and 10 letters is 56 long, so it breaks after the blank, which
// stays at the end of the first piece. A word longer than 51 is cut hard: 120 gives 51, 51 and 18.
// A line end becomes one blank, and an empty comment gives no line at all, not even an indented
// one.
TEST_F(CardCagePrintTest, CommentsWrapAt51AfterTheLastBlank) {
    const std::string indent(18, ' ');
    struct Case {
        std::string comment;
        std::vector<std::string> pieces;
    } cases[] = {
        {std::string(120, 'x'), {std::string(51, 'x'), std::string(51, 'x'), std::string(18, 'x')}},
        {std::string(45, 'a') + " bbbbbbbbbb", {std::string(45, 'a') + " ", "bbbbbbbbbb"}},
        {"first\r\nsecond", {"first second"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ReportLines lines;
        WrapComment(c.comment, lines);
        std::vector<std::string> expected;
        for (const std::string& piece : c.pieces) {
            expected.push_back(indent + piece);
        }
        EXPECT_EQ(lines, expected) << c.comment;
    }
}

TEST_F(CardCagePrintTest, PagesOfTheSmallMap) {
    const std::vector<CPrintPage> pages = BuildPrintPages(map, 30, 80);
    ASSERT_EQ(pages.size(), 2u);
    const std::string stars(80, '*');
    const std::string indent(18, ' ');
    // Row numbers are stored with the text, so a gap can take two forms: rows 4 and 11 have no
    // entry, whereas rows 9, 13 and 16 are entries with empty text. The heading fills the width of
    // 80 exactly: 20 characters of title, 52 blanks and 8 for the page number.
    const std::vector<CPrintRow> first = {
        {0, stars},
        {1, "CARD CAGE ASSIGNMENT" + std::string(52, ' ') + "Page   1"},
        {2, stars},
        {3, "Cage  Slot  Type  Name                                Last Modified"},
        {5, "  1     1   TRC   RADIO" + std::string(31, ' ') + "03/14/01 09:05 AM"},
        {6, indent + std::string(51, 'C')},
        {7, indent + std::string(51, 'C')},
        {8, indent + std::string(18, 'C')},
        {9, ""},
        {10, indent + "Redundant card:  SPARE (Cage 1 - Slot 6 - Type 1)"},
        {12, "  1     2   TRI   RX-A" + std::string(32, ' ') + "06/01/02 01:30 PM"},
        {13, ""},
        {14, indent + "RX-B" + std::string(32, ' ') + "06/01/02 01:30 PM"},
        {15, indent + "two words"},
        {16, ""},
        {17, indent + "RX-C" + std::string(32, ' ') + "06/01/02 01:30 PM"},
    };
    // Stops the test before the loop could index past a shorter page. The page may hold more rows
    // than are listed; just the leading ones are compared.
    ASSERT_GE(pages[0].size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(pages[0][i].row, first[i].row) << i;
        EXPECT_EQ(pages[0][i].text, first[i].text) << i;
    }
    // TR-TEL, QPL, QTI, EFJ and CIC cards are not printed.
    for (const auto& page : pages) {
        for (const auto& row : page) {
            for (const char* absent : {"TEL", "QPL", "QTI", "EFJ", "CIC"}) {
                EXPECT_EQ(row.text.find(absent), std::string::npos) << row.text;
            }
        }
    }
    EXPECT_EQ(pages[1][1].text, "CARD CAGE ASSIGNMENT" + std::string(52, ' ') + "Page   2");
}

TEST_F(CardCagePrintTest, PrintsToPdfWithOnePagePerLayoutPage) {
    map.m_qelInfo.m_wCageCount = 8;  // more than one page
    CCardCagePrintDialog dialog;
    // The dialog gets a plain pointer to the fixture's map, which outlives it.
    dialog.m_pCardMap = &map;
    const std::string pdf = (temp / "cage.pdf").string();
    dialog.Printer().setOutputFormat(QPrinter::PdfFormat);
    dialog.Printer().setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(dialog.PrintCardCageAssignment());
    // The quotes keep the path one shell word, and error output is dropped so that a failure
    // leaves the text empty.
    const std::string info = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t pagesAt = info.find("Pages:");
    // Must stop here when the label is missing, since the number is then cut out at an offset from
    // the position found.
    ASSERT_NE(pagesAt, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pagesAt + 6)), dialog.PagesPrinted());
    // The text as laid out, with every run of blanks made one (the reader
    // guesses blanks from the glyph positions).
    std::string text;
    for (const char c : RunCommand("pdftotext -layout '" + pdf + "' - 2>/dev/null")) {
        // A blank is dropped when the text so far already ends in one, so "Page   1" is searched
        // for as "Page 1". Line ends are kept.
        if (c != ' ' || text.empty() || text.back() != ' ') {
            text += c;
        }
    }
    EXPECT_NE(text.find("CARD CAGE ASSIGNMENT"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 1"), std::string::npos);
    EXPECT_NE(text.find("Page 2"), std::string::npos);
    EXPECT_GE(dialog.PagesPrinted(), 2);
    EXPECT_NE(text.find("Redundant card: SPARE (Cage 1 - Slot 6 - Type 1)"), std::string::npos) << text;
    EXPECT_NE(text.find("1 1 TRC RADIO 03/14/01 09:05 AM"), std::string::npos);
    EXPECT_NE(text.find(std::string(51, 'C')), std::string::npos);
    EXPECT_EQ(text.find("QPL"), std::string::npos);
}

// Without a map the call fails silently; with a file in a directory that was not made it fails
// with a message. The single entry in Asked() after both calls proves that the first one asked
// nothing.
TEST_F(CardCagePrintTest, NoMapOrUnusablePrinterPrintsNothing) {
    CCardCagePrintDialog dialog;
    EXPECT_FALSE(dialog.PrintCardCageAssignment());
    dialog.m_pCardMap = &map;
    dialog.Printer().setOutputFormat(QPrinter::PdfFormat);
    dialog.Printer().setOutputFileName(QString::fromStdString((temp / "missing" / "x.pdf").string()));
    // The answer has to be queued before the call, because the message is put while printing
    // starts.
    host->SetNextAnswer(IDOK);
    EXPECT_FALSE(dialog.PrintCardCageAssignment());
    ASSERT_EQ(host->Asked().size(), 1u);
    EXPECT_EQ(host->Asked()[0].text, "The print job of copy 1 of 1 could not start.");
}

TEST_F(CardCagePrintTest, PropertiesButtonIsHidden) {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    CCardCagePrintDialog::OnInitDialog(dialog);
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text().contains("Properties")) {
            // The dialog is not shown, so isVisible() would be false for its buttons anyway.
            // isHidden() tells whether a button was hidden explicitly.
            EXPECT_TRUE(button->isHidden());
        }
    }
}

}  // namespace

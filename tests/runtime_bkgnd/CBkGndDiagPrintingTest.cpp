/*
 * Prints error lines and statistics reports through the diagnostics processor and checks the 224
 * (0xE0) packets that reach the printers. Text and records are put into rings, a step sends at
 * most one line to a printer, and the next line waits until that printer acknowledges with 224/1.
 * The two channels can share one PIC or use two, which decides whether an error line breaks off a
 * report.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/threads/CDiagRecordRing.h"
#include "runtime/core/threads/CDiagTextRing.h"
#include "tests/runtime_bkgnd/BkGndDiagFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BkGndDiagPrintingTest : public BkGndDiagFixture {
protected:
    void SetUp() override {
        AddCards();
        MakeScp();
        SetDiagSetting(0, 0);  // no polling: the printers alone
    }

    // The diagnostics printer, and the statistics printer on "PRINTPIC" or
    // on another PIC, then the processor.
    void SetUpPrinters(bool sharedPic, uint16_t diagWord = 0) {
        CQelInfo& settings = TheCardTable().m_qelInfo;
        settings.m_wDiagPrintSwitch = diagWord;
        settings.m_strDiagPrintPrimary = "PRINTPIC";
        settings.m_wStatsPrintSwitch = 0;
        settings.m_strStatsPrintPrimary = sharedPic ? "PRINTPIC" : "POS1";
        MakeDiag();
        diag->ResumeSupervision();
    }

    static void PutText(const std::string& line) { ThePositionRuntime().Part<CDiagTextRing>().Put(line); }

    // Takes everything sent so far and keeps only opcode 0xE0, so other packets from the same
    // steps are gone afterwards.
    std::vector<std::string> PrintLines() {
        std::vector<std::string> out;
        for (const std::string& packet : sender.Take()) {
            if (packet.substr(12, 2) == "E0") {
                out.push_back(packet);
            }
        }
        return out;
    }
};

TEST_F(BkGndDiagPrintingTest, ALineGoesToThePrinterAndTheNextWaitsForItsAcknowledgement) {
    SetUpPrinters(false);
    PutText("ABC");
    PutText("DE");
    Step();
    // The payload is 01, a count and the text with a closing CR. For ABC the count is 4 and the
    // payload length 6, always two more than the count.
    EXPECT_THAT(PrintLines(), ElementsAre("00 12 00 15 E0 00 06 01 04 41 42 43 0D"));
    Step();
    EXPECT_THAT(PrintLines(), IsEmpty());
    Receive(kPrinter, 224, 1);
    Step();
    EXPECT_THAT(PrintLines(), ElementsAre("00 12 00 15 E0 00 05 01 03 44 45 0D"));
}

TEST_F(BkGndDiagPrintingTest, EveryFiftyNinthLineEndsTheSheetAndAnErrorEndsASharedReport) {
    SetUpPrinters(true);
    // 58 lines, each acknowledged, so that ABC is the 59th and last line of the sheet.
    for (int i = 0; i < 58; ++i) {
        PutText("L");
        Step();
        Receive(kPrinter, 224, 1);
    }
    sender.Take();
    stats.report = {"R1", "R2"};
    // A print request from another position builds the report here, but R1 and R2 have to wait on
    // the same printer.
    Receive(kPrinter, 160, 0);
    PutText("ABC");
    Step();
    // Four control bytes come first, starting with the 0x12 that ends condensed print, as the line
    // breaks into a report. ABC follows, then the form feed 0x0C for the full sheet and the CR, 9
    // bytes in all.
    EXPECT_THAT(PrintLines(), ElementsAre("00 12 00 15 E0 00 0B 01 09 12 1B 2D 00 41 42 43 0C 0D"));
    EXPECT_THAT(stats.Calls(), ElementsAre("build:01", "cancel"));
    Receive(kPrinter, 224, 1);
    Step();
    // The report was cancelled and not just put off: the printer is free again and R1 still does
    // not come.
    EXPECT_THAT(PrintLines(), IsEmpty());
}

TEST_F(BkGndDiagPrintingTest, AnErrorRecordIsPrintedAsTheLogFormatsIt) {
    SetUpPrinters(false);
    CErrorRecord record;
    record.code = 201;
    record.location = kTrc;
    record.raisedAt = static_cast<uint32_t>(CTime::GetCurrentTime().GetTime());
    CDiagRecordRing::Record bytes{};
    record.Encode(bytes.data());
    // Records have a ring of their own and are put there encoded. They become text only when
    // printed, by the same FormatRecord that gives the expected line.
    ThePositionRuntime().Part<CDiagRecordRing>().Put(bytes);
    Step();
    const std::vector<std::string> lines = PrintLines();
    ASSERT_EQ(lines.size(), 1U);
    const std::string text = log.FormatRecord(record);
    std::vector<uint8_t> expected = {0x00,
                                     0x12,
                                     0x00,
                                     0x15,
                                     0xE0,
                                     0x00,
                                     static_cast<uint8_t>(text.size() + 3),
                                     0x01,
                                     static_cast<uint8_t>(text.size() + 1)};
    expected.insert(expected.end(), text.begin(), text.end());
    expected.push_back(0x0D);
    EXPECT_EQ(lines[0], HexText(expected));
}

TEST_F(BkGndDiagPrintingTest, TheReportGoesToItsOwnPrinterLineByLine) {
    SetUpPrinters(false);
    stats.report = {"R1", "R2"};
    diag->Printers().BuildStatisticsReport();
    Step();
    EXPECT_THAT(PrintLines(), ElementsAre("00 15 00 15 E0 00 05 01 03 52 31 0D"));
    // The acknowledgement must come from the printer that got the line, here the own PIC.
    Receive(kOwn, 224, 1);
    Step();
    EXPECT_THAT(PrintLines(), ElementsAre("00 15 00 15 E0 00 05 01 03 52 32 0D"));
    Receive(kOwn, 224, 1);
    Step();
    // After the last line is acknowledged nothing more is sent, not even an empty closing line.
    Step();
    EXPECT_THAT(PrintLines(), IsEmpty());
}

// The report prints condensed between its 0x0F and 0x12 lines: its wide
// lines (to column 115) go whole, a line in normal print is cut at 80
// characters.
TEST_F(BkGndDiagPrintingTest, CondensedReportLinesKeepTheirWidthOthersAreCutAtEighty) {
    SetUpPrinters(false);
    const std::string wide(115, 'W');
    const std::string plain(100, 'P');
    stats.report = {"\x0F", wide + "\r", "\x12", plain};
    diag->Printers().BuildStatisticsReport();
    std::vector<size_t> textSizes;
    for (int i = 0; i < 4; ++i) {
        Step();
        const std::vector<std::string> lines = PrintLines();
        ASSERT_EQ(lines.size(), 1U) << i;
        // "00 15 00 15 E0 00 LL 01 NN ...": NN text bytes with the closing CR.
        textSizes.push_back(std::stoul(lines[0].substr(24, 2), nullptr, 16) - 1);
        Receive(kOwn, 224, 1);
    }
    // The wide line gives 116 because its own CR is kept and counted beside the closing one. The
    // 0x0F and 0x12 lines are printed as lines of one character, and the 100 P's are cut to 80.
    EXPECT_THAT(textSizes, ElementsAre(1U, 116U, 1U, 80U));

    // A new report starts in normal print until it switches.
    stats.report = {plain};
    Step();
    diag->Printers().BuildStatisticsReport();
    Step();
    const std::vector<std::string> again = PrintLines();
    ASSERT_EQ(again.size(), 1U);
    EXPECT_EQ(std::stoul(again[0].substr(24, 2), nullptr, 16) - 1, 80U);
}

TEST_F(BkGndDiagPrintingTest, NothingIsPrintedByAPositionThatDoesNotSuperviseOrOnAChannelSwitchedOff) {
    // The 1 switches the diagnostics channel off, so ABC goes nowhere although this position
    // supervises.
    SetUpPrinters(false, 1);
    PutText("ABC");
    Step();
    EXPECT_THAT(PrintLines(), IsEmpty());
    ThePositionState().ClearScp();
    SetUpPrinters(false);
    Step();
    EXPECT_THAT(PrintLines(), IsEmpty());
}

TEST_F(BkGndDiagPrintingTest, APrinterOffLineAndBackIsLogged) {
    SetUpPrinters(false);
    // Sub-type 2 reports a printer off line and 3 back on line. The error code depends on the
    // channel the sender serves: 223 for diagnostics, 224 for statistics.
    Receive(kPrinter, 224, 2);
    EXPECT_THAT(ActiveErrors(), ElementsAre("223@18"));
    Receive(kPrinter, 224, 3);
    EXPECT_THAT(ActiveErrors(), IsEmpty());
    Receive(kOwn, 224, 2);
    EXPECT_THAT(ActiveErrors(), ElementsAre("224@21"));
}

TEST_F(BkGndDiagPrintingTest, StatisticsMessagesReachEveryPosition) {
    SetUpPrinters(false);
    // Each message does two things: it goes to every position as 160 or 161, and it is carried out
    // here as well.
    diag->Printers().OnPrintStatisticsMessage();
    diag->Printers().OnClearStatisticsMessage();
    EXPECT_THAT(sender.Take(), ElementsAre("80 00 00 15 A0 00 00", "80 00 00 15 A1 00 00"));
    EXPECT_THAT(stats.Calls(), ElementsAre("build:01", "clear:0-4"));
}

}  // namespace

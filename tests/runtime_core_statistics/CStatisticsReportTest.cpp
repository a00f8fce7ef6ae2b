/*
 * Builds statistics reports from known counters and compares them with the expected text, line by
 * line, down to control characters and exact widths. The layout tests fill the card table, build
 * the records, store counters as encoded records and read the finished report through Lines(). The
 * last two tests turn to the hand-over between screen and printer: a report built for printing
 * stays pending until its lines are taken or it is cancelled, and the lock held for the screen
 * makes a print wait.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "StatisticsFixture.h"

namespace {

// A report row: the name in 13 columns, a space, the label, then the values
// from column 20, each in 16 of its 19 columns, the last three blank.
std::string ReportRow(const std::string& name, const std::string& label,
                      const std::vector<std::string>& values) {
    // Resizing cuts as well as pads, so a name of more than 14 characters would lose its end.
    // Three values give 20 + 3 * 19 = 77 characters; unlike a heading line, a row has no carriage
    // return.
    std::string row = name;
    row.resize(14, ' ');
    row += label;
    row.resize(20, ' ');
    for (const std::string& value : values) {
        row += value + "   ";
    }
    return row;
}

// Each title must be 19 characters wide to stand over its value column, so three titles give 20 +
// 3 * 19 + 1 = 78 characters with the carriage return.
std::string Headings(const std::vector<std::string>& titles) {
    std::string line(20, ' ');
    for (const std::string& title : titles) {
        line += title;
    }
    return line + "\r";
}

class StatisticsReportTest : public StatisticsFixture {
protected:
    // Every period of the record with `key` at `count` and `seconds`, both halves.
    void SetCounts(uint16_t key, int32_t count, int32_t seconds) {
        // The counters go in through the 90-byte form, and StoreRecord finds the target by its
        // key, so the records have to be built before this is called.
        CStatsRecord record;
        record.key = key;
        for (size_t k = 0; k < 5; ++k) {
            record.receive[k] = {count, seconds};
            record.transmit[k] = {count, seconds};
        }
        std::array<uint8_t, 90> bytes{};
        record.Encode(bytes);
        // A failed ASSERT leaves only this helper; the calling test still runs on.
        ASSERT_TRUE(store.StoreRecord(bytes));
    }
};

TEST_F(StatisticsReportTest, TheEachDayReportLineByLine) {
    auto* trc = AddCardDefinition<CTrcInfo>("Fire Disp", 0, 1, table);
    trc->m_nStatisticsGroup = 1;
    auto* qpl = AddCardDefinition<CQplInfo>("QPL", 0, 4, table);
    qpl->SetLineName("Admin 1", 1);
    Settings(3, false, false);
    Build();
    CStatsRecord record;
    record.key = 0x0001;
    for (size_t k = 0; k < 5; ++k) {
        // 3725 seconds are 1 * 3600 + 2 * 60 + 5, shown as 1:02:05. The transmit half is left
        // alone, so the Tx rows show the zero form, which has no hours or minutes.
        record.receive[k] = {4, 3725};
    }
    std::array<uint8_t, 90> bytes{};
    record.Encode(bytes);
    ASSERT_TRUE(store.StoreRecord(bytes));

    store.BuildReport(At(2024, 3, 5, 0, 0, 2), false, false);
    const std::string value = "    4    1:02:05";
    const std::string zero = "    0        :00";
    const std::vector<std::string> expected = {
        "\x0F",
        "\x0C",
        "Statistics Report    03/05/24     00:00:02          Page Number  1\r\r",
        Headings({"       DAY         ", "       WEEK        ", "       MONTH       "}),
        Headings({"  COUNT     TIME   ", "  COUNT     TIME   ", "  COUNT     TIME   "}),
        "\rGroup Number:  1",
        ReportRow("Fire Disp", "Rx", {value, value, value}),
        ReportRow("", "Tx", {zero, zero, zero}),
        ReportRow("Total Rx", "", {value, value, value}),
        ReportRow("Total Tx", "", {zero, zero, zero}),
        "\r",
        ReportRow("Admin 1", "Tel", {zero, zero, zero}),
        ReportRow("", "Tel", {zero, zero, zero}),
        ReportRow("", "Tel", {zero, zero, zero}),
        ReportRow("", "Tel", {zero, zero, zero}),
        ReportRow("Total Tel", "", {zero, zero, zero}),
        "\x0C",
        "\x12",
    };
    const auto lines = Lines();
    // The sizes must agree before the loop, which indexes both lists by the same number.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << i;
    }
    EXPECT_EQ(lines[2].size(), 68U);
    EXPECT_EQ(lines[3].size(), 78U);  // to column 77, then a carriage return
    EXPECT_EQ(lines[6].size(), 77U);
    EXPECT_EQ(lines[6].substr(0, 36), "Fire Disp     Rx        4    1:02:05");
}

// Interval 0 selects all five columns, and with no cards the report shrinks to its frame: two
// control lines, title, two heading lines, two empty position parts, the telephone total and two
// closing control lines, ten in all.
TEST_F(StatisticsReportTest, WithoutCardsDisabledShowsEveryPeriodAndAZeroTelephoneTotal) {
    Settings(0, true, false);
    Build();
    store.BuildReport(At(2024, 3, 5, 9, 15, 0), false, false);
    const auto lines = Lines();
    const std::string zero = "    0        :00";
    ASSERT_EQ(lines.size(), 10U);
    EXPECT_EQ(lines[3], Headings({"       HOUR        ", "       SHIFT       ", "       DAY         ",
                                  "       WEEK        ", "       MONTH       "}));
    EXPECT_EQ(lines[5], "\r");  // the positions' parts, with no positions
    EXPECT_EQ(lines[6], "\r");
    EXPECT_EQ(lines[7], ReportRow("Total Tel", "", {zero, zero, zero, zero, zero}));
    EXPECT_EQ(lines[7].size(), 115U);
    // On screen: printer control lines are empty, carriage returns break lines.
    EXPECT_EQ(store.GetReportLine(0), "");
    EXPECT_EQ(store.GetReportLine(1), "");
    EXPECT_EQ(store.GetReportLine(2),
              "Statistics Report    03/05/24     09:15:00          Page Number  1\n\n");
    EXPECT_EQ(store.GetReportLine(5), "\n");
    // Index 10 is one past the last line; it and a negative index give an empty text.
    EXPECT_EQ(store.GetReportLine(10), "");
    EXPECT_EQ(store.GetReportLine(-1), "");
}

TEST_F(StatisticsReportTest, PositionsAndGroupsFollowTheSettings) {
    AddCards();
    Settings(4, true, false);  // each week: WEEK and MONTH
    Build();
    SetCounts(kPos1, 2, 60);
    // Key 0x2003 is receiver 2 of the TRI, "RX B". Its 7200 seconds must appear nowhere in the
    // grouped report, not even in a total, since it belongs to no group.
    SetCounts(0x2003, 1, 7200);
    const std::string one = "    1    2:00:00";
    const std::string two = "    2    0:01:00";
    const std::string zero = "    0        :00";

    store.BuildReport(now, false, false);
    auto lines = Lines();
    const std::vector<std::string> grouped = {
        ReportRow("POS1", "Tx", {two, two}),
        ReportRow("POS2", "Tx", {zero, zero}),
        "\r",
        ReportRow("POS1", "Tel", {two, two}),
        ReportRow("POS2", "Tel", {zero, zero}),
        "\rGroup Number:  1",
        ReportRow("Fire Disp", "Rx", {zero, zero}),
        ReportRow("", "Tx", {zero, zero}),
        ReportRow("RX A", "Rx", {zero, zero}),
        ReportRow("Total Rx", "", {zero, zero}),
        ReportRow("Total Tx", "", {zero, zero}),
        "\rGroup Number:  2",
        ReportRow("RX C", "Rx", {zero, zero}),
        ReportRow("Total Rx", "", {zero, zero}),
        ReportRow("Total Tx", "", {zero, zero}),
        "\r",
    };
    // The first five lines are two control lines, the title and two heading lines, so the part
    // that depends on the settings starts at index 5.
    ASSERT_GE(lines.size(), 5 + grouped.size());
    for (size_t i = 0; i < grouped.size(); ++i) {
        EXPECT_EQ(lines[5 + i], grouped[i]) << i;
    }

    // "RX B" (group None) shows only with "Print All Channels", in the one
    // unnumbered group.
    table.m_qelInfo.m_nPrintAllChannels = 1;
    // The flags are changed in the table, so the records are built again before the next report.
    table.m_qelInfo.m_nPrintPositionStats = 0;
    store.BuildRecords(table);
    // Stored anew, so the expected rows do not rest on counters surviving the rebuild.
    SetCounts(0x2003, 1, 7200);
    store.BuildReport(now, false, false);
    lines = Lines();
    const std::vector<std::string> all = {
        "\r",
        ReportRow("Fire Disp", "Rx", {zero, zero}),
        ReportRow("", "Tx", {zero, zero}),
        ReportRow("RX A", "Rx", {zero, zero}),
        ReportRow("RX B", "Rx", {one, one}),
        ReportRow("RX C", "Rx", {zero, zero}),
        ReportRow("Total Rx", "", {one, one}),
        ReportRow("Total Tx", "", {one, one}),  // both halves of every record are summed
        "\r",
    };
    ASSERT_GE(lines.size(), 5 + all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(lines[5 + i], all[i]) << i;
    }
}

TEST_F(StatisticsReportTest, APageHeaderFollowsTheSixtyFourthLine) {
    for (uint16_t slot = 0; slot < 30; ++slot) {
        // Thirty channels need two cages of 16 slots: number 17, for example, goes to cage 1, slot
        // 1. At two rows each they give 60 record lines, enough to run over the first page.
        AddCardDefinition<CTrcInfo>("T" + std::to_string(slot), slot / 16, slot % 16, table)
            ->m_nStatisticsGroup = 1;
    }
    Settings(0, false, false);
    Build();
    store.BuildReport(now, false, false);
    const auto lines = Lines();
    // Header 4 + headings 8 + group heading 3: the 49th record line (the
    // 25th channel's Rx line) brings the page to 64.
    const size_t rx25 = 6 + 48;
    ASSERT_GT(lines.size(), rx25 + 3);
    EXPECT_EQ(lines[rx25].substr(14, 2), "Rx");
    EXPECT_EQ(lines[rx25 + 1], "\x0C");
    EXPECT_NE(lines[rx25 + 2].find("Page Number  2\r\r"), std::string::npos);
    // The break falls between the two rows of one channel, and the new page goes on with the Tx
    // row straight after its title, without the column headings.
    EXPECT_EQ(lines[rx25 + 3].substr(14, 2), "Tx");
}

TEST_F(StatisticsReportTest, APendingReportIsHandedOutLineByLineAndKeepsTheScreenAway) {
    AddCards();
    Build();
    store.BuildReport(now, false, false);
    std::string line;
    EXPECT_FALSE(store.NextReportLine(line));
    // False means the lock was taken and must be given back with Unlock; true means a print is
    // pending and, as below, no Unlock follows.
    ASSERT_FALSE(store.LockUnlessPrinting());
    store.Unlock();

    store.BuildReport(now, false, true);
    // Lines() copies the report without taking anything from it, so the hand-out can be compared
    // with it from the first line.
    const auto lines = Lines();
    EXPECT_TRUE(store.LockUnlessPrinting());
    for (const std::string& expected : lines) {
        ASSERT_TRUE(store.NextReportLine(line));
        EXPECT_EQ(line, expected);
    }
    // Taking the last line ends the pending state by itself; CancelReport below ends it after just
    // one line.
    EXPECT_FALSE(store.IsReportPending());
    EXPECT_FALSE(store.NextReportLine(line));

    store.BuildReport(now, false, true);
    ASSERT_TRUE(store.NextReportLine(line));
    store.CancelReport();
    EXPECT_FALSE(store.NextReportLine(line));
    ASSERT_FALSE(store.LockUnlessPrinting());
    store.Unlock();
}

TEST_F(StatisticsReportTest, AScreenReportHoldsOffAPrintUntilUnlocked) {
    AddCards();
    Build();
    ASSERT_FALSE(store.LockUnlessPrinting());
    // The thread that holds the lock can still build its own report.
    store.BuildReport(now, false, false);
    std::atomic<bool> printed = false;
    std::thread printer([&] {
        store.BuildReport(now, false, true);
        printed = true;
    });
    // Gives the printer thread time to reach the lock. A thread that starts late cannot fail the
    // checks below, it only makes them prove less.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(printed.load());
    EXPECT_FALSE(store.IsReportPending());
    store.Unlock();
    // Joining first makes sure the print has been built before the last check.
    printer.join();
    EXPECT_TRUE(store.IsReportPending());
}

}  // namespace

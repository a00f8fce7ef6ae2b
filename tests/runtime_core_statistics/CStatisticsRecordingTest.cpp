#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "StatisticsFixture.h"
#include "tests/support/CLogCapture.h"

namespace {

using StatisticsRecordsTest = StatisticsFixture;

TEST_F(StatisticsRecordsTest, RecordsFollowCageSlotAndChannelWithTheirKeys) {
    AddCards();
    Build();
    const std::vector<uint16_t> keys = {0x0001, 0x0002, 0x1003, 0x2003, 0x3003,
                                        0x1004, 0x2004, 0x3004, 0x4004, 0x0012};
    ASSERT_EQ(store.RecordCount(), static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store.Record(static_cast<int>(i)).key, keys[i]) << i;
        EXPECT_EQ(store.IndexOfKey(keys[i]), static_cast<int>(i));
    }
    // Cages beyond the configured count are not scanned.
    table.m_qelInfo.m_wCageCount = 1;
    store.BuildRecords(table);
    EXPECT_EQ(store.RecordCount(), 9);
}

TEST_F(StatisticsRecordsTest, ARecordGoesOutAndComesBackAsNinetyLittleEndianBytes) {
    AddCards();
    Build();
    CStatsRecord record;
    record.key = 0x2003;
    record.receiveStart = 0x01020304;
    record.transmitStart = 0xA0B0C0D0;
    for (size_t k = 0; k < 5; ++k) {
        record.receive[k] = {static_cast<int32_t>(k + 1), static_cast<int32_t>(0x100 * (k + 1))};
        record.transmit[k] = {static_cast<int32_t>(k + 11), -1};
    }
    std::array<uint8_t, 90> bytes{};
    record.Encode(bytes);
    EXPECT_EQ(bytes[0], 0x03);
    EXPECT_EQ(bytes[1], 0x20);
    EXPECT_EQ((std::array<uint8_t, 4>{bytes[2], bytes[3], bytes[4], bytes[5]}),
              (std::array<uint8_t, 4>{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(bytes[6], 0xD0);
    EXPECT_EQ(bytes[9], 0xA0);
    EXPECT_EQ(bytes[10], 1);     // receive hour count
    EXPECT_EQ(bytes[15], 0x01);  // receive hour seconds 0x100
    EXPECT_EQ(bytes[42], 5);     // receive month count
    EXPECT_EQ(bytes[50], 11);    // transmit hour count
    EXPECT_EQ(bytes[86], 0xFF);  // transmit month seconds
    EXPECT_EQ(bytes[89], 0xFF);

    ASSERT_TRUE(store.StoreRecord(bytes));
    std::array<uint8_t, 90> out{};
    ASSERT_TRUE(store.GetRecord(store.IndexOfKey(0x2003), out));
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(RecordOf(0x2003), record);

    // No record has the key: nothing changes; indices outside give nothing.
    bytes[0] = 0x09;
    EXPECT_FALSE(store.StoreRecord(bytes));
    EXPECT_FALSE(store.GetRecord(store.RecordCount(), out));
    EXPECT_FALSE(store.GetRecord(-1, out));
}

TEST_F(StatisticsRecordsTest, RecordsAndLinesBeyondTheStoreAreLeftOutAndLoggedOnce) {
    auto statisticsLines = [](CLogCapture& log) {
        size_t count = 0;
        for (const std::string& line : log.Take()) {
            count += line.starts_with("statistics:") ? 1 : 0;
        }
        return count;
    };
    CLogCapture log;
    // 16 cages of QPL cards: 1024 lines.
    CCardTable lines;
    lines.m_qelInfo.m_wCageCount = 16;
    // 16 cages of TRCs: 256 records, two report lines each.
    CCardTable channels;
    channels.m_qelInfo.m_wCageCount = 16;
    channels.m_qelInfo.m_nPrintAllChannels = 1;
    for (uint16_t cage = 0; cage < 16; ++cage) {
        for (uint16_t slot = 0; slot < 16; ++slot) {
            const std::string name = std::to_string(cage * 16 + slot);
            AddCardDefinition<CQplInfo>("Q" + name, cage, slot, lines);
            AddCardDefinition<CTrcInfo>("T" + name, cage, slot, channels);
        }
    }
    lines.BuildCardTable(&lines);
    store.BuildRecords(lines);
    store.BuildRecords(lines);
    EXPECT_EQ(store.RecordCount(), CStatistics::kMaxRecords);
    EXPECT_EQ(store.Record(255).key, 0x403F);
    EXPECT_EQ(statisticsLines(log), 1U);

    channels.BuildCardTable(&channels);
    store.BuildRecords(channels);
    EXPECT_EQ(store.RecordCount(), CStatistics::kMaxRecords);
    store.BuildReport(now, false, false);
    store.BuildReport(now, false, false);
    const auto report = Lines();
    ASSERT_EQ(report.size(), 512U);
    EXPECT_EQ(report[510], "\x0C");
    EXPECT_EQ(report[511], "\x12");
    EXPECT_EQ(statisticsLines(log), 1U);
}

TEST_F(StatisticsRecordsTest, ShiftStartsFollowThePlan) {
    struct Case {
        int twelveHour;
        int first;
        int count;
        std::array<int, 3> starts;
    };
    const Case cases[] = {
        {0, 6, 3, {6, 14, 22}},
        {0, 10, 3, {10, 18, 2}},
        {1, 6, 2, {6, 18, -1}},
        {1, 11, 2, {11, 23, -1}},
    };
    for (const Case& c : cases) {
        store.SetPrintIntervals(2, 0, 10);
        store.SetPrintIntervals(2, c.twelveHour, c.first);
        EXPECT_EQ(store.ShiftCount(), c.count);
        EXPECT_EQ(store.ShiftStarts(), c.starts);
        EXPECT_EQ(store.GetPrintIntervals(), (std::array<int, 3>{2, c.twelveHour, c.first}));
    }
    // 12-hour shifts from 6: due at 6:00 and 18:00 only, whatever the 8-hour
    // plan had stored.
    store.SetPrintIntervals(2, 0, 2);  // 2, 10, 18
    store.SetPrintIntervals(2, 1, 6);
    for (int hour = 0; hour < 24; ++hour) {
        EXPECT_EQ(store.IsPrintDue(At(2024, 3, 5, hour, 0, 1)), hour == 6 || hour == 18) << hour;
    }
}

using StatisticsRecordingTest = StatisticsFixture;

TEST_F(StatisticsRecordingTest, AReceiveAddsOneAndItsSecondsToEveryPeriod) {
    AddCards();
    Build();
    now = At(2024, 3, 5, 10, 10, 0);
    CallLight(kTrc, 0, true);
    EXPECT_EQ(RecordOf(kTrc).receiveStart, static_cast<uint32_t>(now.GetTime()));
    now = CTime(now.GetTime() + 75);
    CallLight(kTrc, 0, false);
    // A second end adds nothing.
    CallLight(kTrc, 0, false);
    const CStatsRecord record = RecordOf(kTrc);
    EXPECT_EQ(record.receiveStart, 0U);
    for (const auto& period : record.receive) {
        EXPECT_EQ(period.count, 1);
        EXPECT_EQ(period.seconds, 75);
    }
    // A TRI receiver counts under its own key.
    CallLight(kTri, 3, true);
    now = CTime(now.GetTime() + 5);
    CallLight(kTri, 3, false);
    EXPECT_EQ(RecordOf(0x3003).receive[4].seconds, 5);
    EXPECT_EQ(RecordOf(0x1003).receive[4].count, 0);
}

TEST_F(StatisticsRecordingTest, ATransmissionCountsForTheChannelAndThePosition) {
    AddCards();
    Build();
    ChannelBusy(kTrc, kPos2, true);
    now = CTime(now.GetTime() + 12);
    ChannelBusy(kTrc, kPos2, false);
    EXPECT_EQ(RecordOf(kTrc).transmit[0].count, 1);
    EXPECT_EQ(RecordOf(kTrc).transmit[0].seconds, 12);
    EXPECT_EQ(RecordOf(kPos2).transmit[3].seconds, 12);
    EXPECT_EQ(RecordOf(kPos1).transmit[3].count, 0);

    // Talk delay and PA busy, a position that is no PIC, a clock gone back:
    // nothing at all.
    ChannelBusy(kTrc, kPos1, true, 3);
    ChannelBusy(kTrc, kPos1, true, 4);
    EXPECT_EQ(RecordOf(kTrc).transmitStart, 0U);
    ChannelBusy(kTrc, kTri, true);
    EXPECT_EQ(RecordOf(kTrc).transmitStart, 0U);
    ChannelBusy(kTrc, kPos1, true);
    now = CTime(now.GetTime() - 30);
    ChannelBusy(kTrc, kPos1, false);
    EXPECT_EQ(RecordOf(kTrc).transmit[0].count, 1);
    EXPECT_EQ(RecordOf(kPos1).transmit[0].count, 0);
}

TEST_F(StatisticsRecordingTest, ACallFromStateOneToTwoAddsOneToLineAndPosition) {
    AddCards();
    Build();
    LineState(kQpl, 1, 1, kPos1);  // line 2
    EXPECT_NE(RecordOf(0x2004).transmitStart, 0U);
    EXPECT_NE(RecordOf(kPos1).receiveStart, 0U);
    now = CTime(now.GetTime() + 100);
    LineState(kQpl, 1, 2, kPos1);
    LineState(kQpl, 1, 2, kPos1);  // a following end adds nothing
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(RecordOf(0x2004).transmit[k].count, 1);
        EXPECT_EQ(RecordOf(0x2004).transmit[k].seconds, 100);
        EXPECT_EQ(RecordOf(kPos1).receive[k].count, 1);
        EXPECT_EQ(RecordOf(kPos1).receive[k].seconds, 100);
    }
    EXPECT_EQ(RecordOf(0x2004).transmitStart, 0U);
    EXPECT_EQ(RecordOf(kPos1).receiveStart, 0U);

    // State 0 ends too; other states change nothing; a line beyond 4 none.
    LineState(kQpl, 0, 1, kPos1);
    LineState(kQpl, 0, 7, kPos1);
    now = CTime(now.GetTime() + 4);
    LineState(kQpl, 0, 0, kPos1);
    EXPECT_EQ(RecordOf(0x1004).transmit[0].seconds, 4);
    LineState(kQpl, 4, 1, kPos1);
    LineState(kTrc, 15, 1, kPos1);
    EXPECT_EQ(RecordOf(kTrc).transmitStart, 0U);
}

// An event running across a boundary keeps its time before the boundary in
// the periods that go on, and counts once, with its time since the boundary,
// in the periods that began there. The same holds for both halves of every
// record: a channel's receive, a line's call and the position on it.
TEST_F(StatisticsRecordingTest, AnEventRunningAcrossABoundaryCountsInEveryPeriodItRanIn) {
    using Period = CStatsRecord::Period;
    struct Case {
        const char* name;
        CTime start;
        std::vector<CTime> polls;
        CTime end;
        std::array<Period, 5> periods;  // hour .. month
    };
    // Shifts at 0, 8 and 16; 2024-03-10 and 2024-09-01 are Sundays. Each
    // case has boundaries of its own: a boundary clears once.
    const Case cases[] = {
        {"the hour",
         At(2024, 3, 5, 10, 59, 50),
         {At(2024, 3, 5, 11, 0, 2)},
         At(2024, 3, 5, 11, 0, 30),
         {{{1, 30}, {1, 40}, {1, 40}, {1, 40}, {1, 40}}}},
        {"midnight, with the day and a shift",
         At(2024, 3, 5, 23, 59, 30),
         {At(2024, 3, 6, 0, 0, 1), At(2024, 3, 6, 0, 0, 4)},
         At(2024, 3, 6, 0, 1, 0),
         {{{1, 60}, {1, 60}, {1, 60}, {1, 90}, {1, 90}}}},
        {"Sunday midnight, with the week",
         At(2024, 3, 9, 23, 58, 0),
         {At(2024, 3, 10, 0, 0, 4)},
         At(2024, 3, 10, 0, 0, 20),
         {{{1, 20}, {1, 20}, {1, 20}, {1, 20}, {1, 140}}}},
        {"Sunday the 1st, with every period",
         At(2024, 8, 31, 23, 59, 59),
         {At(2024, 9, 1, 0, 0, 0)},
         At(2024, 9, 1, 0, 0, 10),
         {{{1, 10}, {1, 10}, {1, 10}, {1, 10}, {1, 10}}}},
        {"two hours, each boundary polled",
         At(2024, 3, 7, 9, 59, 0),
         {At(2024, 3, 7, 10, 0, 3), At(2024, 3, 7, 11, 0, 3)},
         At(2024, 3, 7, 11, 0, 30),
         {{{1, 30}, {1, 3690}, {1, 3690}, {1, 3690}, {1, 3690}}}},
        {"begun in the window before its first poll",
         At(2024, 3, 12, 11, 0, 1),
         {At(2024, 3, 12, 11, 0, 3)},
         At(2024, 3, 12, 11, 0, 30),
         {{{1, 29}, {1, 29}, {1, 29}, {1, 29}, {1, 29}}}},
        {"begun in the window after its first poll",
         At(2024, 3, 13, 11, 0, 3),
         {At(2024, 3, 13, 11, 0, 2), At(2024, 3, 13, 11, 0, 5)},
         At(2024, 3, 13, 11, 0, 30),
         {{{1, 27}, {1, 27}, {1, 27}, {1, 27}, {1, 27}}}},
    };
    AddCards();
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.ClearPeriods(0, 4);
        // The polls in time order around the start.
        for (const CTime& poll : c.polls) {
            if (poll < c.start) {
                store.ResetEndedPeriods(poll);
            }
        }
        now = c.start;
        CallLight(kTrc, 0, true);
        LineState(kQpl, 2, 1, kPos1);  // line 3
        for (const CTime& poll : c.polls) {
            if (!(poll < c.start)) {
                store.ResetEndedPeriods(poll);
            }
        }
        now = c.end;
        CallLight(kTrc, 0, false);
        LineState(kQpl, 2, 2, kPos1);
        const std::array<std::pair<const char*, CStatsRecord::Periods>, 3> halves = {{
            {"channel receive", RecordOf(kTrc).receive},
            {"line call", RecordOf(0x3004).transmit},
            {"position telephone", RecordOf(kPos1).receive},
        }};
        for (const auto& [half, periods] : halves) {
            for (size_t k = 0; k < periods.size(); ++k) {
                EXPECT_EQ(periods[k].count, c.periods[k].count) << half << ", period " << k;
                EXPECT_EQ(periods[k].seconds, c.periods[k].seconds) << half << ", period " << k;
            }
        }
        EXPECT_EQ(RecordOf(kTrc).receiveStart, 0U);
        EXPECT_EQ(RecordOf(0x3004).transmitStart, 0U);
    }
}

// A clear on request drops a running event with everything else; only a
// boundary carries it over.
TEST_F(StatisticsRecordingTest, AClearOnRequestDropsARunningEvent) {
    AddCards();
    Build();
    now = At(2024, 3, 5, 10, 59, 50);
    CallLight(kTrc, 0, true);
    store.ClearPeriods(0, 4);
    EXPECT_EQ(RecordOf(kTrc).receiveStart, 0U);
    now = At(2024, 3, 5, 11, 0, 30);
    CallLight(kTrc, 0, false);
    EXPECT_EQ(RecordOf(kTrc).receive[CStatistics::kDay].count, 0);
}

TEST_F(StatisticsRecordingTest, EachPeriodClearsAtItsOwnBoundary) {
    AddCards();
    Build();
    store.SetPrintIntervals(0, 0, 6);  // shifts 6, 14, 22
    auto fill = [&] {
        CStatsRecord record;
        record.key = kTrc;
        for (auto& period : record.receive) {
            period = {1, 10};
        }
        std::array<uint8_t, 90> bytes{};
        record.Encode(bytes);
        store.StoreRecord(bytes);
    };
    auto cleared = [&] {
        std::string text;
        for (const auto& period : RecordOf(kTrc).receive) {
            text += period.count == 0 ? '0' : '1';
        }
        return text;
    };
    struct Case {
        CTime time;
        const char* periods;  // hour .. month, 0 = cleared
    };
    const Case cases[] = {
        {At(2024, 3, 5, 10, 30, 0), "11111"},  // no boundary
        {At(2024, 3, 5, 11, 0, 5), "01111"},   // the hour
        {At(2024, 3, 5, 11, 0, 6), "11111"},   // past the window
        {At(2024, 3, 5, 14, 0, 0), "00111"},   // a shift start
        {At(2024, 3, 5, 0, 0, 1), "01011"},    // midnight, no shift then
        {At(2024, 3, 10, 0, 0, 1), "01001"},   // Sunday midnight
        {At(2024, 5, 1, 0, 0, 1), "01010"},    // a Wednesday, the 1st
        {At(2024, 9, 1, 0, 0, 1), "01000"},    // a Sunday, the 1st
    };
    for (const Case& c : cases) {
        fill();
        store.ResetEndedPeriods(c.time);
        EXPECT_EQ(cleared(), c.periods) << c.time.Format("%c");
    }
    // Invalid ranges clear nothing.
    fill();
    store.ClearPeriods(3, 2);
    store.ClearPeriods(-1, 2);
    store.ClearPeriods(0, 5);
    EXPECT_EQ(cleared(), "11111");
    store.ClearPeriods(1, 3);
    EXPECT_EQ(cleared(), "10001");
}

using StatisticsPrintDueTest = StatisticsFixture;

TEST_F(StatisticsPrintDueTest, EachIntervalFallsDueAtItsMoment) {
    struct Case {
        int interval;
        CTime time;
        bool due;
    };
    const Case cases[] = {
        {1, At(2024, 3, 5, 13, 0, 5), true},  {1, At(2024, 3, 5, 13, 0, 6), false},
        {1, At(2024, 3, 5, 13, 1, 0), false}, {3, At(2024, 3, 5, 0, 0, 2), true},
        {3, At(2024, 3, 5, 1, 0, 2), false},  {4, At(2024, 3, 10, 0, 0, 0), true},
        {4, At(2024, 3, 11, 0, 0, 0), false}, {5, At(2024, 2, 29, 0, 0, 0), true},
        {5, At(2023, 2, 28, 0, 0, 0), true},  {5, At(2024, 2, 28, 0, 0, 0), false},
        {5, At(2024, 4, 30, 0, 0, 3), true},  {5, At(2024, 3, 31, 0, 0, 3), true},
        {5, At(2024, 3, 30, 0, 0, 3), false}, {0, At(2024, 3, 5, 0, 0, 0), false},
        {9, At(2024, 3, 5, 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        CStatistics fresh;
        fresh.SetPrintIntervals(c.interval, 0, 0);
        EXPECT_EQ(fresh.IsPrintDue(c.time), c.due) << c.interval << " " << c.time.Format("%c");
    }
}

TEST_F(StatisticsPrintDueTest, TwoPollsInOneWindowPrintOnce) {
    store.SetPrintIntervals(1, 0, 0);
    EXPECT_TRUE(store.IsPrintDue(At(2024, 3, 5, 9, 0, 0)));
    EXPECT_FALSE(store.IsPrintDue(At(2024, 3, 5, 9, 0, 0)));
    EXPECT_FALSE(store.IsPrintDue(At(2024, 3, 5, 9, 0, 4)));
    EXPECT_FALSE(store.IsPrintDue(At(2024, 3, 5, 9, 0, 7)));
    EXPECT_TRUE(store.IsPrintDue(At(2024, 3, 5, 10, 0, 1)));
}

// On the controlling position every period still ends at its boundary,
// with the due report built from the counters first.
TEST_F(StatisticsPrintDueTest, TheControllingPositionClearsEveryBoundaryAfterTheDueReport) {
    AddCards();
    Settings(2, false, true);               // each shift
    table.m_qelInfo.m_wShiftStartTime = 6;  // 6, 14, 22: no shift at midnight
    Build();
    now = At(2024, 3, 4, 23, 10, 0);
    CallLight(kTrc, 0, true);
    now = At(2024, 3, 4, 23, 20, 0);
    CallLight(kTrc, 0, false);

    EXPECT_FALSE(store.IsPrintDue(At(2024, 3, 5, 0, 0, 1)));
    EXPECT_EQ(RecordOf(kTrc).receive[CStatistics::kDay].count, 0);
    EXPECT_EQ(RecordOf(kTrc).receive[CStatistics::kShift].count, 1);

    ASSERT_TRUE(store.IsPrintDue(At(2024, 3, 5, 6, 0, 1)));
    store.BuildReport(At(2024, 3, 5, 6, 0, 1), true, true);
    const auto lines = Lines();
    // The SHIFT column of "Fire Disp Rx" still shows the receive.
    EXPECT_EQ(lines[6].substr(20, 16), "    1    0:10:00");
    EXPECT_EQ(RecordOf(kTrc).receive[CStatistics::kShift].count, 0);
    EXPECT_EQ(RecordOf(kTrc).receive[CStatistics::kWeek].count, 1);
}

// The report due at the hour shows a receive running across it with its
// time up to the hour; the new hour then counts it with its time since.
TEST_F(StatisticsPrintDueTest, TheReportAtTheHourShowsAReceiveRunningAcrossIt) {
    AddCards();
    Settings(1, false, true);  // each hour
    Build();
    now = At(2024, 3, 5, 10, 59, 50);
    CallLight(kTrc, 0, true);

    ASSERT_TRUE(store.IsPrintDue(At(2024, 3, 5, 11, 0, 2)));
    store.BuildReport(At(2024, 3, 5, 11, 0, 2), true, true);
    const auto lines = Lines();
    // "Fire Disp Rx": HOUR, SHIFT, DAY, WEEK and MONTH hold its first
    // ten seconds, not yet a count.
    ASSERT_GT(lines.size(), 6U);
    EXPECT_EQ(lines[6].substr(0, 16), "Fire Disp     Rx");
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(lines[6].substr(static_cast<size_t>(20 + 19 * k), 16), "    0    0:00:10") << k;
    }

    now = At(2024, 3, 5, 11, 0, 30);
    CallLight(kTrc, 0, false);
    store.BuildReport(now, false, false);
    const auto after = Lines();
    EXPECT_EQ(after[6].substr(20, 16), "    1    0:00:30");
    EXPECT_EQ(after[6].substr(20 + 19 * 2, 16), "    1    0:00:40");
}

}  // namespace

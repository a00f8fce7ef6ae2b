#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>

#include "platform/CTime.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/core/statistics/CStatsRecord.h"

// The position's statistics: how often and how long each radio channel and
// TRI receiver received, each channel and position transmitted, each
// position was on the telephone and each QPL or QTI line was busy, over five
// rolling periods (hour, shift, day, week, month), and the paged text report
// for the statistics printer and the screen.
//
// Worker threads share it: the start-up thread builds the records and copies
// them between positions, the status thread records, the background
// diagnostics thread ends periods and prints, the main thread sets the
// intervals and shows the report. One recursive lock guards everything.
// All storage is part of the object: after BuildRecords nothing is
// allocated (the returned strings of GetReportLine and NextReportLine are
// the caller's).
class CStatistics : public CStatisticsStore {
public:
    static constexpr int kMaxRecords = 256;
    static constexpr int kMaxReportLines = 512;
    static constexpr size_t kLineTextSize = 160;
    static constexpr int kNameWidth = 13;

    // Period indices.
    enum EPeriod { kHour = 0, kShift = 1, kDay = 2, kWeek = 3, kMonth = 4 };
    // Print intervals.
    enum EInterval { kDisabled = 0, kEachHour, kEachShift, kEachDay, kEachWeek, kEachMonth };

    // One line for the printer: `length` bytes of `text` are sent. A cleared
    // line holds 159 spaces, a NUL, and length 0.
    struct ReportLine {
        int32_t length = 0;
        std::array<char, kLineTextSize> text{};
    };

    // `clock` gives the time starts and ends are recorded at; none means the
    // wall clock.
    explicit CStatistics(std::function<CTime()> clock = {});
    ~CStatistics() override;
    CStatistics(const CStatistics&) = delete;
    CStatistics& operator=(const CStatistics&) = delete;

    // Builds the records from the table's cards, cage by cage and slot by
    // slot: one per TRC and PIC, one per TRI receiver (1-3), one per QPL or
    // QTI line (1-4); takes the statistics settings and names of the table;
    // zeroes the counters and drops any report. Records beyond 256 are left
    // out (logged once).
    void BuildRecords(const CCardTable& table) override;
    int RecordCount() const override;
    bool GetRecord(int index, std::span<uint8_t, kRecordSize> out) const override;
    bool StoreRecord(std::span<const uint8_t, kRecordSize> record) override;
    // Interval 0-5, the 12-hour-shift flag, the first shift's hour.
    void SetPrintIntervals(int type, int twelveHourShift, int firstShiftHour) override;
    std::array<int, 3> GetPrintIntervals() const override;

    // Call light (0x20) of TRC or TRI `cardIndex`; channel busy (0x21) of TRC
    // `cardIndex`, also counted for the transmitting position; phone line
    // status (0x32/1) of a QPL or QTI line, also counted for the position on
    // the call. Packets are whole (7-byte header first); a short packet, or
    // one naming no record, changes nothing.
    void OnReceiveStatus(uint16_t cardIndex, std::span<const uint8_t> packet) override;
    void OnTransmitStatus(uint16_t cardIndex, std::span<const uint8_t> packet) override;
    void OnPhoneLineStatus(std::span<const uint8_t> packet) override;

    // Clears every period that ends at `now` (each at its own boundary: the
    // hour, a shift start, midnight, Sunday midnight, midnight of the 1st).
    // A boundary's window is seconds 0-5 of its minute; within one window
    // only the first call clears. An event running across the boundary is
    // not lost: its time up to the boundary goes into every period first,
    // and it runs on from the boundary, so its end adds the count and the
    // time since then.
    void ResetEndedPeriods(CTime now) override;
    // True once per due window of the print interval. Whatever it answers,
    // the periods that ended by then are cleared, a due report first: the
    // caller builds the due report with BuildReport(now, true, true), which
    // clears after building.
    bool IsPrintDue(CTime now) override;
    // Builds the report lines at `now`; with `resetAfter` the ended periods
    // are cleared afterwards, and a report at a boundary first takes the
    // running events' time up to it; with `startPrinting` the report is
    // pending for NextReportLine.
    void BuildReport(CTime now, bool resetAfter, bool startPrinting) override;
    // The next line of the pending report (its bytes for the printer); false
    // once every line was handed out, and the report is then idle.
    bool NextReportLine(std::string& line) override;
    void CancelReport() override;
    // Zeroes periods first to last (0 hour to 4 month) of every record and
    // every running start; nothing for an invalid range.
    void ClearPeriods(int first, int last) override;

    // For the screen report: true (lock not held) while a printed report is
    // pending; else false with the lock held until Unlock.
    bool LockUnlessPrinting();
    void Unlock();
    int GetLineCount() const;
    // Screen form of line `index`: carriage returns become line feeds, other
    // characters that are not printable are dropped; empty outside the lines.
    std::string GetReportLine(int index) const;
    // The line as built, or null outside the lines.
    const ReportLine* Line(int index) const;
    bool IsReportPending() const;

    // Copy of record `index` (a zero record outside the records).
    CStatsRecord Record(int index) const;
    // Index of the record with `key`, -1 when none.
    int IndexOfKey(uint16_t key) const;
    // The shift start hours in use (the first ShiftCount() count).
    std::array<int, 3> ShiftStarts() const;
    int ShiftCount() const;

private:
    // What the report needs of a record's card, taken when the records are
    // built.
    struct RecordInfo {
        int8_t cardType = 0;
        int8_t group = 0;
        std::array<char, kNameWidth + 1> name{};
    };
    struct Settings {
        int interval = 0;
        int twelveHourShift = 0;
        int firstShiftHour = 0;
        bool printPositions = false;
        bool printAllChannels = false;
    };
    using Periods = CStatsRecord::Periods;

    CTime Now() const;
    void ComputeShiftStarts();
    bool IsShiftStart(const struct tm& parts) const;
    // Bit k set when period k ends at that local time.
    int EndedPeriods(const struct tm& parts) const;
    // Zeroes the periods of `mask` of every record; with `dropRunning` the
    // running starts too.
    void ClearPeriodMask(int mask, bool dropRunning);
    // Adds each running event's seconds up to `boundary` (seconds since
    // 1970) to every period, without a count, and moves its start there.
    void CarryRunningEvents(int64_t boundary);
    static void CarryTo(Periods& periods, uint32_t& start, int64_t boundary);
    static void AddElapsed(Periods& periods, uint32_t start, CTime now);
    // Index of the record with `key` when its card is of type `typeA` or
    // `typeB`; -1 otherwise.
    int RecordOf(uint16_t key, int typeA, int typeB = -1) const;

    void ClearReportBuffer();
    // The next free line, or null when only the two closing lines are left.
    ReportLine* AppendLine();
    void AddTextLine(const char* text);
    void AddPageHeader();
    void AddHeadings(int firstColumn);
    void AddRecordLine(const CStatsRecord::Periods& periods, const RecordInfo* info, int kind,
                       int firstColumn);
    void CountLines(int lines, bool pageBreak = true);
    void SumInto(CStatsRecord& total, int index) const;

    mutable std::recursive_mutex m_lock;
    std::function<CTime()> m_clock;

    int m_recordCount = 0;
    std::array<CStatsRecord, kMaxRecords> m_records{};
    std::array<RecordInfo, kMaxRecords> m_info{};
    // Record index by key, -1 for none.
    std::array<int16_t, 0x10000> m_keyIndex{};

    int m_printLatch = 0;
    // The minute (seconds since 1970 at its second 0) whose boundary was
    // cleared last.
    int64_t m_lastClearedBoundary = -1;
    Settings m_settings;
    int m_shiftCount = 3;
    std::array<int, 3> m_shiftStarts{};

    std::array<ReportLine, kMaxReportLines> m_lines{};
    int m_lineCount = 0;
    bool m_reportPending = false;
    int m_nextLine = 0;
    int m_pageNumber = 0;
    int m_pageLines = 0;
    // The time of the report being built, for page headers.
    int64_t m_reportTime = 0;
    bool m_loggedRecordOverflow = false;
    bool m_loggedLineOverflow = false;
};

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/CTime.h"

class CCardTable;

// The position's statistics records: one 90-byte record per channel and
// position, keyed by the 16-bit value in its first two bytes (low byte
// first), and the print interval settings. The controlling position sends
// the records and the settings to a starting position, which stores them.
// Every operation takes the store's own lock.
class CStatisticsStore {
public:
    static constexpr size_t kRecordSize = 90;
    using Record = std::array<uint8_t, kRecordSize>;

    virtual ~CStatisticsStore() = default;

    // Builds the records anew from the cards of the table.
    virtual void BuildRecords(const CCardTable& table) = 0;
    virtual int RecordCount() const = 0;
    // Copies record `index` out; false (nothing copied) for an index beyond
    // the records.
    virtual bool GetRecord(int index, std::span<uint8_t, kRecordSize> out) const = 0;
    // Overwrites the record with the same key; false when there is none.
    virtual bool StoreRecord(std::span<const uint8_t, kRecordSize> record) = 0;
    // The print interval type, the 12-hour-shift flag and the first shift's
    // start hour.
    virtual void SetPrintIntervals(int type, int twelveHourShift, int firstShiftHour) = 0;
    virtual std::array<int, 3> GetPrintIntervals() const = 0;

    // What the status decoding reports: a channel's receive status (call
    // light) and transmit status (channel busy) from card `source`, and a
    // telephone line's status. A store that does not count them ignores them.
    virtual void OnReceiveStatus(uint16_t /*source*/, std::span<const uint8_t> /*packet*/) {}
    virtual void OnTransmitStatus(uint16_t /*source*/, std::span<const uint8_t> /*packet*/) {}
    virtual void OnPhoneLineStatus(std::span<const uint8_t> /*packet*/) {}

    // The periods and the printed report, which the background diagnostics
    // drive. A store without periods has nothing due and no report.
    // Closes the periods that ended by `now`.
    virtual void ResetEndedPeriods(CTime /*now*/) {}
    // True once when the configured print interval falls due.
    virtual bool IsPrintDue(CTime /*now*/) { return false; }
    // Builds the report lines (periodic: the interval's report; print: for
    // the printer).
    virtual void BuildReport(CTime /*now*/, bool /*periodic*/, bool /*print*/) {}
    // The next line of the pending report; false when none is left.
    virtual bool NextReportLine(std::string& /*line*/) { return false; }
    // Drops the pending report.
    virtual void CancelReport() {}
    // Zeroes the periods first to last (0 hour to 4 month).
    virtual void ClearPeriods(int /*first*/, int /*last*/) {}
};

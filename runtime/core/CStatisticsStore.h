#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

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
};

// A store in memory: one zeroed record per card of the table, keyed by its
// card index; the print intervals as given.
class CMemoryStatisticsStore : public CStatisticsStore {
public:
    void BuildRecords(const CCardTable& table) override;
    int RecordCount() const override;
    bool GetRecord(int index, std::span<uint8_t, kRecordSize> out) const override;
    bool StoreRecord(std::span<const uint8_t, kRecordSize> record) override;
    void SetPrintIntervals(int type, int twelveHourShift, int firstShiftHour) override;
    std::array<int, 3> GetPrintIntervals() const override;

private:
    mutable std::mutex m_lock;
    std::vector<Record> m_records;
    std::array<int, 3> m_intervals{};
};

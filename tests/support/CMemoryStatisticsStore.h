/*
 * Keeps statistics records in memory and counts status reports, so a test can run code against the
 * CStatisticsStore interface and then read back what arrived. BuildRecords lays down the records;
 * GetRecord reads them by place in the list, while StoreRecord finds its target by the card index
 * in the first two bytes. The report callbacks ignore the packet and only raise counters. Public
 * methods hold m_lock while they touch the shared data, so reports and checks may come from
 * different threads.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/statistics/CStatisticsStore.h"

// A statistics store for tests of the code that feeds one: one zeroed
// record per card of the table, keyed by its card index; the print
// intervals as given; the status reports counted by kind and source card.
// The program counts in CStatistics.
class CMemoryStatisticsStore : public CStatisticsStore {
public:
    // The new list is built before the lock is taken and then replaces the old one whole, so a
    // reader never sees it half filled. Counts and print intervals stay as they were.
    void BuildRecords(const CCardTable& table) override {
        std::vector<Record> records;
        for (const auto& [index, card] : table.CardsByIndex()) {
            Record record{};
            // Low byte first: card 0x0125 is stored as 0x25, 0x01, the two bytes StoreRecord
            // compares.
            record[0] = static_cast<uint8_t>(index & 0xFF);
            record[1] = static_cast<uint8_t>(index >> 8);
            records.push_back(record);
        }
        std::lock_guard guard(m_lock);
        m_records = std::move(records);
    }
    int RecordCount() const override {
        std::lock_guard guard(m_lock);
        return static_cast<int>(m_records.size());
    }
    // Here index runs from 0 to RecordCount() - 1 and is not a card index; outside that range out
    // is left untouched.
    bool GetRecord(int index, std::span<uint8_t, kRecordSize> out) const override {
        std::lock_guard guard(m_lock);
        if (index < 0 || static_cast<size_t>(index) >= m_records.size()) {
            return false;
        }
        const Record& record = m_records[static_cast<size_t>(index)];
        std::copy(record.begin(), record.end(), out.begin());
        return true;
    }
    // Replaces only: a record for a card that has none is refused with false, never added.
    bool StoreRecord(std::span<const uint8_t, kRecordSize> record) override {
        std::lock_guard guard(m_lock);
        const auto found = std::find_if(m_records.begin(), m_records.end(), [&record](const Record& kept) {
            return kept[0] == record[0] && kept[1] == record[1];
        });
        if (found == m_records.end()) {
            return false;
        }
        std::copy(record.begin(), record.end(), found->begin());
        return true;
    }
    void SetPrintIntervals(int type, int twelveHourShift, int firstShiftHour) override {
        std::lock_guard guard(m_lock);
        m_intervals = {type, twelveHourShift, firstShiftHour};
    }
    std::array<int, 3> GetPrintIntervals() const override {
        std::lock_guard guard(m_lock);
        return m_intervals;
    }
    void OnReceiveStatus(uint16_t source, std::span<const uint8_t> /*packet*/) override {
        std::lock_guard guard(m_lock);
        ++m_receiveCounts[source];
    }
    void OnTransmitStatus(uint16_t source, std::span<const uint8_t> /*packet*/) override {
        std::lock_guard guard(m_lock);
        ++m_transmitCounts[source];
    }
    void OnPhoneLineStatus(std::span<const uint8_t> /*packet*/) override {
        std::lock_guard guard(m_lock);
        ++m_phoneLineCount;
    }

    // How many receive and transmit reports came from card `source`, and how
    // many telephone line reports came in all.
    int ReceiveCount(uint16_t source) const {
        std::lock_guard guard(m_lock);
        return CountOf(m_receiveCounts, source);
    }
    int TransmitCount(uint16_t source) const {
        std::lock_guard guard(m_lock);
        return CountOf(m_transmitCounts, source);
    }
    int PhoneLineCount() const {
        std::lock_guard guard(m_lock);
        return m_phoneLineCount;
    }

private:
    // Callers already hold m_lock, which is not recursive, so this must not lock it. A source that
    // never reported gives 0 and gains no entry.
    static int CountOf(const std::map<uint16_t, int>& counts, uint16_t source) {
        const auto found = counts.find(source);
        return found == counts.end() ? 0 : found->second;
    }

    mutable std::mutex m_lock;
    std::vector<Record> m_records;
    std::array<int, 3> m_intervals{};
    std::map<uint16_t, int> m_receiveCounts;
    std::map<uint16_t, int> m_transmitCounts;
    int m_phoneLineCount = 0;
};

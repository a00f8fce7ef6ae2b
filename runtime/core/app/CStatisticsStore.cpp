/*
 * Keeps statistics in memory: one fixed-size record per card, three print interval numbers and
 * counts of status packets. BuildRecords must run before GetRecord or StoreRecord can succeed, as
 * neither adds a record. Each method takes the same lock for the members it touches, so calls may
 * come from several threads.
 */
#include "runtime/core/app/CStatisticsStore.h"

#include <algorithm>

#include "runtime/core/cards/CCardTable.h"

namespace {

// Looks up with find, so asking for an unknown source gives 0 and adds no entry. Callers hold the
// lock.
int CountOf(const std::map<uint16_t, int>& counts, uint16_t source) {
    const auto found = counts.find(source);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace

void CMemoryStatisticsStore::BuildRecords(const CCardTable& table) {
    // The new list is built before the lock is taken, which keeps the table walk out of it. It
    // replaces all earlier records; the packet counts stay.
    std::vector<Record> records;
    for (const auto& [index, card] : table.CardsByIndex()) {
        Record record{};
        // The card index goes in low byte first, so 0x0123 is stored as 0x23, 0x01. The other
        // bytes are zero.
        record[0] = static_cast<uint8_t>(index & 0xFF);
        record[1] = static_cast<uint8_t>(index >> 8);
        records.push_back(record);
    }
    std::lock_guard guard(m_lock);
    m_records = std::move(records);
}

int CMemoryStatisticsStore::RecordCount() const {
    std::lock_guard guard(m_lock);
    return static_cast<int>(m_records.size());
}

bool CMemoryStatisticsStore::GetRecord(int index, std::span<uint8_t, kRecordSize> out) const {
    std::lock_guard guard(m_lock);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= m_records.size()) {
        return false;
    }
    std::copy(m_records[static_cast<size_t>(index)].begin(), m_records[static_cast<size_t>(index)].end(),
              out.begin());
    return true;
}

bool CMemoryStatisticsStore::StoreRecord(std::span<const uint8_t, kRecordSize> record) {
    std::lock_guard guard(m_lock);
    // The first two bytes, the card index, are the key. A record whose card is not in the list is
    // refused.
    const auto found = std::find_if(m_records.begin(), m_records.end(), [&record](const Record& kept) {
        return kept[0] == record[0] && kept[1] == record[1];
    });
    if (found == m_records.end()) {
        return false;
    }
    std::copy(record.begin(), record.end(), found->begin());
    return true;
}

void CMemoryStatisticsStore::SetPrintIntervals(int type, int twelveHourShift, int firstShiftHour) {
    std::lock_guard guard(m_lock);
    m_intervals = {type, twelveHourShift, firstShiftHour};
}

std::array<int, 3> CMemoryStatisticsStore::GetPrintIntervals() const {
    std::lock_guard guard(m_lock);
    return m_intervals;
}

void CMemoryStatisticsStore::OnReceiveStatus(uint16_t source, std::span<const uint8_t> /*packet*/) {
    std::lock_guard guard(m_lock);
    // The map starts a new source at 0, so its first packet makes the count 1.
    ++m_receiveCounts[source];
}

void CMemoryStatisticsStore::OnTransmitStatus(uint16_t source, std::span<const uint8_t> /*packet*/) {
    std::lock_guard guard(m_lock);
    ++m_transmitCounts[source];
}

void CMemoryStatisticsStore::OnPhoneLineStatus(std::span<const uint8_t> /*packet*/) {
    std::lock_guard guard(m_lock);
    ++m_phoneLineCount;
}

int CMemoryStatisticsStore::ReceiveCount(uint16_t source) const {
    std::lock_guard guard(m_lock);
    return CountOf(m_receiveCounts, source);
}

int CMemoryStatisticsStore::TransmitCount(uint16_t source) const {
    std::lock_guard guard(m_lock);
    return CountOf(m_transmitCounts, source);
}

int CMemoryStatisticsStore::PhoneLineCount() const {
    std::lock_guard guard(m_lock);
    return m_phoneLineCount;
}

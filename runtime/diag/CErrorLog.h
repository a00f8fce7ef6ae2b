#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "model/RuntimeServices.h"
#include "platform/CTime.h"
#include "runtime/diag/CErrorRecord.h"

class CErrorLogHost;

// The error history of the position: a ring of 5000 records kept in
// "errors.log", into which card objects, worker threads and the diagnostics
// raise and clear numbered errors against a card location. Raising drives
// the alarm, the report to the network server and the diagnostics printer.
// One lock guards the records and the power-supply flags; it is recursive so
// that a reader can hold it (Lock/Unlock) across a walk of GetCount and
// GetRecord. It is held only while the records are read or changed: the host
// is asked and the notification sink is called only outside it.
class CErrorLog : public CErrorReportHost {
public:
    static constexpr int kRecordCount = 5000;
    static constexpr size_t kFileSize = 4 + kRecordCount * CErrorRecord::kSize;  // 100004
    static constexpr size_t kMaxFileSize = size_t{1} << 20;
    // The code every record of an empty log holds.
    static constexpr int kFillerCode = 601;
    static constexpr uint16_t kLocalCicLocation = 0xFFFE;
    static constexpr uint16_t kOwnPicLocation = 0xFFFD;

    CErrorLog();

    // The position program's services; null (the default) for none. The
    // host must outlive the log or be removed before it goes.
    void SetHost(CErrorLogHost* host) { m_host.store(host); }

    // Reads "c:\vexl\groups\errors.log". A missing or unreadable file gives
    // an empty log; a damaged one (count or write position out of range)
    // gives an empty log; a short one keeps the whole records it holds. In
    // every case the records are inactive afterwards and the power-supply
    // flags clear. False unless the whole file was read and valid.
    bool Load();
    bool LoadFrom(const std::filesystem::path& path);
    // Writes the log's 100004 bytes atomically. False when the file cannot
    // be written (the old file then stays); callers may ignore it.
    bool Save() const;
    bool SaveTo(const std::filesystem::path& path) const;

    void RaiseError(int code, uint8_t detail, uint16_t location, CTime time) override;
    void ClearError(int code, uint8_t detail, uint16_t location) override;
    void ClearLocationErrors(uint16_t location, bool keepSelfTest) override;
    void ClearAllErrors() override;
    // Clears the record at a ring index when it is active.
    void ClearErrorAt(int index);
    // Recomputes the alarm after clearings.
    void ReevaluateAlarm();

    int GetCount() const;
    int GetWritePosition() const;
    // The record at a ring index, or nothing when the index is outside 0 to 4999.
    std::optional<CErrorRecord> GetRecord(int index) const;
    // The time of the last change to the records.
    CTime GetChangeTime() const;

    void Lock() const { m_lock.lock(); }
    void Unlock() const { m_lock.unlock(); }
    bool TryLock() const { return m_lock.try_lock(); }

    // The text of a code (221 with a detail of 1 to 8 names its bus), or null.
    static const char* GetErrorText(int code, uint16_t detail);
    // Errors sound the alarm: 101 to 176, 201 to 241, 301 to 319.
    static bool IsError(int code);
    // Cautions: 401 to 407, 410 and 411.
    static bool IsWarning(int code);
    // Code 130 concerns the position rather than a card.
    static bool IsPositionCode(int code);
    // Codes that ClearLocationErrors keeps when asked to keep self-test errors.
    static bool IsSelfTestCode(int code);

    // The display and print line of a record: 76 characters (type, card
    // name, cage/slot, code, text, date and time in fixed columns).
    std::string FormatRecord(const CErrorRecord& record) const;

private:
    void ResetToEmpty();
    // The cage of a location: bits 4 to 7 of the card index, or of this
    // position's own index for the local interface card and the own PIC.
    // Asks the host: called without the lock.
    int CageOf(uint16_t location) const;
    // Power-supply filter for 106 and 107: true when the error is dropped.
    bool FilteredByPowerSupply(int code, int cage);
    // PIC filter for 131 and 204: true when the error is dropped. Asks the
    // host: called without the lock.
    bool FilteredByPic(int code, uint16_t location) const;
    void Post(uint32_t id, intptr_t param) const;
    static intptr_t ServerParam(int code, uint8_t detail, uint16_t location);

    mutable std::recursive_mutex m_lock;
    std::atomic<CErrorLogHost*> m_host{nullptr};
    uint16_t m_count = 0;
    uint16_t m_next = 0;
    std::array<CErrorRecord, kRecordCount> m_records{};
    std::array<uint32_t, 16> m_psuAFlag{};
    std::array<uint32_t, 16> m_psuBFlag{};
    CTime m_changeTime;
};

// The position program's error log.
extern CErrorLog theErrorLog;

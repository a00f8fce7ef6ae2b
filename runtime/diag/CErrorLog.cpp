/*
 * Records numbered faults in a fixed ring and turns changes to it into alarm, server and printer
 * actions. A raise asks the host first, passes the PIC and power-supply filters, fills the slot at
 * m_next under the lock, and notifies from a copy afterwards. Clearing marks records inactive in
 * place, so they stay as history until the ring overwrites them. The narrower clears leave the
 * alarm as it is until ReevaluateAlarm runs; ClearAllErrors runs it itself. Loading and saving
 * convert the whole ring to and from one byte image.
 */
#include "runtime/diag/CErrorLog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/NotificationIds.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "runtime/diag/CErrorLogHost.h"

namespace {

constexpr const char* kLogPath = "c:\\vexl\\groups\\errors.log";
constexpr int kPowerSupplyA = 106;
constexpr int kPowerSupplyB = 107;
constexpr int kAllPowerInCage = 215;
constexpr int kCicNotResponding = 131;
constexpr int kT1OutputOverflow = 204;
constexpr int kPicCardType = 2;
// The last field, the time, starts at column 68 and takes 8 characters, which ends exactly at 76.
constexpr size_t kLineWidth = 76;

// Records keep times as 32-bit seconds, so a time is narrowed here and widened again in
// FormatRecord.
uint32_t Seconds(CTime time) {
    return static_cast<uint32_t>(time.GetTime());
}

// Overwrites characters in place, so the line keeps its length and the later columns do not shift.
// The text is cut to maxLength or to the room after the column, whichever is smaller. The column
// must not lie past the end of the line, because the unsigned subtraction would wrap.
void PutText(std::string& line, size_t column, std::string_view text, size_t maxLength) {
    text = text.substr(0, std::min(maxLength, line.size() - column));
    line.replace(column, text.size(), text);
}

// The type column of a card: by its type code; types 6 to 8 leave it blank.
const char* CardTypeText(int cardType, bool cam) {
    switch (cardType) {
        case 1:
            return "TRC";
        case 2:
            return "PIC";
        case 3:
            return "TRI";
        case 4:
            return cam ? "CAM" : "CIC";
        case 5:
            return "ADC";
        case 9:
            return "QPL";
        case 10:
            return "QTI";
        default:
            return "";
    }
}

}  // namespace

CErrorLog theErrorLog;

CErrorLog::CErrorLog() {
    ResetToEmpty();
}

// Takes no lock: Load and LoadFrom call it with m_lock held. The power-supply flags are not part
// of it, so both clear them separately.
void CErrorLog::ResetToEmpty() {
    m_count = 0;
    m_next = 0;
    CErrorRecord filler;
    filler.code = kFillerCode;
    m_records.fill(filler);
}

bool CErrorLog::Load() {
    std::optional<std::filesystem::path> path = CRootFolder::Map(kLogPath);
    // Without a mapped path the log in memory is still emptied, so a failed load never leaves the
    // previous records behind.
    if (!path) {
        std::lock_guard guard(m_lock);
        ResetToEmpty();
        m_psuAFlag.fill(0);
        m_psuBFlag.fill(0);
        return false;
    }
    return LoadFrom(*path);
}

bool CErrorLog::LoadFrom(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    // The file is a fixed image; a file many times its size is no error log.
    const bool read = ReadFileToLoad(path, bytes, 4, kMaxFileSize);
    std::string refusal;  // logged once the lock is released
    bool complete = false;
    {
        std::lock_guard guard(m_lock);
        ResetToEmpty();
        if (read) {
            // The header is two 16-bit words, low byte first: the bytes 88 13 read as 0x1388,
            // which is 5000, a full ring.
            const uint16_t count = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
            const uint16_t next = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
            // Counts and indices from the file are used only when in range; a
            // damaged header gives an empty log rather than a walk past the ring.
            if (count <= kRecordCount && next < kRecordCount) {
                // A count of 5000 is valid, but the write position is an index and must stay at
                // 4999 or below.
                m_count = count;
                m_next = next;
                // A short file keeps the whole records it holds; the rest read as
                // zero, as the original image of the file would.
                const size_t available =
                    std::min<size_t>((bytes.size() - 4) / CErrorRecord::kSize, kRecordCount);
                // Replaces the fillers set by the reset. A file of 1000 bytes, for instance, holds
                // (1000 - 4) / 20 = 49 whole records, and slots 49 to 4999 stay at the default
                // record.
                m_records.fill(CErrorRecord{});
                for (size_t i = 0; i < available; ++i) {
                    m_records[i] = CErrorRecord::Decode(bytes.data() + 4 + i * CErrorRecord::kSize);
                }
                // A longer file also counts as complete; the bytes after the last record are
                // ignored.
                complete = bytes.size() >= kFileSize;
                if (!complete) {
                    refusal = "the file is " + std::to_string(bytes.size()) +
                              " bytes long, shorter than its " + std::to_string(kFileSize) + " bytes; the " +
                              std::to_string(available) + " whole records in it are kept";
                }
            } else {
                refusal = "record count " + std::to_string(count) + " or next index " + std::to_string(next) +
                          " out of range";
            }
        }
        // Errors of an earlier run are history only.
        for (CErrorRecord& record : m_records) {
            record.active = 0;
        }
        // No record is active now, so a flag left at 1 would make the filter drop the next
        // power-supply fault of that cage.
        m_psuAFlag.fill(0);
        m_psuBFlag.fill(0);
    }
    // The text is empty when the file could not be read at all; that case is reported here only by
    // the false result.
    if (!refusal.empty()) {
        LogRefusedFile(path, refusal);
    }
    return complete;
}

bool CErrorLog::Save() const {
    std::optional<std::filesystem::path> path = CRootFolder::Map(kLogPath);
    return path && SaveTo(*path);
}

bool CErrorLog::SaveTo(const std::filesystem::path& path) const {
    std::vector<uint8_t> bytes(kFileSize);
    {
        std::lock_guard guard(m_lock);
        bytes[0] = static_cast<uint8_t>(m_count);
        bytes[1] = static_cast<uint8_t>(m_count >> 8);
        bytes[2] = static_cast<uint8_t>(m_next);
        bytes[3] = static_cast<uint8_t>(m_next >> 8);
        for (size_t i = 0; i < m_records.size(); ++i) {
            m_records[i].Encode(bytes.data() + 4 + i * CErrorRecord::kSize);
        }
    }
    // The image is a private copy by now, so threads raising errors do not wait for the disk.
    return SaveFileAtomically(path, bytes);
}

// Location 0x25 gives cage 2. The mask keeps the result within 0 to 15, which is what makes it a
// valid index into the 16 flags of each power supply. Without a host the two local locations count
// as cage 0.
int CErrorLog::CageOf(uint16_t location) const {
    uint16_t index = location;
    if (location == kLocalCicLocation || location == kOwnPicLocation) {
        const CErrorLogHost* host = m_host.load();
        index = host != nullptr ? host->OwnCardIndex() : 0;
    }
    return (index >> 4) & 0x0F;
}

// Tests and sets the flag in one step, so the caller must hold m_lock; otherwise two cards of a
// cage could both see 0 and store the fault twice. The two codes have separate flags, so a cage
// can hold one fault of each.
bool CErrorLog::FilteredByPowerSupply(int code, int cage) {
    std::array<uint32_t, 16>* flags = nullptr;
    if (code == kPowerSupplyA) {
        flags = &m_psuAFlag;
    } else if (code == kPowerSupplyB) {
        flags = &m_psuBFlag;
    } else {
        return false;
    }
    // A power supply fault is reported by every card of the cage: it is
    // stored once per cage until it is cleared there.
    uint32_t& flag = (*flags)[static_cast<size_t>(cage)];
    if (flag == 1) {
        return true;
    }
    flag = 1;
    return false;
}

// Drops an error only when the card is known to be a PIC. With no host, no card at the location or
// another card type, the error passes and is stored.
bool CErrorLog::FilteredByPic(int code, uint16_t location) const {
    if ((code != kCicNotResponding && code != kT1OutputOverflow) || location == kLocalCicLocation ||
        location == kOwnPicLocation) {
        return false;
    }
    const CErrorLogHost* host = m_host.load();
    if (host == nullptr) {
        return false;
    }
    const std::optional<CErrorLogHost::CardInfo> card = host->FindCard(location);
    if (!card || card->cardType != kPicCardType) {
        return false;
    }
    // Only the supervising position reports these for a PIC, and only while
    // that PIC is up.
    return !(host->IsControllingPosition() && host->IsPicReady(location));
}

// Packs the code from bit 16 up, the detail in bits 8 to 15 and the low byte of the location
// below. Code 204 (0xCC) with detail 3 at location 0x25 gives 0xCC0325; location 0xFFFE is reduced
// to 0xFE.
intptr_t CErrorLog::ServerParam(int code, uint8_t detail, uint16_t location) {
    const uint32_t value = ((static_cast<uint32_t>(code) << 8 | detail) << 8) | (location & 0xFFu);
    return static_cast<intptr_t>(value);
}

// Without a sink the notification is dropped silently; the records do not depend on it.
void CErrorLog::Post(uint32_t id, intptr_t param) const {
    if (CNotificationHost* sink = TheNotificationHost(); sink != nullptr) {
        sink->PostNotification(id, param);
    }
}

void CErrorLog::RaiseError(int code, uint8_t detail, uint16_t location, CTime time) {
    // Everything asked of the host is asked before the lock is taken and
    // everything handed out is handed out after it is released: the host
    // and the sink take locks of their own (the card table's, the alarm's,
    // the print ring's), and a thread holding one of them may be raising.
    CErrorLogHost* host = m_host.load();
    const int cage = CageOf(location);
    if (FilteredByPic(code, location)) {
        return;
    }
    CErrorRecord stored;
    {
        std::lock_guard guard(m_lock);
        // Checked under the same lock as the write, because passing the filter also sets the
        // cage's flag. A dropped error returns before the ring or the change time is touched and
        // sends nothing.
        if (FilteredByPowerSupply(code, cage)) {
            return;
        }
        CErrorRecord& record = m_records[m_next];
        record.code = code;
        record.detail = detail;
        // Stored as a signed 16-bit value, so 0xFFFE becomes -2. The clearing methods cast the
        // same way before they compare, and FormatRecord casts back.
        record.location = static_cast<int16_t>(location);
        record.raisedAt = Seconds(time);
        record.active = 1;
        record.clearedAt = 0;
        // The copy is what goes to the printer, since another thread may change or overwrite the
        // slot once the lock is released.
        stored = record;
        // After slot 4999 the position wraps to 0. Once the count reaches 5000 it stays there, and
        // each further raise replaces an existing record.
        m_next = static_cast<uint16_t>((m_next + 1) % kRecordCount);
        if (m_count < kRecordCount) {
            ++m_count;
        }
        m_changeTime = CTime::GetCurrentTime();
    }

    if (host != nullptr && host->IsScpOrTemporaryScp()) {
        Post(NotifyId::AddServerErrorMessage, ServerParam(code, detail, location));
    }
    if (IsError(code)) {
        Post(NotifyId::ErrorAlarmEnabled, 0);
    } else if (IsWarning(code)) {
        Post(NotifyId::BackupCautionAlarmEnabled, 0);
    }
    // The notifications above go out even without a host; the tone also needs the Running state
    // and its setting.
    if (host != nullptr && IsError(code) && host->IsRunning() && host->IsAlarmToneOn()) {
        host->StartAlarm();
    }
    if (host != nullptr && host->IsControllingPosition()) {
        host->QueueForPrinting(stored);
    }
}

void CErrorLog::ClearError(int code, uint8_t detail, uint16_t location) {
    const uint32_t now = Seconds(CTime::GetCurrentTime());
    const int cage = CageOf(location);
    {
        std::lock_guard guard(m_lock);
        // The detail is not compared: it only goes into the server report.
        for (int i = 0; i < m_count; ++i) {
            // The loop does not stop at a match: the same error may have been raised several
            // times, and all its active records are closed with one time.
            CErrorRecord& record = m_records[static_cast<size_t>(i)];
            if (record.active != 0 && record.code == code &&
                record.location == static_cast<int16_t>(location)) {
                record.active = 0;
                record.clearedAt = now;
            }
        }
        // The flag is reset even when no record matched, because the stored fault may carry the
        // location of another card in the cage. The next such fault there is then stored again.
        if (code == kPowerSupplyA) {
            m_psuAFlag[static_cast<size_t>(cage)] = 0;
        } else if (code == kPowerSupplyB) {
            m_psuBFlag[static_cast<size_t>(cage)] = 0;
        }
        m_changeTime = CTime::GetCurrentTime();
    }
    const CErrorLogHost* host = m_host.load();
    if (host != nullptr && host->IsScpOrTemporaryScp()) {
        Post(NotifyId::RemoveServerErrorMessage, ServerParam(code, detail, location));
    }
}

// Closes the active records of one card in a single pass. The cage flags are left alone here;
// ClearError and ReevaluateAlarm reset them.
void CErrorLog::ClearLocationErrors(uint16_t location, bool keepSelfTest) {
    const uint32_t now = Seconds(CTime::GetCurrentTime());
    {
        std::lock_guard guard(m_lock);
        for (int i = 0; i < m_count; ++i) {
            CErrorRecord& record = m_records[static_cast<size_t>(i)];
            if (record.active != 0 && record.location == static_cast<int16_t>(location) &&
                !(keepSelfTest && IsSelfTestCode(record.code))) {
                record.active = 0;
                record.clearedAt = now;
            }
        }
        m_changeTime = CTime::GetCurrentTime();
    }
    const CErrorLogHost* host = m_host.load();
    if (host != nullptr && host->IsScpOrTemporaryScp()) {
        // One message covers the card, and it carries the full 16-bit location instead of the
        // packed form ServerParam builds.
        Post(NotifyId::RemoveAllCardErrors, static_cast<intptr_t>(location));
    }
}

void CErrorLog::ClearAllErrors() {
    const uint32_t now = Seconds(CTime::GetCurrentTime());
    {
        std::lock_guard guard(m_lock);
        for (int i = 0; i < m_count; ++i) {
            CErrorRecord& record = m_records[static_cast<size_t>(i)];
            if (record.active != 0) {
                record.active = 0;
                record.clearedAt = now;
            }
        }
        m_changeTime = CTime::GetCurrentTime();
    }
    // Called after the lock is released, because it calls the host and the sink. Unless something
    // was raised meanwhile, it finds nothing active, clears the cage flags and stops the alarm.
    ReevaluateAlarm();
}

void CErrorLog::ClearErrorAt(int index) {
    const uint32_t now = Seconds(CTime::GetCurrentTime());
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= kRecordCount) {
        return;
    }
    CErrorRecord& record = m_records[static_cast<size_t>(index)];
    // An inactive record keeps its first clearing time, and the change time does not move. The
    // server report and the alarm are not touched here.
    if (record.active != 0) {
        record.active = 0;
        record.clearedAt = now;
        m_changeTime = CTime::GetCurrentTime();
    }
}

// Has three outcomes: an active error leaves the alarm as it is; cautions alone stop it and
// announce the caution state; nothing active stops it and announces that no error is left.
void CErrorLog::ReevaluateAlarm() {
    bool errorFound = false;
    bool cautionSeen = false;
    {
        std::lock_guard guard(m_lock);
        bool keepPowerFlags = false;
        for (int i = 0; i < m_count; ++i) {
            const CErrorRecord& record = m_records[static_cast<size_t>(i)];
            if (record.active == 0) {
                continue;
            }
            if (IsError(record.code)) {
                errorFound = true;
                // The scan ends at the first active error in slot order, and that one decides
                // about the cage flags. Keeping them for a power fault stops the other cards of
                // the cage from storing it again.
                keepPowerFlags = record.code == kPowerSupplyA || record.code == kPowerSupplyB ||
                                 record.code == kAllPowerInCage;
                break;
            }
            if (IsWarning(record.code)) {
                cautionSeen = true;
            }
        }
        if (!keepPowerFlags) {
            m_psuAFlag.fill(0);
            m_psuBFlag.fill(0);
        }
    }
    if (errorFound) {
        return;
    }
    // The alarm is stopped outside the log's lock.
    CErrorLogHost* host = m_host.load();
    if (host != nullptr) {
        host->StopAlarm();
    }
    if (!cautionSeen) {
        Post(NotifyId::NoErrorAlarmEnabled, 0);
    } else {
        if (host != nullptr) {
            host->ClearStatusBarAlarms();
        }
        Post(NotifyId::BackupCautionAlarmEnabled, 0);
    }
}

int CErrorLog::GetCount() const {
    std::lock_guard guard(m_lock);
    return m_count;
}

int CErrorLog::GetWritePosition() const {
    std::lock_guard guard(m_lock);
    return m_next;
}

std::optional<CErrorRecord> CErrorLog::GetRecord(int index) const {
    std::lock_guard guard(m_lock);
    // The limit is the ring size, not m_count, so unused slots are returned too; in an empty log
    // they hold the filler code. A walk over real records should stop at GetCount.
    if (index < 0 || index >= kRecordCount) {
        return std::nullopt;
    }
    return m_records[static_cast<size_t>(index)];
}

CTime CErrorLog::GetChangeTime() const {
    std::lock_guard guard(m_lock);
    return m_changeTime;
}

// Takes no lock, because it asks the host; pass it a copy such as GetRecord returns.
std::string CErrorLog::FormatRecord(const CErrorRecord& record) const {
    // Starting from spaces keeps the gaps and any unset field blank. Columns: type 0, name 5,
    // cage/slot 19, code 25, text 29, date 59, time 68.
    std::string line(kLineWidth, ' ');
    const CErrorLogHost* host = m_host.load();
    const bool cam = host != nullptr && host->IsCamDevice();
    const uint16_t location = static_cast<uint16_t>(record.location);
    // Tested before the location, so a position error shows no card name or cage/slot whatever
    // location it carries.
    if (IsPositionCode(record.code)) {
        PutText(line, 0, "POS", 3);
    } else if (location == kLocalCicLocation) {
        PutText(line, 0, cam ? "CAM" : "CIC", 3);
    } else if (location == kOwnPicLocation) {
        PutText(line, 0, "PIC", 3);
    } else {
        const std::optional<CErrorLogHost::CardInfo> card =
            host != nullptr ? host->FindCard(location) : std::nullopt;
        if (card) {
            PutText(line, 0, CardTypeText(card->cardType, cam), 3);
            char cageSlot[16];
            // Both numbers are shown counting from 1: location 0x25 is cage 2, slot 5 and prints
            // as 03/06.
            std::snprintf(cageSlot, sizeof cageSlot, "%02d/%02d", ((location >> 4) & 0x0F) + 1,
                          (location & 0x0F) + 1);
            PutText(line, 19, cageSlot, 5);
            PutText(line, 5, card->name, 13);
        } else {
            // Also reached when there is no host; the type and cage/slot columns then stay blank.
            PutText(line, 5, "Unknown", 13);
        }
    }
    char code[16];
    std::snprintf(code, sizeof code, "%3d", record.code);
    PutText(line, 25, code, 3);
    const char* text = GetErrorText(record.code, record.detail);
    // The cut at 29 characters ends the text at column 57, leaving one space before the date.
    PutText(line, 29, text != nullptr ? text : "Unknown Error", 29);
    const CTime raised(static_cast<int64_t>(record.raisedAt));
    PutText(line, 59, raised.Format("%m/%d/%y"), 8);
    PutText(line, 68, raised.Format("%H:%M:%S"), 8);
    return line;
}

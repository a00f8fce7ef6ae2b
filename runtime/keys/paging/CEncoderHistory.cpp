/*
 * Records pages in a fixed ring of entries, keeps that ring in a binary file of fixed size and
 * produces a text report from it. AddEntry turns a stack entry into a record, and Append stamps it
 * and puts it at m_next. For a report the order is SetFilter, SelectEntries, BuildReport, then
 * GetReportLine or WriteReport. SelectEntries gathers pointers into the ring rather than copies,
 * so it has to run again after the ring changes. Load and Save share m_refused, which keeps a file
 * that could not be taken from being overwritten before it is copied.
 */
#include "runtime/keys/paging/CEncoderHistory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/EncoderFormats.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/UnreadableFileCopy.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/statistics/PrinterLineText.h"
#include "runtime/keys/paging/CEncoderPageOwner.h"
#include "runtime/keys/paging/CEncoderStackEntry.h"

namespace {

// The header is three 4-byte numbers: version at 0, count at 4 and next slot at 8. The ring
// follows, then the filter.
constexpr size_t kRingOffset = 12;
constexpr size_t kFilterOffset = kRingOffset + CEncoderHistory::kCapacity * CEncoderHistory::kEntrySize;

// Texts longer than N - 1 are cut. Filling first clears old bytes and leaves a closing NUL, which
// the %s formats in BuildReport depend on.
template <size_t N>
void CopyText(std::array<char, N>& field, std::string_view text) {
    field.fill('\0');
    // An empty view may have no data at all; copy_n of nothing reads nothing.
    std::copy_n(text.data(), std::min(text.size(), N - 1), field.data());
}

template <size_t N>
std::string_view TextOf(const std::array<char, N>& field) {
    return {field.data(), strnlen(field.data(), N)};
}

// Lowest byte first whatever the machine's own order, so 1000 (0x3E8) is stored as E8 03 00 00.
// The offset is not checked, so the caller must have sized the vector.
void PutLE(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t GetLE(std::span<const uint8_t> in, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(in[offset + i]) << (8 * i);
    }
    return value;
}

template <size_t N>
void PutText(std::vector<uint8_t>& out, size_t offset, const std::array<char, N>& field) {
    std::memcpy(out.data() + offset, field.data(), N);
}

// A text field read from a file: its bytes with a NUL forced into the last.
template <size_t N>
void GetText(std::span<const uint8_t> in, size_t offset, std::array<char, N>& field) {
    std::memcpy(field.data(), in.data() + offset, N);
    field[N - 1] = '\0';
}

// The field layout of an entry: offset of each text after the time.
constexpr size_t kPageNameAt = 4;
// An offset plus the size of its array must not pass the next offset, as PutText writes the whole
// array. The format has 12 bytes, 20 to 32, which just hold "DTMF Stored" and its NUL.
constexpr size_t kFormatAt = 20;
constexpr size_t kCallNumberAt = 32;
constexpr size_t kGroupAt = 48;
constexpr size_t kChannelAt = 64;
constexpr size_t kFrequencyAt = 80;

const char* FormatLabel(const CEncoderFormatBase& format) {
    if (dynamic_cast<const CEncoderFormat1Plus1*>(&format) != nullptr) {
        return "1+1";
    }
    if (dynamic_cast<const CEncoderFormat2Plus2*>(&format) != nullptr) {
        return "2+2";
    }
    if (dynamic_cast<const CEncoderFormat56*>(&format) != nullptr) {
        return "5/6";
    }
    if (dynamic_cast<const CEncoderFormatDTMFStore*>(&format) != nullptr) {
        return "DTMF Stored";
    }
    if (dynamic_cast<const CEncoderFormatCustom*>(&format) != nullptr) {
        return "Custom";
    }
    return "Unknown";
}

// Whether bytes hold a history this program can take.
bool IsAcceptable(std::span<const uint8_t> bytes) {
    if (bytes.size() != CEncoderHistory::kFileSize) {
        return false;
    }
    const auto count = static_cast<int32_t>(GetLE(bytes, 4));
    const auto next = static_cast<int32_t>(GetLE(bytes, 8));
    if (count < 0 || count > CEncoderHistory::kCapacity || next < 0 || next >= CEncoderHistory::kCapacity) {
        return false;
    }
    // Slots fill from 0, so until the ring is full the next slot equals the count: count 3 with
    // next 3 is taken, count 3 with next 5 is not. Once full, next may be any slot.
    return count == CEncoderHistory::kCapacity || next == count;
}

std::tm LocalParts(uint32_t time) {
    const auto t = static_cast<std::time_t>(time);
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

std::string Strftime(const char* format, uint32_t time) {
    const std::tm parts = LocalParts(time);
    std::array<char, 64> text{};
    const size_t length = std::strftime(text.data(), text.size(), format, &parts);
    return {text.data(), length};
}

}  // namespace

CEncoderHistory::CEncoderHistory(std::filesystem::path path, std::function<CTime()> clock)
    : m_path(std::move(path)), m_clock(std::move(clock)) {}

CEncoderHistory::~CEncoderHistory() = default;

std::filesystem::path CEncoderHistory::FilePath() const {
    return m_path.empty() ? CRootFolder::ProgramPath(kFileName) : m_path;
}

// Without a clock function this is the system time; a given one decides both the stamps and what
// counts as today.
CTime CEncoderHistory::Now() const {
    return m_clock ? m_clock() : CTime::GetCurrentTime();
}

// ---- File ------------------------------------------------------------------

std::vector<uint8_t> CEncoderHistory::Serialize() const {
    std::vector<uint8_t> out(kFileSize, 0);
    PutLE(out, 0, static_cast<uint32_t>(m_version));
    PutLE(out, 4, static_cast<uint32_t>(m_count));
    PutLE(out, 8, static_cast<uint32_t>(m_next));
    for (size_t i = 0; i < kCapacity; ++i) {
        const Entry& entry = m_ring[i];
        const size_t at = kRingOffset + i * kEntrySize;
        PutLE(out, at, entry.time);
        PutText(out, at + kPageNameAt, entry.pageName);
        PutText(out, at + kFormatAt, entry.format);
        PutText(out, at + kCallNumberAt, entry.callNumber);
        PutText(out, at + kGroupAt, entry.group);
        PutText(out, at + kChannelAt, entry.channel);
        PutText(out, at + kFrequencyAt, entry.frequency);
    }
    PutLE(out, kFilterOffset, static_cast<uint32_t>(m_allGroups));
    PutText(out, kFilterOffset + 4, m_group);
    PutLE(out, kFilterOffset + 20, static_cast<uint32_t>(m_allDates));
    return out;
}

bool CEncoderHistory::Deserialize(std::span<const uint8_t> bytes) {
    // Checked before a member is touched, so refused bytes leave the current history as it was.
    if (!IsAcceptable(bytes)) {
        return false;
    }
    m_version = static_cast<int32_t>(GetLE(bytes, 0));
    m_count = static_cast<int32_t>(GetLE(bytes, 4));
    m_next = static_cast<int32_t>(GetLE(bytes, 8));
    for (size_t i = 0; i < kCapacity; ++i) {
        Entry& entry = m_ring[i];
        const size_t at = kRingOffset + i * kEntrySize;
        entry.time = GetLE(bytes, at);
        GetText(bytes, at + kPageNameAt, entry.pageName);
        GetText(bytes, at + kFormatAt, entry.format);
        GetText(bytes, at + kCallNumberAt, entry.callNumber);
        GetText(bytes, at + kGroupAt, entry.group);
        GetText(bytes, at + kChannelAt, entry.channel);
        GetText(bytes, at + kFrequencyAt, entry.frequency);
    }
    m_allGroups = static_cast<int32_t>(GetLE(bytes, kFilterOffset));
    GetText(bytes, kFilterOffset + 4, m_group);
    m_allDates = static_cast<int32_t>(GetLE(bytes, kFilterOffset + 20));
    // The old selection points at slots that now hold other entries, so selection and report are
    // emptied.
    m_selectedCount = 0;
    m_lineCount = 0;
    return true;
}

// A missing file changes nothing in memory. A refused one empties the ring but leaves the filter
// settings, and m_refused makes the next Save keep a copy first.
CEncoderHistory::LoadResult CEncoderHistory::Load() {
    const std::filesystem::path path = FilePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return LoadResult::kMissing;
    }
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path, bytes, kFileSize + 1) && Deserialize(bytes)) {
        m_refused = false;
        return LoadResult::kLoaded;
    }
    LogLine("encoder history: " + path.string() + " is no history of 1000 pages; starting empty");
    m_version = 1;
    m_count = 0;
    m_next = 0;
    m_ring.fill(Entry{});
    m_selectedCount = 0;
    m_lineCount = 0;
    m_refused = true;
    return LoadResult::kRefused;
}

bool CEncoderHistory::Save() {
    const std::filesystem::path path = FilePath();
    // The copy must exist before the write below replaces the file. If it can't be made, m_refused
    // stays set, nothing is written and a later Save tries again. The check passed along applies
    // Load's rule without changing this object.
    if (m_refused) {
        const bool kept = KeepCopyOfUnreadableFile(path, [](const std::filesystem::path& file) {
            std::vector<uint8_t> bytes;
            return ReadWholeFile(file, bytes, kFileSize + 1) && IsAcceptable(bytes);
        });
        if (!kept) {
            LogLine("encoder history: cannot keep a copy of " + path.string() + "; not saved");
            return false;
        }
        m_refused = false;
    }
    if (!SaveFileAtomically(path, Serialize())) {
        LogLine("encoder history: cannot write " + path.string());
        return false;
    }
    return true;
}

// ---- Recording -------------------------------------------------------------

void CEncoderHistory::AddEntry(const CEncoderStackEntry& stackEntry, CCardDef* channel) {
    CEncoderPageOwner* owner = stackEntry.owner;
    const CEncoderFormatBase* format = owner != nullptr ? owner->PageFormat() : nullptr;
    if (format == nullptr) {
        return;
    }
    const CEncoderSingleButton* single = owner->SingleButton();
    Entry entry;
    std::string name = owner->PageName();
    // A key without a caption of its own falls back on the caption stored with the page, which for
    // a macro step is the step's text.
    if (name.empty()) {
        name = stackEntry.caption.empty() ? "Unknown" : stackEntry.caption;
    }
    CopyText(entry.pageName, name);
    CopyText(entry.format, FormatLabel(*format));
    CopyText(entry.callNumber, stackEntry.code);
    if (channel != nullptr) {
        CopyText(entry.channel, channel->GetLineName(0));
    }
    const char* frequency = "Unknown";
    std::string frequencyName;
    if (const auto* trc = dynamic_cast<const CRtTrcInfo*>(channel); trc != nullptr) {
        // A key that steers the frequency is recorded with its own number, not the channel's. The
        // lookup uses number + 1, so number 0 asks for 1; with no result the text stays "Unknown".
        const int number =
            single != nullptr && (single->m_wSteeringTypes & CEncoderSingleButton::STEER_FREQUENCY) != 0
                ? single->m_wFrequency
                : trc->GetFrequency();
        if (const CFreqInfo* info = trc->GetFreqInfo(number + 1); info != nullptr) {
            frequencyName = info->m_strName;
            frequency = frequencyName.c_str();
        }
    }
    CopyText(entry.frequency, frequency);
    // Only a single-button key brings a group name; a record with an empty group is left out of a
    // report on a named group.
    if (single != nullptr) {
        CopyText(entry.group, single->m_strGroupName);
    }
    Append(entry);
}

// Replaces the time in the entry with now. m_next is the slot to write; it wraps from the last
// slot to 0, so a full ring loses its oldest entry while the count stays at kCapacity.
void CEncoderHistory::Append(Entry entry) {
    entry.time = static_cast<uint32_t>(Now().GetTime());
    m_ring[static_cast<size_t>(m_next)] = entry;
    m_next = (m_next + 1) % kCapacity;
    m_count = std::min(m_count + 1, kCapacity);
}

// ---- Selection and report --------------------------------------------------

void CEncoderHistory::SetFilter(bool allGroups, std::string_view group, bool allDates) {
    // The filter takes effect at the next SelectEntries, but BuildReport prints it as it stands,
    // so select again before building.
    m_allGroups = allGroups ? 1 : 0;
    CopyText(m_group, group);
    m_allDates = allDates ? 1 : 0;
}

void CEncoderHistory::SelectEntries() {
    m_selectedCount = 0;
    if (m_count <= 0) {
        return;
    }
    const CTime now = Now();
    std::tm today = LocalParts(static_cast<uint32_t>(now.GetTime()));
    today.tm_hour = 0;
    today.tm_min = 0;
    today.tm_sec = 0;
    // -1 lets mktime work out whether summer time holds at midnight, which can differ from now on
    // the day the clocks change.
    today.tm_isdst = -1;
    const int64_t from = static_cast<int64_t>(std::mktime(&today));
    const int64_t to = now.GetTime();
    const std::string_view group = TextOf(m_group);
    auto take = [&](int slot) {
        const Entry& entry = m_ring[static_cast<size_t>(slot)];
        // Unless all dates are asked for, the period runs from local midnight to now, both
        // included. A flag other than 1, as a file might hold, counts as today only.
        const bool dateMatches = m_allDates == 1 || (entry.time >= from && entry.time <= to);
        const std::string_view entryGroup = TextOf(entry.group);
        const bool groupMatches =
            m_allGroups == 1 || group.empty() || (!entryGroup.empty() && entryGroup == group);
        if (dateMatches && groupMatches && m_selectedCount < kCapacity) {
            m_selection[static_cast<size_t>(m_selectedCount++)] = &entry;
        }
    };
    // Newest first: with next 3 the slots are 2, 1, 0 and then, in a full ring, the last slot down
    // to 3. With next 0 this loop covers the whole ring and the second is skipped, so no entry
    // comes twice.
    for (int slot = (m_next == 0 ? kCapacity : m_next) - 1; slot >= 0; --slot) {
        take(slot);
    }
    if (m_count == kCapacity && m_next != 0) {
        for (int slot = kCapacity - 1; slot >= m_next; --slot) {
            take(slot);
        }
    }
}

void CEncoderHistory::AddLine(std::string_view text) {
    if (m_lineCount >= kReportCapacity) {
        return;
    }
    ReportLine& line = m_lines[static_cast<size_t>(m_lineCount++)];
    const size_t length = std::min(text.size(), kLineTextSize - 1);
    std::memcpy(line.text.data(), text.data(), length);
    line.text[length] = '\0';
    line.length = static_cast<int32_t>(length);
}

std::string CEncoderHistory::FormatTime(uint32_t time) {
    return Strftime("%m/%d/%y %H:%M:%S", time);
}

void CEncoderHistory::BuildReport() {
    m_lineCount = 0;
    // Taken once, so the heading and the end of the period show the same second.
    const auto now = static_cast<uint32_t>(Now().GetTime());
    std::array<char, 256> text{};
    auto line = [&](const char* format, auto... values) {
        std::snprintf(text.data(), text.size(), format, values...);
        AddLine(text.data());
    };
    AddLine("\x0F");
    AddLine("\x0C");
    line("Encoder History Report   %s\r", Strftime("%m/%d/%y  %H:%M:%S", now).c_str());
    line("%-18s%s", "Position Name:", GetPositionName().c_str());
    if (m_allDates == 1) {
        line("%-18s%s", "Report Period:", "All");
    } else {
        line("%-18s%s%s", "Report Period:", Strftime("%m/%d/%y 00:00:00 to ", now).c_str(),
             Strftime("%m/%d/%y %H:%M:%S", now).c_str());
    }
    line("%-18s%s\r",
         "Report Group:", m_allGroups == 1 ? "All groups" : std::string(TextOf(m_group)).c_str());
    line("%-20s%-16s%-16s%-16s%-16s%-16s%-16s\r", "Date/Time", "Page Name", "Format", "Call Number", "Group",
         "Channel Name", "Frequency");
    for (int i = 0; i < m_selectedCount; ++i) {
        const Entry& entry = *m_selection[static_cast<size_t>(i)];
        // A width is a minimum, so a longer text would shift the columns. The time takes 17 of its
        // 20, and a 16-byte field holds at most 15 characters, which leaves a space.
        line("%-20s%-16s%-16s%-16s%-16s%-16s%-16s", FormatTime(entry.time).c_str(), entry.pageName.data(),
             entry.format.data(), entry.callNumber.data(), entry.group.data(), entry.channel.data(),
             entry.frequency.data());
    }
    AddLine("\x0C");
    AddLine("\x12");
}

std::string CEncoderHistory::GetReportLine(int index) const {
    if (index < 0 || index >= m_lineCount) {
        return {};
    }
    const ReportLine& line = m_lines[static_cast<size_t>(index)];
    return PrinterLineToScreen(std::string_view(line.text.data(), static_cast<size_t>(line.length)));
}

bool CEncoderHistory::WriteReport(const std::filesystem::path& path) const {
    std::string text;
    for (int i = 0; i < m_lineCount; ++i) {
        // Goes through GetReportLine, so the file gets the converted screen text and not the raw
        // printer lines.
        AppendTextFileLine(text, GetReportLine(i));
    }
    return SaveFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string CEncoderHistory::GetPositionName() const {
    CCardTable& table = ThePositionRuntime().CardTable();
    const uint16_t own = ThePositionRuntime().PositionState().GetOwnCardIndex();
    const auto found = table.PositionsByIndex().find(own);
    // No card under the own index, or a null one, gives an empty name, and the report then shows
    // just the label.
    return found != table.PositionsByIndex().end() && found->second != nullptr
               ? found->second->GetLineName(0, &table)
               : std::string();
}

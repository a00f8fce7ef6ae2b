#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CTime.h"
#include "runtime/keys/paging/CEncoderHistoryHost.h"

// The last 1000 pages this position sent: when, which key, format, code,
// group, channel and frequency. Kept in "EncHist.his" under the program
// folder together with the history dialog's filter, listed newest first
// through that filter and written as a text report. Every buffer (the ring,
// the selection, the report) is part of the object: recording allocates
// nothing. Main thread only.
class CEncoderHistory : public CEncoderHistoryHost {
public:
    static constexpr int kCapacity = 1000;
    static constexpr size_t kEntrySize = 96;
    static constexpr size_t kFileSize = 12 + kCapacity * kEntrySize + 24;  // 96036
    static constexpr int kReportCapacity = 1500;
    static constexpr size_t kLineTextSize = 160;
    static constexpr const char* kFileName = "EncHist.his";

    // One page; texts NUL-terminated and zero-padded.
    struct Entry {
        uint32_t time = 0;
        std::array<char, 16> pageName{};
        std::array<char, 12> format{};
        std::array<char, 16> callNumber{};
        std::array<char, 16> group{};
        std::array<char, 16> channel{};
        std::array<char, 16> frequency{};
    };
    struct ReportLine {
        int32_t length = 0;
        std::array<char, kLineTextSize> text{};
    };
    enum class LoadResult { kLoaded, kMissing, kRefused };

    // `path` is the history file (empty: "EncHist.his" in the program
    // folder, found when loading or saving); `clock` the time of pages and
    // reports (none: the wall clock).
    explicit CEncoderHistory(std::filesystem::path path = {}, std::function<CTime()> clock = {});
    ~CEncoderHistory() override;
    CEncoderHistory(const CEncoderHistory&) = delete;
    CEncoderHistory& operator=(const CEncoderHistory&) = delete;

    std::filesystem::path FilePath() const;

    // Reads the file. A missing file leaves the history as it is. A file
    // that is not 96036 bytes long or whose count or next slot is out of
    // range (below 1000 pages the next slot is the count) is refused: the
    // history starts empty and the file is kept aside before the next save.
    LoadResult Load();
    // Writes the file atomically; false (and a log line) when it cannot be
    // written. A refused file is first kept as "<name>.unreadable".
    bool Save();

    // The file's bytes for the history, and the history from the bytes (false,
    // and nothing changed, for bytes that are refused).
    std::vector<uint8_t> Serialize() const;
    bool Deserialize(std::span<const uint8_t> bytes);

    // CEncoderHistoryHost: a page confirmed by `channel`. Pages of keys
    // without a format are not recorded.
    void AddEntry(const CEncoderStackEntry& entry, CCardDef* channel) override;
    void LoadHistory() override { Load(); }
    void SaveHistory() override { Save(); }
    // Puts a page in the next slot, its time now.
    void Append(Entry entry);

    int Count() const { return m_count; }
    int NextIndex() const { return m_next; }
    const Entry& Slot(int index) const { return m_ring[static_cast<size_t>(index)]; }

    // The dialog's filter.
    bool AllGroups() const { return m_allGroups == 1; }
    bool AllDates() const { return m_allDates == 1; }
    std::string SelectedGroup() const { return std::string(m_group.data()); }
    void SetFilter(bool allGroups, std::string_view group, bool allDates);

    // Rebuilds the selection, newest first: every page when "All" dates,
    // else today's; every group when "All Groups" or the name is empty, else
    // only the pages of single buttons of exactly that group.
    void SelectEntries();
    int SelectedCount() const { return m_selectedCount; }
    const Entry& Selected(int index) const { return *m_selection[static_cast<size_t>(index)]; }

    // The report of the selection, for the printer's text file.
    void BuildReport();
    int GetLineCount() const { return m_lineCount; }
    // Screen form of report line `index`; empty outside the lines.
    std::string GetReportLine(int index) const;
    // Every report line in screen form, each ended by CR LF, written through
    // a temporary file; false when it cannot be written.
    bool WriteReport(const std::filesystem::path& path) const;
    // The name of this position's own PIC; empty when the table has none.
    std::string GetPositionName() const;

    // The time as the list and the report show it: "%m/%d/%y %H:%M:%S".
    static std::string FormatTime(uint32_t time);

private:
    CTime Now() const;
    void AddLine(std::string_view text);

    std::filesystem::path m_path;
    std::function<CTime()> m_clock;
    // The file refused at loading, kept aside before the next save.
    bool m_refused = false;

    int32_t m_version = 1;
    int32_t m_count = 0;
    int32_t m_next = 0;
    std::array<Entry, kCapacity> m_ring{};
    int32_t m_allGroups = 1;
    std::array<char, 16> m_group{};
    int32_t m_allDates = 0;

    std::array<const Entry*, kCapacity> m_selection{};
    int m_selectedCount = 0;
    std::array<ReportLine, kReportCapacity> m_lines{};
    int m_lineCount = 0;
};

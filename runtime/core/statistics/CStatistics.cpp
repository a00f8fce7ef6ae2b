/*
 * Counts how often and how long channels, receivers, positions and phone lines are in use, per
 * hour, shift, day, week and month, and lays the totals out as a printable report. BuildRecords
 * makes one record per counted item and an index from its key; the status handlers then note start
 * times and add the elapsed time when the use ends. A regular call to IsPrintDue watches the
 * clock, clears the periods that have ended and tells when a report is due. BuildReport fills a
 * line buffer, which NextReportLine hands out one line at a time. One lock covers records,
 * settings and buffer, and it must be recursive because locked methods call each other.
 */
#include "runtime/core/statistics/CStatistics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "model/CardOpcodes.h"
#include "platform/CardPacket.h"
#include "platform/Log.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/statistics/PrinterLineText.h"

namespace {

constexpr int kPageLines = 64;
// The last second that still counts as the boundary, so the window is six seconds long and the
// clock must be polled more often than that.
constexpr int kBoundaryWindowSeconds = 5;
// With all five periods shown, the value columns start at 20, 39, 58, 77 and 96.
constexpr int kColumnWidth = 19;
constexpr int kFirstValueColumn = 20;
constexpr int kLabelColumn = 14;
// A group number outside 0 to 10 is stored as 0, which the report by groups does not print.
constexpr int kMaxGroup = 10;

// Each title is exactly kColumnWidth characters long, so it fills its column and stays above the
// values.
constexpr std::array<const char*, CStatsRecord::kPeriodCount> kPeriodTitles = {
    "       HOUR        ", "       SHIFT       ", "       DAY         ", "       WEEK        ",
    "       MONTH       "};
constexpr const char* kValueHeading = "  COUNT     TIME   ";

// The line of a report with `firstColumn` = the first period shown ends here.
int LineEnd(int firstColumn) {
    return kFirstValueColumn + kColumnWidth * (CStatsRecord::kPeriodCount - firstColumn);
}

// Periods follow local time. localtime_r fills the caller's own structure, so threads do not share
// a result.
std::tm LocalParts(CTime time) {
    const auto t = static_cast<std::time_t>(time.GetTime());
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

// Second 5 still counts: 14:00:05 is in the window, 14:00:06 is not.
bool InBoundaryWindow(const std::tm& parts) {
    return parts.tm_min == 0 && parts.tm_sec <= kBoundaryWindowSeconds;
}

bool IsMidnight(const std::tm& parts) {
    return parts.tm_hour == 0 && InBoundaryWindow(parts);
}

// Days of a month (1-12) of a two-digit year: 96-99 are 1996-1999, the rest
// 2000 on.
int DaysInMonth(int twoDigitYear, int month) {
    if (month == 4 || month == 6 || month == 9 || month == 11) {
        return 30;
    }
    if (month != 2) {
        return 31;
    }
    const int year = twoDigitYear >= 96 ? 1900 + twoDigitYear : 2000 + twoDigitYear;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
}

// Text past `end` is cut, and no terminating zero is written, so columns can be filled in any
// order on the blank line. EndLine sets the terminator and the length afterwards.
void WriteAt(CStatistics::ReportLine& line, int column, const char* text, int end) {
    const int room = end - column;
    if (room <= 0) {
        return;
    }
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(room));
    std::memcpy(line.text.data() + column, text, length);
}

void EndLine(CStatistics::ReportLine& line, int end) {
    line.text[static_cast<size_t>(end)] = '\0';
    line.length = end;
}

}  // namespace

// The index starts at -1 throughout, which means that no record has this key. Without that, a
// status arriving before BuildRecords would be booked on record 0.
CStatistics::CStatistics(std::function<CTime()> clock) : m_clock(std::move(clock)) {
    m_keyIndex.fill(-1);
    ComputeShiftStarts();
    ClearReportBuffer();
}

CStatistics::~CStatistics() = default;

// A clock passed to the constructor replaces the system time for the status handlers; the period
// and report methods take their time as an argument instead.
CTime CStatistics::Now() const {
    return m_clock ? m_clock() : CTime::GetCurrentTime();
}

// ---- Records ---------------------------------------------------------------

void CStatistics::BuildRecords(const CCardTable& table) {
    std::lock_guard guard(m_lock);
    m_recordCount = 0;
    m_keyIndex.fill(-1);
    m_records.fill(CStatsRecord{});
    m_info.fill(RecordInfo{});
    const CQelInfo& info = table.m_qelInfo;
    m_settings.interval = info.m_wStatsPrintInterval;
    m_settings.twelveHourShift = info.m_wShiftDuration;
    m_settings.firstShiftHour = info.m_wShiftStartTime;
    m_settings.printPositions = info.m_nPrintPositionStats == 1;
    m_settings.printAllChannels = info.m_nPrintAllChannels == 1;

    auto add = [&](uint16_t index, int channel, int cardType, int group, const std::string& name) {
        if (m_recordCount >= kMaxRecords) {
            // The overflow is logged once in the object's life. Items past the limit get no index
            // entry, so their status packets are ignored later.
            if (!m_loggedRecordOverflow) {
                m_loggedRecordOverflow = true;
                LogLine(
                    "statistics: more than 256 channels, receivers, positions and lines; the rest "
                    "are not counted");
            }
            return;
        }
        // The card index takes the low twelve bits and the channel the top four: receiver 2 of
        // card 0x025 has the key 0x2025. The status handlers build their keys in the same way, so
        // both must change together.
        const auto key = static_cast<uint16_t>(index | channel << 12);
        const int at = m_recordCount++;
        m_records[static_cast<size_t>(at)].key = key;
        RecordInfo& entry = m_info[static_cast<size_t>(at)];
        entry.cardType = static_cast<int8_t>(cardType);
        entry.group = static_cast<int8_t>(group >= 0 && group <= kMaxGroup ? group : 0);
        // The name is padded with blanks to its full width, then terminated, so it can be copied
        // into a report column as it stands.
        entry.name.fill(' ');
        std::memcpy(entry.name.data(), name.data(), std::min(name.size(), static_cast<size_t>(kNameWidth)));
        entry.name[kNameWidth] = '\0';
        m_keyIndex[key] = static_cast<int16_t>(at);
    };

    const auto& cards = table.CardsByIndex();
    // The cage count comes from the configuration and is held to the number of slots in the card
    // table.
    const int cages = std::min<int>(info.m_wCageCount, CCardTable::kSlotCount / 16);
    for (int cage = 0; cage < cages; ++cage) {
        for (int slot = 0; slot < 16; ++slot) {
            const auto index = static_cast<uint16_t>(cage * 16 + slot);
            const auto found = cards.find(index);
            if (found == cards.end() || found->second == nullptr) {
                continue;
            }
            const CCardDef& card = *found->second;
            const int type = card.GetCardType();
            switch (type) {
                // A TRC has one record with both receive and transmit time, under channel 0.
                case kCardTypeTrc:
                    add(index, 0, type, card.GetStatisticsGroup(0), card.GetLineName(0, &table));
                    break;
                case kCardTypePic:
                    add(index, 0, type, 0, card.GetLineName(0, &table));
                    break;
                case kCardTypeTri:
                    // Receivers are numbered from 1 in the key but from 0 in the statistics
                    // groups, hence the receiver - 1.
                    for (int receiver = 1; receiver <= 3; ++receiver) {
                        add(index, receiver, type, card.GetStatisticsGroup(receiver - 1),
                            card.GetLineName(receiver, &table));
                    }
                    break;
                case kCardTypeQpl:
                case kCardTypeQti:
                    for (int line = 1; line <= 4; ++line) {
                        const CPhoneLine* phone =
                            table.FindLineByKey(static_cast<uint16_t>((line - 1) << 8 | (index & 0xFF)));
                        add(index, line, type, 0, phone != nullptr ? phone->GetName() : std::string());
                    }
                    break;
                default:
                    break;
            }
        }
    }
    ComputeShiftStarts();
    // The old report lines no longer match the new records, so printing starts afresh.
    m_printLatch = 0;
    m_reportPending = false;
    m_nextLine = 0;
}

int CStatistics::RecordCount() const {
    std::lock_guard guard(m_lock);
    return m_recordCount;
}

bool CStatistics::GetRecord(int index, std::span<uint8_t, kRecordSize> out) const {
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= m_recordCount) {
        return false;
    }
    m_records[static_cast<size_t>(index)].Encode(out);
    return true;
}

// An index out of range gives an empty record rather than an error.
CStatsRecord CStatistics::Record(int index) const {
    std::lock_guard guard(m_lock);
    return index >= 0 && index < m_recordCount ? m_records[static_cast<size_t>(index)] : CStatsRecord{};
}

int CStatistics::IndexOfKey(uint16_t key) const {
    std::lock_guard guard(m_lock);
    return m_keyIndex[key];
}

// Replaces the whole record with the same key, including its period totals. A key that
// BuildRecords did not create is refused, so stored data cannot add items that are not in the
// configuration.
bool CStatistics::StoreRecord(std::span<const uint8_t, kRecordSize> record) {
    std::lock_guard guard(m_lock);
    const int index = m_keyIndex[CStatsRecord::KeyOf(record)];
    if (index < 0) {
        return false;
    }
    m_records[static_cast<size_t>(index)] = CStatsRecord::Decode(record);
    return true;
}

// ---- Settings and shifts ---------------------------------------------------

void CStatistics::SetPrintIntervals(int type, int twelveHourShift, int firstShiftHour) {
    std::lock_guard guard(m_lock);
    m_settings.interval = type;
    m_settings.twelveHourShift = twelveHourShift;
    m_settings.firstShiftHour = firstShiftHour;
    ComputeShiftStarts();
}

std::array<int, 3> CStatistics::GetPrintIntervals() const {
    std::lock_guard guard(m_lock);
    return {m_settings.interval, m_settings.twelveHourShift, m_settings.firstShiftHour};
}

// Three shifts of eight hours starting at 7 give 7, 15 and 23; two of twelve hours starting at 19
// give 19 and 7. One subtraction of 24 is enough as long as the first hour is 0 to 23. Callers
// other than the constructor hold the lock.
void CStatistics::ComputeShiftStarts() {
    m_shiftCount = m_settings.twelveHourShift != 0 ? 2 : 3;
    const int length = 24 / m_shiftCount;
    // With two shifts the third entry stays -1, which no hour equals.
    m_shiftStarts.fill(-1);
    for (int i = 0; i < m_shiftCount; ++i) {
        int hour = m_settings.firstShiftHour + i * length;
        if (hour >= 24) {
            hour -= 24;
        }
        m_shiftStarts[static_cast<size_t>(i)] = hour;
    }
}

std::array<int, 3> CStatistics::ShiftStarts() const {
    std::lock_guard guard(m_lock);
    return m_shiftStarts;
}

int CStatistics::ShiftCount() const {
    std::lock_guard guard(m_lock);
    return m_shiftCount;
}

bool CStatistics::IsShiftStart(const std::tm& parts) const {
    if (!InBoundaryWindow(parts)) {
        return false;
    }
    for (int i = 0; i < m_shiftCount; ++i) {
        if (m_shiftStarts[static_cast<size_t>(i)] == parts.tm_hour) {
            return true;
        }
    }
    return false;
}

// ---- Recording -------------------------------------------------------------

int CStatistics::RecordOf(uint16_t key, int typeA, int typeB) const {
    const int index = m_keyIndex[key];
    if (index < 0) {
        return -1;
    }
    const int type = m_info[static_cast<size_t>(index)].cardType;
    return type == typeA || type == typeB ? index : -1;
}

// Books one finished event on all five periods at once: a start at 1000 and an end at 1090 add one
// count and 90 seconds to each. A start of 0 means that nothing was running, so a stray or
// repeated stop counts nothing. The same goes for a clock set back to before the start.
void CStatistics::AddElapsed(Periods& periods, uint32_t start, CTime now) {
    const int64_t seconds = now.GetTime();
    if (start == 0 || seconds < static_cast<int64_t>(start)) {
        return;
    }
    const auto elapsed = static_cast<uint32_t>(seconds - static_cast<int64_t>(start));
    for (CStatsRecord::Period& period : periods) {
        // The sums are made unsigned, where an overflow wraps; in signed arithmetic it would be
        // undefined.
        period.count = static_cast<int32_t>(static_cast<uint32_t>(period.count) + 1U);
        period.seconds = static_cast<int32_t>(static_cast<uint32_t>(period.seconds) + elapsed);
    }
}

void CStatistics::OnReceiveStatus(uint16_t cardIndex, std::span<const uint8_t> packet) {
    using namespace CardPacket;
    // The size is tested before the payload byte is read. A channel above 15 would not fit in the
    // four key bits and could lose its top bits and hit another record.
    if (packet.size() < kHeaderSize + 1 || Opcode(packet) != CardOp::CallLight ||
        PayloadByte(packet, 0) > 0x0F) {
        return;
    }
    // Channel 0 finds a TRC and 1 to 3 a receiver of a TRI, following the numbering of
    // BuildRecords.
    const auto key = static_cast<uint16_t>((cardIndex & 0x0FFF) | PayloadByte(packet, 0) << 12);
    const bool start = SubType(packet) != 0;
    std::lock_guard guard(m_lock);
    const int index = RecordOf(key, kCardTypeTrc, kCardTypeTri);
    if (index < 0) {
        return;
    }
    const CTime now = Now();
    CStatsRecord& record = m_records[static_cast<size_t>(index)];
    // A second start without a stop moves the start time, so only the time from the last start is
    // counted.
    if (start) {
        record.receiveStart = static_cast<uint32_t>(now.GetTime());
    } else {
        AddElapsed(record.receive, record.receiveStart, now);
        record.receiveStart = 0;
    }
}

void CStatistics::OnTransmitStatus(uint16_t cardIndex, std::span<const uint8_t> packet) {
    using namespace CardPacket;
    if (packet.size() < kHeaderSize + 3 || Opcode(packet) != CardOp::ChannelBusy) {
        return;
    }
    const uint8_t type = ReportKind(packet);
    // Talk delay and public address reports are left out of the transmit statistics.
    if (type == ChannelBusyType::TalkDelay || type == ChannelBusyType::PublicAddress) {
        return;
    }
    const uint16_t position = ReportSource(packet);
    const bool start = SubType(packet) != 0;
    std::lock_guard guard(m_lock);
    const int channel = RecordOf(static_cast<uint16_t>(cardIndex & 0x0FFF), kCardTypeTrc);
    const int pic = RecordOf(position, kCardTypePic);
    // Both the channel and the position must be known, otherwise neither is counted and the two
    // sides of the report stay in step.
    if (channel < 0 || pic < 0) {
        return;
    }
    // One time is taken for both records, so the channel and the position get the same number of
    // seconds.
    const CTime now = Now();
    for (const int index : {channel, pic}) {
        CStatsRecord& record = m_records[static_cast<size_t>(index)];
        if (start) {
            record.transmitStart = static_cast<uint32_t>(now.GetTime());
        } else {
            AddElapsed(record.transmit, record.transmitStart, now);
            record.transmitStart = 0;
        }
    }
}

void CStatistics::OnPhoneLineStatus(std::span<const uint8_t> packet) {
    using namespace CardPacket;
    if (packet.size() < kHeaderSize + 4 || Opcode(packet) != CardOp::Telephone ||
        SubType(packet) != CardSub::Telephone::LineStatus || PayloadByte(packet, 0) > 3) {
        return;
    }
    // The line, its state and the position that changed it.
    const uint8_t state = PayloadByte(packet, 1);
    // State 1 starts the use of the line, states 0 and 2 end it, and higher values are ignored.
    if (state > 2) {
        return;
    }
    const auto source = static_cast<uint16_t>(Source(packet) & 0x0FFF);
    const auto key = static_cast<uint16_t>(source | (PayloadByte(packet, 0) + 1) << 12);
    const uint16_t position = PayloadWord(packet, 2);
    std::lock_guard guard(m_lock);
    const int line = RecordOf(key, kCardTypeQpl, kCardTypeQti);
    const int pic = RecordOf(position, kCardTypePic);
    if (line < 0 || pic < 0) {
        return;
    }
    const CTime now = Now();
    // Telephone time is kept in the transmit half of the line's record and in the receive half of
    // the position's, whose transmit half already holds its radio time. BuildReport reads the same
    // halves for its "Tel" lines.
    CStatsRecord& lineRecord = m_records[static_cast<size_t>(line)];
    CStatsRecord& picRecord = m_records[static_cast<size_t>(pic)];
    if (state == 1) {
        lineRecord.transmitStart = static_cast<uint32_t>(now.GetTime());
        picRecord.receiveStart = static_cast<uint32_t>(now.GetTime());
        return;
    }
    // The two start times are separate: if the position has started on another line meanwhile, its
    // time runs from that later start.
    AddElapsed(lineRecord.transmit, lineRecord.transmitStart, now);
    lineRecord.transmitStart = 0;
    AddElapsed(picRecord.receive, picRecord.receiveStart, now);
    picRecord.receiveStart = 0;
}

// ---- Periods ---------------------------------------------------------------

int CStatistics::EndedPeriods(const std::tm& parts) const {
    int mask = 0;
    if (InBoundaryWindow(parts)) {
        mask |= 1 << kHour;
    }
    if (IsShiftStart(parts)) {
        mask |= 1 << kShift;
    }
    if (IsMidnight(parts)) {
        mask |= 1 << kDay;
        if (parts.tm_wday == 0) {
            mask |= 1 << kWeek;
        }
        if (parts.tm_mday == 1) {
            mask |= 1 << kMonth;
        }
    }
    return mask;
}

// Splits a running event at the boundary: the time before it is added to all periods, and the
// start moves up to the boundary. The count is left alone because AddElapsed counts the event once
// when it ends. An event from 3590 to 3620 with a boundary at 3600 adds 10 seconds here and 20
// later. A repeated call for the same boundary does nothing, as the start is no longer before it.
void CStatistics::CarryTo(Periods& periods, uint32_t& start, int64_t boundary) {
    if (start == 0 || static_cast<int64_t>(start) >= boundary) {
        return;
    }
    const auto elapsed = static_cast<uint32_t>(boundary - static_cast<int64_t>(start));
    for (CStatsRecord::Period& period : periods) {
        period.seconds = static_cast<int32_t>(static_cast<uint32_t>(period.seconds) + elapsed);
    }
    start = static_cast<uint32_t>(boundary);
}

void CStatistics::CarryRunningEvents(int64_t boundary) {
    std::lock_guard guard(m_lock);
    for (int i = 0; i < m_recordCount; ++i) {
        CStatsRecord& record = m_records[static_cast<size_t>(i)];
        CarryTo(record.receive, record.receiveStart, boundary);
        CarryTo(record.transmit, record.transmitStart, boundary);
    }
}

void CStatistics::ClearPeriodMask(int mask, bool dropRunning) {
    std::lock_guard guard(m_lock);
    for (int i = 0; i < m_recordCount; ++i) {
        CStatsRecord& record = m_records[static_cast<size_t>(i)];
        // Dropping the start times means that an event under way is not counted when it ends, not
        // even in periods outside the mask.
        if (dropRunning) {
            record.receiveStart = 0;
            record.transmitStart = 0;
        }
        for (int k = 0; k < CStatsRecord::kPeriodCount; ++k) {
            if ((mask & (1 << k)) != 0) {
                record.receive[static_cast<size_t>(k)] = {};
                record.transmit[static_cast<size_t>(k)] = {};
            }
        }
    }
}

// Clears on request, from the first period to the last one inclusive, and forgets running events.
// A range that is reversed or out of bounds is ignored as a whole.
void CStatistics::ClearPeriods(int first, int last) {
    if (first < 0 || first > last || last > kMonth) {
        return;
    }
    int mask = 0;
    for (int k = first; k <= last; ++k) {
        mask |= 1 << k;
    }
    ClearPeriodMask(mask, true);
}

void CStatistics::ResetEndedPeriods(CTime now) {
    const std::tm parts = LocalParts(now);
    std::lock_guard guard(m_lock);
    const int mask = EndedPeriods(parts);
    if (mask == 0) {
        return;
    }
    // A set mask implies minute 0, so taking off the seconds gives the full hour: 14:00:03 and
    // 14:00:05 both give 14:00:00.
    const int64_t boundary = now.GetTime() - parts.tm_sec;
    // The window is polled several times, and only the first call may clear. A second one would
    // wipe what was counted since the boundary.
    if (boundary == m_lastClearedBoundary) {
        return;
    }
    m_lastClearedBoundary = boundary;
    // An event running across the boundary keeps its time before it in the
    // periods that go on, and runs on from the boundary in the new ones.
    CarryRunningEvents(boundary);
    ClearPeriodMask(mask, false);
}

// Meant to be called regularly, as it also resets the ended periods whenever no report is
// starting. It returns true once per boundary and leaves the periods untouched on that call, so
// the report can still show them. The report must be built before the next call, which clears
// them.
bool CStatistics::IsPrintDue(CTime now) {
    const std::tm parts = LocalParts(now);
    std::lock_guard guard(m_lock);
    bool due = false;
    switch (m_settings.interval) {
        case kEachHour:
            due = InBoundaryWindow(parts);
            break;
        case kEachShift:
            due = IsShiftStart(parts);
            break;
        case kEachDay:
            due = IsMidnight(parts);
            break;
        case kEachWeek:
            due = IsMidnight(parts) && parts.tm_wday == 0;
            break;
        case kEachMonth:
            due = IsMidnight(parts) && parts.tm_mday == DaysInMonth(parts.tm_year % 100, parts.tm_mon + 1);
            break;
        // An interval outside the known ones never makes a report due, but the periods are still
        // reset below.
        default:
            break;
    }
    if (!due) {
        // Leaving the window releases the latch, so the next boundary can print again.
        m_printLatch = 0;
        ResetEndedPeriods(now);
        return false;
    }
    if (m_printLatch != 0) {
        ResetEndedPeriods(now);
        return false;
    }
    m_printLatch = 1;
    return true;
}

// ---- Report ----------------------------------------------------------------

void CStatistics::ClearReportBuffer() {
    m_lineCount = 0;
    for (ReportLine& line : m_lines) {
        std::fill(line.text.begin(), line.text.end() - 1, ' ');
        line.text.back() = '\0';
        line.length = 0;
    }
}

// Returns null when the buffer is full, and callers then leave their line out. The line comes back
// blank only because ClearReportBuffer ran before the report.
CStatistics::ReportLine* CStatistics::AppendLine() {
    // The last two lines are kept for the closing form feed and the end of
    // condensed print.
    if (m_lineCount >= kMaxReportLines - 2) {
        if (!m_loggedLineOverflow) {
            m_loggedLineOverflow = true;
            LogLine("statistics: the report is longer than 512 lines; the rest is left out");
        }
        return nullptr;
    }
    return &m_lines[static_cast<size_t>(m_lineCount++)];
}

void CStatistics::AddTextLine(const char* text) {
    if (ReportLine* line = AppendLine()) {
        const size_t length = std::min(std::strlen(text), kLineTextSize - 1);
        std::memcpy(line->text.data(), text, length);
        line->text[length] = '\0';
        line->length = static_cast<int32_t>(length);
    }
}

// The form feed starts a new sheet, and the header counts as four lines of it. The date comes from
// the stored report time, so all pages of a report show the same moment.
void CStatistics::AddPageHeader() {
    ++m_pageNumber;
    AddTextLine("\x0C");
    const std::tm parts = LocalParts(CTime(m_reportTime));
    std::array<char, 16> date{};
    std::array<char, 16> time{};
    // Nine bytes hold the eight characters of the date, such as 03/07/24, and the terminating
    // zero; the time below is the same length.
    std::strftime(date.data(), 9, "%m/%d/%y", &parts);
    std::strftime(time.data(), 9, "%H:%M:%S", &parts);
    std::array<char, kLineTextSize> text{};
    std::snprintf(text.data(), text.size(), "Statistics Report    %s     %s          Page Number  %1d\r\r",
                  date.data(), time.data(), m_pageNumber);
    AddTextLine(text.data());
    m_pageLines = 4;
}

// Counts printed lines rather than buffer entries, since one entry may advance the paper by
// several lines. From 64 on a new page begins, which sets the count back to 4. The column headings
// are not repeated there.
void CStatistics::CountLines(int lines, bool pageBreak) {
    m_pageLines += lines;
    if (pageBreak && m_pageLines >= kPageLines) {
        AddPageHeader();
    }
}

void CStatistics::AddHeadings(int firstColumn) {
    const int end = LineEnd(firstColumn);
    // Two passes make two lines: the period titles first, then the COUNT and TIME headings under
    // them.
    for (const bool titles : {true, false}) {
        ReportLine* line = AppendLine();
        if (line == nullptr) {
            return;
        }
        for (int k = firstColumn; k < CStatsRecord::kPeriodCount; ++k) {
            WriteAt(*line, kFirstValueColumn + kColumnWidth * (k - firstColumn),
                    titles ? kPeriodTitles[static_cast<size_t>(k)] : kValueHeading, end);
        }
        // The carriage return goes right behind the last column, so the line is one character
        // longer than a record line.
        line->text[static_cast<size_t>(end)] = '\r';
        EndLine(*line, end + 1);
    }
}

// `kind` picks the texts and must be 0 to 7. Kinds 3, 4 and 7 are totals with a title in place of
// a name. Kind 2 is the transmit line under a channel's receive line, so it leaves the name blank.
// The others print the name with Tx, Rx or Tel beside it.
void CStatistics::AddRecordLine(const CStatsRecord::Periods& periods, const RecordInfo* info, int kind,
                                int firstColumn) {
    ReportLine* line = AppendLine();
    if (line == nullptr) {
        return;
    }
    const int end = LineEnd(firstColumn);
    static constexpr std::array<const char*, 8> kTitles = {nullptr,    nullptr, nullptr, "Total Rx",
                                                           "Total Tx", nullptr, nullptr, "Total Tel"};
    static constexpr std::array<const char*, 8> kLabels = {"Tx",    "Rx",  "Tx",  nullptr,
                                                           nullptr, "Tel", "Tel", nullptr};
    if (kTitles[static_cast<size_t>(kind)] != nullptr) {
        WriteAt(*line, 0, kTitles[static_cast<size_t>(kind)], kNameWidth);
    } else if (info != nullptr && kind != 2) {
        WriteAt(*line, 0, info->name.data(), kNameWidth);
    }
    if (kLabels[static_cast<size_t>(kind)] != nullptr) {
        WriteAt(*line, kLabelColumn, kLabels[static_cast<size_t>(kind)], end);
    }
    std::array<char, 48> value{};
    for (int k = firstColumn; k < CStatsRecord::kPeriodCount; ++k) {
        const CStatsRecord::Period& period = periods[static_cast<size_t>(k)];
        const auto seconds = static_cast<uint32_t>(period.seconds);
        // No time at all prints as ":00". Otherwise 7 uses of 3725 seconds print as 7 and 1:02:05.
        // Hours are not split into days, so a month can show 200 hours.
        if (seconds == 0) {
            std::snprintf(value.data(), value.size(), "%5d        :00", period.count);
        } else {
            std::snprintf(value.data(), value.size(), "%5d  %3u:%02u:%02u", period.count, seconds / 3600,
                          seconds / 60 % 60, seconds % 60);
        }
        // A value never runs into the next column.
        value[kColumnWidth] = '\0';
        WriteAt(*line, kFirstValueColumn + kColumnWidth * (k - firstColumn), value.data(), end);
    }
    EndLine(*line, end);
    // The last total (kind 7) starts no new page, since only the closing lines follow and a header
    // would stand alone on its sheet.
    CountLines(1, kind != 7);
}

// Adds both halves of a record in all periods, with the same wrapping sums as AddElapsed. The
// caller holds the lock.
void CStatistics::SumInto(CStatsRecord& total, int index) const {
    const CStatsRecord& record = m_records[static_cast<size_t>(index)];
    for (size_t k = 0; k < CStatsRecord::kPeriodCount; ++k) {
        for (auto [sum, part] : {std::pair{&total.receive[k], &record.receive[k]},
                                 std::pair{&total.transmit[k], &record.transmit[k]}}) {
            sum->count =
                static_cast<int32_t>(static_cast<uint32_t>(sum->count) + static_cast<uint32_t>(part->count));
            sum->seconds = static_cast<int32_t>(static_cast<uint32_t>(sum->seconds) +
                                                static_cast<uint32_t>(part->seconds));
        }
    }
}

void CStatistics::BuildReport(CTime now, bool resetAfter, bool startPrinting) {
    std::lock_guard guard(m_lock);
    // A report at a boundary shows the running events' time up to it.
    if (resetAfter) {
        if (const std::tm parts = LocalParts(now); EndedPeriods(parts) != 0) {
            CarryRunningEvents(now.GetTime() - parts.tm_sec);
        }
    }
    ClearReportBuffer();
    m_pageNumber = 0;
    m_pageLines = 0;
    m_reportTime = now.GetTime();
    // Switches the printer to condensed print, which the wide lines need; the last line of the
    // report switches it back.
    AddTextLine("\x0F");
    AddPageHeader();
    const int interval = m_settings.interval;
    // The report shows the period of its interval and the longer ones: interval 3 starts at column
    // 2, the day. An interval out of range shows all five.
    const int first = interval > 0 && interval <= kEachMonth ? interval - 1 : 0;
    AddHeadings(first);
    m_pageLines += 8;

    // Visits the records of one or two card types in the order BuildRecords made them, by cage and
    // slot. The default of -1 stands for no second type.
    auto recordsOf = [this](auto&& each, int typeA, int typeB = -1) {
        for (int i = 0; i < m_recordCount; ++i) {
            const int type = m_info[static_cast<size_t>(i)].cardType;
            if (type == typeA || type == typeB) {
                each(i);
            }
        }
    };
    auto carriageReturn = [this] {
        AddTextLine("\r");
        CountLines(2);
    };

    // Positions come in two blocks, first all transmit times and then all telephone times, the
    // latter taken from the receive half.
    if (m_settings.printPositions) {
        recordsOf(
            [&](int i) {
                AddRecordLine(m_records[static_cast<size_t>(i)].transmit, &m_info[static_cast<size_t>(i)], 0,
                              first);
            },
            kCardTypePic);
        carriageReturn();
        recordsOf(
            [&](int i) {
                AddRecordLine(m_records[static_cast<size_t>(i)].receive, &m_info[static_cast<size_t>(i)], 5,
                              first);
            },
            kCardTypePic);
    }

    const bool all = m_settings.printAllChannels;
    int groups = 0;
    // Printing all channels is done as one pass that takes every record, including those in group
    // 0. By groups, the highest number in use sets the end, so with groups 1 and 3 in use group 2
    // still prints its heading and zero totals.
    if (all) {
        groups = 1;
    } else {
        recordsOf([&](int i) { groups = std::max<int>(groups, m_info[static_cast<size_t>(i)].group); },
                  kCardTypeTrc, kCardTypeTri);
    }
    for (int g = 1; g <= groups; ++g) {
        if (all) {
            carriageReturn();
        } else {
            std::array<char, 32> heading{};
            std::snprintf(heading.data(), heading.size(), "\rGroup Number: %2d", g);
            AddTextLine(heading.data());
            CountLines(3);
        }
        auto inGroup = [&](int i) { return all || m_info[static_cast<size_t>(i)].group == g; };
        // A fresh total for each group; declared outside the loop it would carry the earlier
        // groups along.
        CStatsRecord total;
        recordsOf(
            [&](int i) {
                if (inGroup(i)) {
                    AddRecordLine(m_records[static_cast<size_t>(i)].receive, &m_info[static_cast<size_t>(i)],
                                  1, first);
                    AddRecordLine(m_records[static_cast<size_t>(i)].transmit, &m_info[static_cast<size_t>(i)],
                                  2, first);
                    SumInto(total, i);
                }
            },
            kCardTypeTrc);
        recordsOf(
            [&](int i) {
                if (inGroup(i)) {
                    AddRecordLine(m_records[static_cast<size_t>(i)].receive, &m_info[static_cast<size_t>(i)],
                                  1, first);
                    SumInto(total, i);
                }
            },
            kCardTypeTri);
        AddRecordLine(total.receive, nullptr, 3, first);
        AddRecordLine(total.transmit, nullptr, 4, first);
    }

    carriageReturn();
    // The telephone total is summed apart from the channel totals, as it covers the phone lines of
    // the whole system.
    CStatsRecord lines;
    recordsOf(
        [&](int i) {
            AddRecordLine(m_records[static_cast<size_t>(i)].transmit, &m_info[static_cast<size_t>(i)], 6,
                          first);
            SumInto(lines, i);
        },
        kCardTypeQpl, kCardTypeQti);
    AddRecordLine(lines.transmit, nullptr, 7, first);

    // The closing lines always fit: AppendLine keeps two lines for them.
    for (const char* closing : {"\x0C", "\x12"}) {
        ReportLine& line = m_lines[static_cast<size_t>(m_lineCount++)];
        line.text[0] = closing[0];
        line.text[1] = '\0';
        line.length = 1;
    }

    // The periods are cleared only now that their values stand as text in the buffer. Outside a
    // boundary window this clears nothing.
    if (resetAfter) {
        ResetEndedPeriods(now);
    }
    // Without this the report stays readable through Line and GetReportLine, but NextReportLine
    // hands out nothing.
    if (startPrinting) {
        m_reportPending = true;
        m_nextLine = 0;
    }
}

// The text is copied, so the caller can print it after the lock is released. False means that no
// report is waiting.
bool CStatistics::NextReportLine(std::string& line) {
    std::lock_guard guard(m_lock);
    if (!m_reportPending) {
        return false;
    }
    if (m_nextLine >= m_lineCount) {
        m_reportPending = false;
        m_nextLine = 0;
        return false;
    }
    const ReportLine& next = m_lines[static_cast<size_t>(m_nextLine++)];
    line.assign(next.text.data(),
                static_cast<size_t>(std::clamp<int32_t>(next.length, 0, kLineTextSize - 1)));
    // The report ends with its last line rather than with the call after it, so the buffer is free
    // as soon as that line is handed out.
    if (m_nextLine >= m_lineCount) {
        m_reportPending = false;
        m_nextLine = 0;
    }
    return true;
}

// Stops the hand-out but leaves the lines in the buffer, where they can still be read.
void CStatistics::CancelReport() {
    std::lock_guard guard(m_lock);
    m_reportPending = false;
    m_nextLine = 0;
}

bool CStatistics::IsReportPending() const {
    std::lock_guard guard(m_lock);
    return m_reportPending;
}

// Mind the sense of the result: true means that a report is printing and the lock is not held.
// False means that the caller now holds the lock and must call Unlock on the same thread.
bool CStatistics::LockUnlessPrinting() {
    m_lock.lock();
    if (m_reportPending) {
        m_lock.unlock();
        return true;
    }
    return false;
}

// Call this only after LockUnlessPrinting returned false.
void CStatistics::Unlock() {
    m_lock.unlock();
}

int CStatistics::GetLineCount() const {
    std::lock_guard guard(m_lock);
    return m_lineCount;
}

// The pointer leads into the report buffer, which the next BuildReport rewrites, and the lock is
// released on return. To read through it, hold the lock with LockUnlessPrinting; GetReportLine
// gives a copy instead.
const CStatistics::ReportLine* CStatistics::Line(int index) const {
    std::lock_guard guard(m_lock);
    return index >= 0 && index < m_lineCount ? &m_lines[static_cast<size_t>(index)] : nullptr;
}

// Keeps the lock from finding the line until its text is converted, so a new report cannot change
// it in between. An index out of range gives an empty string.
std::string CStatistics::GetReportLine(int index) const {
    std::lock_guard guard(m_lock);
    const ReportLine* line = Line(index);
    if (line == nullptr) {
        return {};
    }
    const auto length = static_cast<size_t>(std::clamp<int32_t>(line->length, 0, kLineTextSize - 1));
    return PrinterLineToScreen(std::string_view(line->text.data(), length));
}

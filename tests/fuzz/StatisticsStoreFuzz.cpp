// The statistics store under any sequence of what its threads hand it: each
// input is a list of steps (status packets of the three kinds, 90-byte
// records from another position, clock moves forwards and back, print
// intervals, period ends, due prints handed out line by line, screen
// reports, clears) on a store built over a small card table, then a report.
// The report never passes its 512 lines and always closes with its two
// printer control lines; no line passes its text; no record is added after
// the build; a record read out stores back unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CTime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/statistics/CStatistics.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// The cards' indices: two TRCs, two PICs, a TRI, a QPL and a QTI.
constexpr std::array<uint16_t, 7> kStatsCards = {0x01, 0x02, 0x03, 0x04, 0x05, 0x12, 0x13};

void Fail(const char* what) {
    std::fprintf(stderr, "statistics store: %s\n", what);
    std::abort();
}

// The input read front to back; past its end every read gives 0.
class CStepReader {
public:
    explicit CStepReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    bool AtEnd() const { return m_at >= m_bytes.size(); }
    uint8_t Byte() { return m_at < m_bytes.size() ? m_bytes[m_at++] : 0; }
    uint16_t Word() {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    uint32_t Long() {
        const uint32_t low = Word();
        return low | static_cast<uint32_t>(Word()) << 16;
    }
    std::vector<uint8_t> Bytes(size_t count) {
        std::vector<uint8_t> out;
        while (out.size() < count && !AtEnd()) {
            out.push_back(Byte());
        }
        return out;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
};

CCardTable& StatsTable() {
    static CCardTable table;
    static const bool built = [] {
        auto* trc = AddCardDefinition<CTrcInfo>("Fire Disp", 0, 0x01, table);
        trc->m_nStatisticsGroup = 1;
        AddCardDefinition<CTrcInfo>("Police Main Channel", 0, 0x02, table);
        auto* tri = AddCardDefinition<CTriInfo>("RX", 0, 0x03, table);
        for (int n = 1; n <= 3; ++n) {
            tri->SetLineName("RX " + std::to_string(n), n);
            tri->GetRcvrData(n)->m_nStatisticsGroup = n - 1;
        }
        auto* qpl = AddCardDefinition<CQplInfo>("QPL", 0, 0x04, table);
        for (int n = 1; n <= 4; ++n) {
            qpl->SetLineName("Admin " + std::to_string(n), n);
        }
        AddCardDefinition<CQtiInfo>("QTI", 0, 0x05, table);
        AddCardDefinition<CPicInfo>("POS1", 1, 2, table);
        AddCardDefinition<CPicInfo>("POS2", 1, 3, table);
        table.BuildCardTable(&table);
        return true;
    }();
    (void)built;
    return table;
}

// A whole packet from `card`: the 7-byte header, then the payload.
std::vector<uint8_t> StatsPacket(uint16_t card, uint8_t opcode, uint8_t sub,
                                 const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes = {0xFF,
                                  0xFD,
                                  static_cast<uint8_t>(card >> 8),
                                  static_cast<uint8_t>(card),
                                  opcode,
                                  static_cast<uint8_t>(sub << 3),
                                  static_cast<uint8_t>(payload.size())};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

void CheckReport(const CStatistics& store) {
    const int lines = store.GetLineCount();
    if (lines < 0 || lines > CStatistics::kMaxReportLines) {
        Fail("report past its lines");
    }
    for (int i = 0; i < lines; ++i) {
        const CStatistics::ReportLine* line = store.Line(i);
        if (line == nullptr || line->length < 0 || static_cast<size_t>(line->length) >= line->text.size()) {
            Fail("report line past its text");
        }
        (void)store.GetReportLine(i);
    }
    if (lines > 0 && (lines < 3 || store.Line(lines - 2)->text[0] != 0x0C ||
                      store.Line(lines - 1)->text[0] != 0x12 || store.Line(0)->text[0] != 0x0F)) {
        Fail("the report lost its printer control lines");
    }
}

// Hands out a pending print as the background diagnostics thread does.
void Print(CStatistics& store) {
    std::string line;
    int handed = 0;
    while (store.NextReportLine(line)) {
        if (++handed > CStatistics::kMaxReportLines) {
            Fail("a print that never ends");
        }
    }
    if (store.IsReportPending()) {
        Fail("a print still pending after its last line");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzScratch();
    CStepReader in({data, size});
    CCardTable& table = StatsTable();
    // The settings the build takes: interval (other values too), positions,
    // every channel, and the first TRC's group, garbage included.
    const uint8_t settings = in.Byte();
    table.m_qelInfo.m_wStatsPrintInterval = static_cast<uint16_t>(settings & 0x07);
    table.m_qelInfo.m_nPrintPositionStats = (settings >> 3) & 1;
    table.m_qelInfo.m_nPrintAllChannels = (settings >> 4) & 1;
    table.m_qelInfo.m_wShiftDuration = (settings >> 5) & 1;
    table.m_qelInfo.m_wShiftStartTime = static_cast<uint16_t>(in.Byte() % 30);
    if (CTrcInfo* trc = dynamic_cast<CTrcInfo*>(table.GetCard(0x01))) {
        trc->m_nStatisticsGroup = static_cast<int8_t>(in.Byte());
    }

    int64_t now = CTime(2024, 2, 29, 23, 59, 50).GetTime();
    auto store = std::make_unique<CStatistics>([&now] { return CTime(now); });
    store->BuildRecords(table);
    const int records = store->RecordCount();

    for (int step = 0; step < 400 && !in.AtEnd(); ++step) {
        const uint8_t op = in.Byte();
        const uint16_t card = kStatsCards[in.Byte() % kStatsCards.size()];
        switch (op % 13) {
            case 0: {  // call light, well formed
                const uint8_t on = in.Byte() & 1;
                const uint8_t receiver = in.Byte() & 3;
                store->OnReceiveStatus(card, StatsPacket(card, 0x20, on, {receiver}));
                break;
            }
            case 1: {  // channel busy, the transmitting position from the input
                const uint16_t position = in.Byte() & 1 ? 0x12 : in.Word();
                const uint8_t on = in.Byte() & 1;
                const uint8_t type = in.Byte();
                store->OnTransmitStatus(card, StatsPacket(card, 0x21, on,
                                                          {type, static_cast<uint8_t>(position >> 8),
                                                           static_cast<uint8_t>(position)}));
                break;
            }
            case 2: {  // phone line state
                const uint16_t position = in.Byte() & 1 ? 0x13 : in.Word();
                const uint8_t line = in.Byte();
                const uint8_t state = in.Byte();
                store->OnPhoneLineStatus(StatsPacket(
                    card, 0x32, 1,
                    {line, state, static_cast<uint8_t>(position >> 8), static_cast<uint8_t>(position)}));
                break;
            }
            case 3: {  // any bytes as a status packet of each kind
                const std::vector<uint8_t> raw = in.Bytes(in.Byte() % 24);
                store->OnReceiveStatus(card, raw);
                store->OnTransmitStatus(card, raw);
                store->OnPhoneLineStatus(raw);
                break;
            }
            case 4: {  // a record from another position
                std::array<uint8_t, CStatisticsStore::kRecordSize> record{};
                const std::vector<uint8_t> bytes = in.Bytes(record.size());
                std::copy(bytes.begin(), bytes.end(), record.begin());
                if (in.Byte() & 1) {  // under a key the store holds
                    const uint16_t key = static_cast<uint16_t>(card | (in.Byte() % 5) << 12);
                    record[0] = static_cast<uint8_t>(key);
                    record[1] = static_cast<uint8_t>(key >> 8);
                }
                store->StoreRecord(record);
                break;
            }
            case 5:  // the clock moves by up to nine hours, either way
                now += static_cast<int16_t>(in.Word());
                break;
            case 6:  // the clock jumps
                now = CTime(2024, 1, 1, 0, 0, 0).GetTime() + static_cast<int32_t>(in.Long());
                break;
            case 7: {
                const int type = static_cast<int8_t>(in.Byte());
                const int twelveHourShift = static_cast<int8_t>(in.Byte());
                const int firstShiftHour = static_cast<int8_t>(in.Byte());
                store->SetPrintIntervals(type, twelveHourShift, firstShiftHour);
                break;
            }
            case 8:  // the controlling position's poll
                if (store->IsPrintDue(CTime(now))) {
                    store->BuildReport(CTime(now), true, true);
                    CheckReport(*store);
                    if (in.Byte() & 1) {
                        Print(*store);
                    }
                }
                break;
            case 9:  // another position's poll
                store->ResetEndedPeriods(CTime(now));
                break;
            case 10: {
                const int first = static_cast<int8_t>(in.Byte());
                const int last = static_cast<int8_t>(in.Byte());
                store->ClearPeriods(first, last);
                break;
            }
            case 11: {  // the screen view, unless a print is pending
                if (!store->LockUnlessPrinting()) {
                    store->BuildReport(CTime(now), false, false);
                    CheckReport(*store);
                    store->Unlock();
                }
                break;
            }
            default: {  // a record read out stores back unchanged
                if (records > 0) {
                    const int index = in.Byte() % records;
                    std::array<uint8_t, CStatisticsStore::kRecordSize> first{};
                    std::array<uint8_t, CStatisticsStore::kRecordSize> second{};
                    if (!store->GetRecord(index, first) || !store->StoreRecord(first) ||
                        !store->GetRecord(index, second) || first != second) {
                        Fail("a record read out does not store back unchanged");
                    }
                }
                if (in.Byte() & 1) {
                    store->CancelReport();
                }
                break;
            }
        }
        if (store->RecordCount() != records) {
            Fail("records added after the build");
        }
    }

    store->BuildReport(CTime(now), false, false);
    CheckReport(*store);
    store->BuildReport(CTime(now), true, true);
    CheckReport(*store);
    Print(*store);
    return 0;
}

// The statistics store on the status thread's road: recording one status
// packet (the 99th percentile of single calls), and building the report of
// a full store, which the status thread waits for on the store's lock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/statistics/CStatistics.h"

namespace {

// The index gives the card's place at 16 slots to a cage: 37 becomes cage 2, slot 5. The table
// takes over ownership of the card.
template <class D>
void AddStatisticsCard(CCardTable& table, const std::string& name, uint16_t index) {
    auto card = std::make_unique<D>();
    card->m_card.m_wCage = index / 16;
    card->m_card.m_wSlot = index % 16;
    table.m_qelInfo.SetCard(name, std::move(card));
}

// 16 cages: PICs in slot 0, TRCs in every other slot, groups 1 to 10: 256
// records.
void BuildFullTable(CCardTable& table) {
    table.m_qelInfo.m_wCageCount = 16;
    table.m_qelInfo.m_nPrintAllChannels = 0;
    for (uint16_t index = 0; index < 256; ++index) {
        if (index % 16 == 0) {
            AddStatisticsCard<CPicInfo>(table, "POS " + std::to_string(index), index);
        } else {
            AddStatisticsCard<CTrcInfo>(table, "TRC " + std::to_string(index), index);
        }
    }
    // Only TRCs get a group; the cast yields null for the PICs. The group wraps after slot 9: slot
    // 1 gives group 2, slot 9 group 10, slot 10 group 1 and slot 15 group 6.
    for (const auto& [name, card] : table.m_qelInfo.Cards()) {
        if (auto* trc = dynamic_cast<CTrcInfo*>(card.get())) {
            trc->m_nStatisticsGroup = 1 + (trc->m_card.m_wSlot % 10);
        }
    }
    // Comes last, so the table is built from the full set of cards with their groups already set.
    table.BuildCardTable(&table);
}

// The position goes in high byte first, so 0x20 becomes 0x00, 0x20. The TRC number has a single
// byte, so values above 255 would lose their upper bits.
std::vector<uint8_t> BusyPacket(uint16_t trc, uint16_t position, bool on) {
    return {0xFF,
            0xFD,
            0,
            static_cast<uint8_t>(trc),
            0x21,
            static_cast<uint8_t>(on ? 8 : 0),
            3,
            1,
            static_cast<uint8_t>(position >> 8),
            static_cast<uint8_t>(position)};
}

void BM_RecordStatusPacket(benchmark::State& state) {
    CCardTable table;
    BuildFullTable(table);
    int64_t now = 1'700'000'000;
    // The store reads the time through a reference to now, so now has to outlive it. Raising now
    // after each packet moves the store's clock on without waiting.
    CStatistics store([&now] { return CTime(now); });
    store.BuildRecords(table);
    const auto on = BusyPacket(0x21, 0x20, true);
    const auto off = BusyPacket(0x21, 0x20, false);
    std::vector<double> samples;
    // Room is reserved up front and the loop stops collecting at capacity, so the vector does not
    // reallocate during the run. Later calls still run but leave no sample.
    samples.reserve(1 << 20);
    bool start = true;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        store.OnTransmitStatus(0x21, start ? on : off);
        const auto end = std::chrono::steady_clock::now();
        if (samples.size() < samples.capacity()) {
            samples.push_back(std::chrono::duration<double, std::nano>(end - begin).count());
        }
        // On and off packets alternate, beginning with on, so each off packet follows an on packet
        // for the same TRC and position.
        start = !start;
        ++now;
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        // With 1,000 samples this picks index 990 of the sorted times. The division rounds down,
        // so the index stays below the size even for one sample.
        state.counters["p99_ns"] = samples[samples.size() * 99 / 100];
    }
}
BENCHMARK(BM_RecordStatusPacket);

// No status packet is fed in, so the time is that of a report over freshly built records.
void BM_BuildReportOf256Records(benchmark::State& state) {
    CCardTable table;
    BuildFullTable(table);
    CStatistics store;
    store.BuildRecords(table);
    for (auto _ : state) {
        store.BuildReport(CTime(1'700'000'000), false, false);
        benchmark::DoNotOptimize(store.GetLineCount());
    }
    state.counters["lines"] = store.GetLineCount();
}
BENCHMARK(BM_BuildReportOf256Records)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

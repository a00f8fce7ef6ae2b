// The status thread's decoding: alone over a mixed stream of status
// packets, and at the end of the card road (the card's far side sends, the
// daemon, the card device, the receive thread and the status thread carry
// each packet to its notification), paced at a given rate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CClockSetter.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CRxPcktDQThread.h"
#include "runtime/core/status/CStatusProcessHndlr.h"
#include "runtime/core/status/CStatusThread.h"
#include "tests/support/CardPacketBuilder.h"

#include "CRoad.h"

namespace {

using Clock = std::chrono::steady_clock;

class CStillClock : public CClockSetter {
public:
    std::tm LocalNow() const override { return {}; }
    bool SetLocalTime(const std::tm&) override { return true; }
};

// Counts the posts; for the volume pot reports (the numbered packets of a
// stream) notes when each number arrived.
class CTimingNotificationHost : public CNotificationHost {
public:
    explicit CTimingNotificationHost(size_t numbers = 0) : m_arrivals(numbers) {}
    void PostNotification(uint32_t id, intptr_t param) override {
        m_posts.fetch_add(1, std::memory_order_relaxed);
        if (id == NotifyId::ManualVolumePotChange) {
            const auto n = static_cast<size_t>(param >> 16 & 0xFF) << 8 | static_cast<size_t>(param & 0xFF);
            if (n < m_arrivals.size()) {
                m_arrivals[n] = Clock::now();
            }
            m_numbered.fetch_add(1, std::memory_order_release);
        }
    }
    std::atomic<int64_t> m_posts{0};
    std::atomic<int64_t> m_numbered{0};
    std::vector<Clock::time_point> m_arrivals;
};

// A status packet to this position (address 2).
std::vector<uint8_t> Packet(uint16_t source, uint8_t opcode, uint8_t subtype,
                            const std::vector<uint8_t>& payload) {
    return CardPacketOf(opcode, subtype, payload, source, 0x0002);
}

// A rack of a TRC (5, MDC-1200), a TRI (6) and a QPL (7); this position is 2.
void BuildRack() {
    TheCardTable().Clear();
    auto trc = std::make_unique<CTrcInfo>();
    trc->m_card.m_wSlot = 5;
    trc->m_strAniReceiverId = "1234";
    TheCardTable().m_qelInfo.SetCard("TRC", std::move(trc));
    auto tri = std::make_unique<CTriInfo>();
    tri->m_card.m_wSlot = 6;
    TheCardTable().m_qelInfo.SetCard("TRI", std::move(tri));
    auto qpl = std::make_unique<CQplInfo>();
    qpl->m_card.m_wSlot = 7;
    TheCardTable().m_qelInfo.SetCard("QPL", std::move(qpl));
    TheCardTable().BuildCardTable(&TheCardTable());
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        card->ResetStatus();
    }
    ThePositionState().SetOwnAddress(2);
}

// The mixed stream: call lights, busy and idle, inputs, an ANI, telephone
// ring and line status, caller ID and VU meter reports.
std::vector<std::vector<uint8_t>> MixedStream() {
    // MDC-1200 "5678 TX" with its NUL.
    const std::vector<uint8_t> aniPayload{0, 0, 7, '5', '6', '7', '8', ' ', 'T', 'X', 0};
    return {
        Packet(5, 0x20, 1, {}),
        Packet(5, 0x21, 1, {0x00, 0x00, 0x03, 0x00}),
        Packet(6, 0x20, 1, {0x02}),
        Packet(5, 0x22, 0, {0x3C}),
        Packet(5, 0x20, 2, aniPayload),
        Packet(7, 0x32, 0, {0x01, 0x02}),
        Packet(7, 0x32, 1, {0x01, 0x02, 0x00, 0x09}),
        Packet(7, 0x32, 4, {0x01, 0x01, 0x09, 0x02, 0x07, '5', '5', '5', '1', '2', '3', '4'}),
        Packet(5, 0x21, 0, {0x00, 0x00, 0x03, 0x00}),
        Packet(0xFFFD, 0x2E, 0, {0x40}),
    };
}

CStatusServices Services(CNotificationHost& sink, CStillClock& clock, CRtLocalCicInfo& localCic) {
    CStatusServices services;
    services.notifications = &sink;
    services.clock = &clock;
    localCic.SetCardTable(&TheCardTable());
    services.localCic = &localCic;
    services.positionState = &ThePositionState();
    services.muteListPause = std::chrono::milliseconds(0);
    return services;
}

}  // namespace

// Decoding alone, on the calling thread.
static void BM_DecodeMixedStream(benchmark::State& state) {
    BuildRack();
    CTimingNotificationHost sink;
    CStillClock clock;
    CRtLocalCicInfo localCic;
    localCic.ResetStatus();
    CStatusProcessHndlr handler(nullptr, Services(sink, clock, localCic));
    const auto stream = MixedStream();
    for (auto _ : state) {
        for (const auto& packet : stream) {
            handler.HandlePacket(packet);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
    TheCardTable().Clear();
}
BENCHMARK(BM_DecodeMixedStream);

// The card road to the notification: the far side sends a mixed stream at
// range(0) packets a second for half a second; every other packet is a
// numbered volume pot report whose way from the far side to its post is
// timed. Reports the packets a second reached, the numbered packets that
// never posted (drops), those the receive thread dropped at the status
// thread's full queue (handoff_drops) and the median and 99th percentile of
// their latency.
static void BM_RoadToNotification(benchmark::State& state) {
    const int64_t rate = state.range(0);
    const auto period = std::chrono::nanoseconds(1'000'000'000 / rate);
    const int64_t numbered = rate / 4;
    BuildRack();
    CRoad road(false);
    if (!road.m_bReady) {
        state.SkipWithError("the card road did not open");
        return;
    }
    CStillClock clock;
    CRtLocalCicInfo localCic;
    localCic.ResetStatus();
    const auto mixed = MixedStream();
    double p99Sum = 0;
    double p50Sum = 0;
    int64_t drops = 0;
    int64_t sentAll = 0;
    double seconds = 0;
    for (auto _ : state) {
        CTimingNotificationHost sink(static_cast<size_t>(numbered));
        auto status = MakeWorker<CStatusThread>(nullptr, Services(sink, clock, localCic));
        auto receive = MakeWorker<CRxPcktDQThread>(&road.m_card, (road.m_dir / "Messages.txt").string());
        receive->SetRoutes(nullptr, status.get(), nullptr);
        status->CreateThread();
        receive->CreateThread();
        receive->ResumeThread();
        std::vector<Clock::time_point> sent(static_cast<size_t>(numbered));
        const auto start = Clock::now();
        for (int64_t n = 0; n < numbered; ++n) {
            const auto due = start + period * (2 * n);
            std::this_thread::sleep_until(due);
            sent[static_cast<size_t>(n)] = Clock::now();
            road.m_farSide->Send(
                Packet(0xFFFD, 0x2C, 0, {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}));
            std::this_thread::sleep_until(due + period);
            road.m_farSide->Send(mixed[static_cast<size_t>(n) % (mixed.size() - 1)]);
        }
        const auto lastSent = Clock::now();
        const auto deadline = lastSent + std::chrono::seconds(2);
        while (sink.m_numbered.load(std::memory_order_acquire) < numbered && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        receive.reset();
        status.reset();
        std::vector<int64_t> latencies;
        for (int64_t n = 0; n < numbered; ++n) {
            const auto arrival = sink.m_arrivals[static_cast<size_t>(n)];
            if (arrival == Clock::time_point{}) {
                ++drops;
                continue;
            }
            latencies.push_back(
                std::chrono::duration_cast<std::chrono::nanoseconds>(arrival - sent[static_cast<size_t>(n)])
                    .count());
        }
        std::sort(latencies.begin(), latencies.end());
        if (!latencies.empty()) {
            p99Sum += static_cast<double>(latencies[latencies.size() * 99 / 100]) / 1000.0;
            p50Sum += static_cast<double>(latencies[latencies.size() / 2]) / 1000.0;
        }
        sentAll += 2 * numbered;
        seconds += std::chrono::duration<double>(lastSent - start).count();
    }
    state.counters["packets_per_s"] = static_cast<double>(sentAll) / seconds;
    state.counters["drops"] = static_cast<double>(drops);
    // Packets the receive thread dropped because the status thread's queue
    // stayed full (the hand-off waits for room first).
    state.counters["handoff_drops"] = static_cast<double>(road.m_card.GetReceiveErrors().m_nHandOffDropped);
    state.counters["p99_us"] = p99Sum / static_cast<double>(state.iterations());
    state.counters["p50_us"] = p50Sum / static_cast<double>(state.iterations());
    TheCardTable().Clear();
}
BENCHMARK(BM_RoadToNotification)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

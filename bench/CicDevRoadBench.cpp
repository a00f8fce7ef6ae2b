// Packets through the whole card road: CCICard -> socket -> driver daemon ->
// driver core -> simulated card -> far side, and back. The card link carries
// at most about 20,000 packets of 255 bytes a second.
//
// Each benchmark takes the packet length and whether the driver's 40 us
// stall after a send notification is really spent (1) or skipped (0).
#include "driver/CCardFarSide.h"
#include "driver/COvandraDaemon.h"
#include "runtime/core/CCICard.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::vector<uint8_t> MakePacket(size_t length) {
    std::vector<uint8_t> packet(length);
    for (size_t i = 0; i < length; ++i) {
        packet[i] = static_cast<uint8_t>(i);
    }
    packet[6] = static_cast<uint8_t>(length - 7);
    return packet;
}

// A daemon on a socket in a fresh folder, its far side and an open card.
class CRoad {
public:
    explicit CRoad(bool stall) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexl-bench-XXXXXX").string();
        m_dir = mkdtemp(pattern.data());
        m_daemon = std::make_unique<COvandraDaemon>((m_dir / "cicdev").string());
        m_daemon->Kernel().SetStallEnabled(stall);
        std::string error;
        m_bReady = m_daemon->Start(&error);
        m_farSide = std::make_unique<CCardFarSide>(m_daemon->Card());
        m_card.SetDevicePath(m_daemon->SocketPath());
        m_bReady = m_bReady && m_card.Open() == 1;
    }
    ~CRoad() {
        m_card.Close();
        m_farSide.reset();
        m_daemon.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    CRoad(const CRoad&) = delete;
    CRoad& operator=(const CRoad&) = delete;

    // Reads until a packet comes; a read the driver completes empty (its
    // deferred call found the ring already drained) is counted and repeated.
    bool Read(uint8_t* buffer, int64_t* empty) {
        for (int tries = 0; tries < 1000; ++tries) {
            if (m_card.ReadPacket(buffer, 5000) == 1) {
                return true;
            }
            *empty += 1;
        }
        return false;
    }

    // Sends until the driver takes the packet; answers the refusals.
    int64_t Send(const std::vector<uint8_t>& packet) {
        int64_t refused = 0;
        while (m_card.SendPacket(packet.data(), 100) == 0) {
            ++refused;
        }
        return refused;
    }

    std::filesystem::path m_dir;
    std::unique_ptr<COvandraDaemon> m_daemon;
    std::unique_ptr<CCardFarSide> m_farSide;
    CCICard m_card;
    bool m_bReady = false;
};

// One packet to the far side, which sends it straight back, and read again.
void BM_RoundTrip(benchmark::State& state) {
    CRoad road(state.range(1) != 0);
    if (!road.m_bReady) {
        state.SkipWithError("daemon did not start");
        return;
    }
    CSimulatedCicCard& card = road.m_daemon->Card();
    road.m_farSide->SetHandler([&card](std::span<const uint8_t> packet) { card.InjectPacket(packet); });
    const std::vector<uint8_t> packet = MakePacket(static_cast<size_t>(state.range(0)));
    std::array<uint8_t, 255> buffer{};
    int64_t refused = 0;
    int64_t empty = 0;
    for (auto _ : state) {
        refused += road.Send(packet);
        if (!road.Read(buffer.data(), &empty)) {
            state.SkipWithError("packet lost");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["refused"] =
        benchmark::Counter(static_cast<double>(refused), benchmark::Counter::kAvgIterations);
    state.counters["empty"] =
        benchmark::Counter(static_cast<double>(empty), benchmark::Counter::kAvgIterations);
}

// Packets from the position to the far side, back to back; beside a read,
// while the receive thread waits in a read, as in the position: the answer
// to each send then comes past the waiting read.
void SendStream(benchmark::State& state, bool besideARead) {
    CRoad road(state.range(1) != 0);
    if (!road.m_bReady) {
        state.SkipWithError("daemon did not start");
        return;
    }
    road.m_farSide->SetHandler([](std::span<const uint8_t>) {});
    std::atomic<bool> stop{false};
    std::thread reader;
    if (besideARead) {
        reader = std::thread([&] {
            std::array<uint8_t, 255> buffer{};
            while (!stop) {
                road.m_card.ReadPacket(buffer.data(), 50);
            }
        });
    }
    const std::vector<uint8_t> packet = MakePacket(static_cast<size_t>(state.range(0)));
    int64_t refused = 0;
    for (auto _ : state) {
        refused += road.Send(packet);
    }
    stop = true;
    if (reader.joinable()) {
        reader.join();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["refused"] =
        benchmark::Counter(static_cast<double>(refused), benchmark::Counter::kAvgIterations);
}

void BM_SendStream(benchmark::State& state) {
    SendStream(state, false);
}

void BM_SendStreamBesideARead(benchmark::State& state) {
    SendStream(state, true);
}

// Packets from the far side to the position, the far side keeping a few in
// flight so the driver's ring never overflows.
void BM_ReceiveStream(benchmark::State& state) {
    CRoad road(state.range(1) != 0);
    if (!road.m_bReady) {
        state.SkipWithError("daemon did not start");
        return;
    }
    const std::vector<uint8_t> packet = MakePacket(static_cast<size_t>(state.range(0)));
    // The feeder sleeps while six packets are in flight; the reader wakes
    // it. (A feeder that spins or yields is starved by the scheduler on a
    // busy machine and measures that instead of the road.)
    std::mutex lock;
    std::condition_variable signal;
    int64_t read = 0;
    bool stop = false;
    std::thread feeder([&] {
        int64_t injected = 0;
        std::unique_lock guard(lock);
        for (;;) {
            signal.wait(guard, [&] { return stop || injected - read < 6; });
            if (stop) {
                return;
            }
            guard.unlock();
            road.m_farSide->Send(packet);
            ++injected;
            guard.lock();
        }
    });
    std::array<uint8_t, 255> buffer{};
    int64_t empty = 0;
    for (auto _ : state) {
        if (!road.Read(buffer.data(), &empty)) {
            state.SkipWithError("packet lost");
            break;
        }
        {
            std::lock_guard guard(lock);
            read += 1;
        }
        signal.notify_one();
    }
    {
        std::lock_guard guard(lock);
        stop = true;
    }
    signal.notify_one();
    feeder.join();
    state.SetItemsProcessed(state.iterations());
    state.counters["empty"] =
        benchmark::Counter(static_cast<double>(empty), benchmark::Counter::kAvgIterations);
}

void Arguments(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"bytes", "stall"});
    for (const int64_t bytes : {7, 255}) {
        for (const int64_t stall : {0, 1}) {
            bench->Args({bytes, stall});
        }
    }
    bench->UseRealTime()->MinTime(1.0);
}

}  // namespace

BENCHMARK(BM_RoundTrip)->Apply(Arguments);
BENCHMARK(BM_SendStream)->Apply(Arguments);
BENCHMARK(BM_SendStreamBesideARead)->Apply(Arguments);
BENCHMARK(BM_ReceiveStream)->Apply(Arguments);

BENCHMARK_MAIN();

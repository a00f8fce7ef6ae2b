// Packets through the whole card road: CCICard -> socket -> driver daemon ->
// driver core -> simulated card -> far side, and back. The card link carries
// at most about 20,000 packets of 255 bytes a second.
//
// Each benchmark takes the packet length and whether the driver's 40 us
// stall after a send notification is really spent (1) or skipped (0); the
// paced receive stream takes its rate, the packet length, whether eight
// busy processes run beside it and whether the receiving thread runs
// real-time.
#include "bench/CRoad.h"
#include "cicdev/CThreadScheduling.h"
#include "driver/CCardFarSide.h"
#include "driver/COvandraDaemon.h"
#include "platform/CardPacket.h"
#include "runtime/core/device/CCICard.h"

#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::vector<uint8_t> MakePacket(size_t length) {
    std::vector<uint8_t> packet(length);
    for (size_t i = 0; i < length; ++i) {
        packet[i] = static_cast<uint8_t>(i);
    }
    packet[CardPacket::kLengthByte] = static_cast<uint8_t>(length - CardPacket::kHeaderSize);
    return packet;
}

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
    CardPacket::Buffer buffer{};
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
            CardPacket::Buffer buffer{};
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
    CardPacket::Buffer buffer{};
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

// Processes that keep every processor busy for the life of the object (at
// most a minute each, and never past the benchmark's own end).
class CBusyProcesses {
public:
    explicit CBusyProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                timespec start{};
                ::clock_gettime(CLOCK_MONOTONIC, &start);
                for (timespec now = start; now.tv_sec - start.tv_sec < 60;) {
                    ::clock_gettime(CLOCK_MONOTONIC, &now);
                }
                ::_exit(0);
            }
            if (pid > 0) {
                m_children.push_back(pid);
            }
        }
    }
    ~CBusyProcesses() {
        for (const pid_t pid : m_children) {
            ::kill(pid, SIGKILL);
        }
        for (const pid_t pid : m_children) {
            ::waitpid(pid, nullptr, 0);
        }
    }
    CBusyProcesses(const CBusyProcesses&) = delete;
    CBusyProcesses& operator=(const CBusyProcesses&) = delete;

private:
    std::vector<pid_t> m_children;
};

int64_t MonotonicNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The far side stands in for the card, which no load on the host delays:
// it runs at real-time priority when it may.
void RunAsTheCard() {
    sched_param param{};
    param.sched_priority = 20;
    (void)::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param);
}

// A stream from the far side at a fixed rate for two seconds, each packet
// carrying its number and the time it was handed to the card; a receiving
// thread reads them through the card device. Counts what never arrives and
// the latency from the far side to the receiving thread.
void BM_PacedReceiveStream(benchmark::State& state) {
    const int64_t rate = state.range(0);
    const size_t bytes = static_cast<size_t>(state.range(1));
    std::unique_ptr<CBusyProcesses> busy;
    if (state.range(2) != 0) {
        busy = std::make_unique<CBusyProcesses>(8);
    }
    CRoad road(true);
    if (!road.m_bReady) {
        state.SkipWithError("daemon did not start");
        return;
    }
    const int64_t total = rate * 2;
    const int64_t period = 1'000'000'000 / rate;
    for (auto _ : state) {
        std::vector<int64_t> latencies;
        latencies.reserve(static_cast<size_t>(total));
        std::atomic<int64_t> received{0};
        std::atomic<bool> stop{false};
        int64_t disorder = 0;
        std::thread receiver([&] {
            if (state.range(3) != 0) {
                (void)CThreadScheduling::RaiseCallingThread(CThreadScheduling::kReceiverPriority);
            }
            CardPacket::Buffer buffer{};
            uint32_t last = 0;
            while (!stop.load()) {
                if (road.m_card.ReadPacket(buffer.data(), 100) != 1) {
                    continue;
                }
                const int64_t now = MonotonicNanoseconds();
                uint32_t number = 0;
                int64_t sent = 0;
                std::memcpy(&number, buffer.data() + 7, sizeof(number));
                std::memcpy(&sent, buffer.data() + 11, sizeof(sent));
                if (number < last) {
                    ++disorder;
                }
                last = number;
                latencies.push_back(now - sent);
                received.fetch_add(1);
            }
        });
        std::thread card([&] {
            RunAsTheCard();
            std::vector<uint8_t> packet = MakePacket(bytes);
            const int64_t start = MonotonicNanoseconds() + 1'000'000;
            for (int64_t i = 0; i < total; ++i) {
                const int64_t due = start + i * period;
                const timespec when{static_cast<time_t>(due / 1'000'000'000),
                                    static_cast<long>(due % 1'000'000'000)};
                while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) == EINTR) {
                }
                const auto number = static_cast<uint32_t>(i);
                const int64_t now = MonotonicNanoseconds();
                std::memcpy(packet.data() + 7, &number, sizeof(number));
                std::memcpy(packet.data() + 11, &now, sizeof(now));
                road.m_farSide->Send(packet);
            }
        });
        card.join();
        // What is still on its way arrives within a second, or is lost.
        const int64_t end = MonotonicNanoseconds() + 1'000'000'000;
        while (received.load() < total && MonotonicNanoseconds() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        stop = true;
        receiver.join();

        const auto percentile = [&latencies](double fraction) {
            if (latencies.empty()) {
                return 0.0;
            }
            const auto at = static_cast<size_t>(fraction * static_cast<double>(latencies.size() - 1));
            std::nth_element(latencies.begin(), latencies.begin() + static_cast<ptrdiff_t>(at),
                             latencies.end());
            return static_cast<double>(latencies[at]) / 1000.0;
        };
        const CDeviceRxErrors errors = road.m_card.GetReceiveErrors();
        state.counters["sent"] = static_cast<double>(total);
        state.counters["dropped"] = static_cast<double>(total - received.load());
        state.counters["ring_overflow"] = static_cast<double>(errors.m_nRingOverflow);
        state.counters["queue_overflow"] = static_cast<double>(errors.m_nQueueOverflow);
        state.counters["read_dropped"] = static_cast<double>(errors.m_nReadDropped);
        state.counters["disorder"] = static_cast<double>(disorder);
        state.counters["p50_us"] = percentile(0.5);
        state.counters["p99_us"] = percentile(0.99);
        state.counters["p999_us"] = percentile(0.999);
    }
}

void PacedArguments(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"rate", "bytes", "busy", "rt_reader"});
    // The receiving thread at normal priority and, beside the busy
    // processes, raised as the position's receive thread raises itself:
    // what is left of the latency is then the road's.
    for (const auto& [busy, realTimeReader] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{1, 1}}) {
        for (const int64_t rate : {20'000, 40'000}) {
            for (const int64_t bytes : {23, 255}) {
                bench->Args({rate, bytes, busy, realTimeReader});
            }
        }
    }
    bench->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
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
BENCHMARK(BM_PacedReceiveStream)->Apply(PacedArguments);

BENCHMARK_MAIN();

// Hand-off of card packets between worker threads through their inbound
// queues, and the receive thread's routing.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/CardPacket.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/device/CProcessHndlr.h"
#include "runtime/core/device/CRxPcktDQThread.h"
#include "runtime/core/threads/CPacketRing.h"

namespace {

using Clock = std::chrono::steady_clock;

// Takes every packet its worker is given and records how long the packet
// took from its post (time stamp in the payload) to this processor.
class CLatencyProcessor : public CProcessHndlr {
public:
    void ProcessStep() override {
        while (const uint8_t* p = DequeuePacket()) {
            int64_t posted = 0;
            std::memcpy(&posted, p + 7, sizeof posted);
            m_latencyNs += Clock::now().time_since_epoch().count() - posted;
            m_count.fetch_add(1, std::memory_order_release);
        }
        CProcessHndlr::ProcessStep();
    }
    std::atomic<int64_t> m_count{0};
    std::atomic<int64_t> m_latencyNs{0};
};

CardPacket::Buffer MakePacket() {
    CardPacket::Buffer p{};
    CardPacket::WriteHeader(p, 0, 0, 0x20, 0, CardPacket::kMaxPayload);
    return p;
}

}  // namespace

static void BM_QueueEnqueueDequeue(benchmark::State& state) {
    CThreadSafeMsgQueue queue;
    const auto packet = MakePacket();
    CardPacket::Buffer out{};
    for (auto _ : state) {
        queue.Enqueue(packet);
        queue.Dequeue(out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueueEnqueueDequeue);

// Packets posted by one thread and processed by a worker, in bursts the
// queue can hold; reports packets per second and the mean post-to-processor
// latency.
static void BM_WorkerHandoff(benchmark::State& state) {
    const int burst = static_cast<int>(state.range(0));
    // The processor outlives the worker, which its destructor stops.
    CLatencyProcessor processor;
    CKelvoThread worker;
    processor.SetOwner(&worker);
    worker.SetProcessHandler(&processor);
    worker.CreateThread();
    auto packet = MakePacket();
    int64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i) {
            const int64_t now = Clock::now().time_since_epoch().count();
            std::memcpy(packet.data() + 7, &now, sizeof now);
            worker.PostPacket(packet);
        }
        sent += burst;
        while (processor.m_count.load(std::memory_order_acquire) < sent) {
            std::this_thread::yield();
        }
    }
    worker.Stop();
    state.SetItemsProcessed(sent);
    state.counters["latency_us"] = benchmark::Counter(static_cast<double>(processor.m_latencyNs.load()) /
                                                      static_cast<double>(sent) / 1000.0);
}
BENCHMARK(BM_WorkerHandoff)->Arg(1)->Arg(64)->UseRealTime();

// The receive thread's routing and the copy into the receiving queue.
static void BM_ReceiveRouting(benchmark::State& state) {
    CKelvoThread startUp, status, diagnostics;  // not started: their queues are drained here
    CRxPcktDQThread rx(nullptr, "/dev/null");
    rx.SetRoutes(&startUp, &status, &diagnostics);
    uint8_t opcode = 0;
    for (auto _ : state) {
        CardPacket::WriteHeader(rx.ReceiveBuffer(), 0, 0, opcode++, 0, 20);
        rx.DispatchRxPacket();
        startUp.NextPacket();
        status.NextPacket();
        diagnostics.NextPacket();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveRouting);

BENCHMARK_MAIN();

#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "bench/LatencyCounters.h"

// A bare chain of five thread wake-ups: the calling thread wakes the first
// of four threads, each wakes the next and the last wakes the caller again.
// A road of the position hands a key press on about as often (the transmit
// thread, the daemon, the card's far side and the replies), so the chain
// measured beside a road shows what the machine's scheduling alone costs
// it at that moment; the road's own work is what lies above it.
class CWakeChain {
public:
    static constexpr int kThreads = 4;

    CWakeChain() {
        for (int i = 0; i < kThreads; ++i) {
            m_threads.emplace_back([this, i] { Pass(i); });
        }
    }
    ~CWakeChain() {
        for (CStage& stage : m_stages) {
            {
                std::lock_guard guard(stage.m_lock);
                stage.m_bStop = true;
            }
            stage.m_wake.notify_one();
        }
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }
    CWakeChain(const CWakeChain&) = delete;
    CWakeChain& operator=(const CWakeChain&) = delete;

    // Sends the token round the chain and waits until it is back.
    void RunOnce() {
        Hand(0);
        Await(kThreads);
    }

private:
    struct CStage {
        std::mutex m_lock;
        std::condition_variable m_wake;
        uint64_t m_nTokens = 0;
        bool m_bStop = false;
    };

    void Hand(int stage) {
        {
            std::lock_guard guard(m_stages[static_cast<size_t>(stage)].m_lock);
            ++m_stages[static_cast<size_t>(stage)].m_nTokens;
        }
        m_stages[static_cast<size_t>(stage)].m_wake.notify_one();
    }

    // Takes one token of the stage; false when the chain stops.
    bool Await(int stage) {
        CStage& own = m_stages[static_cast<size_t>(stage)];
        std::unique_lock guard(own.m_lock);
        own.m_wake.wait(guard, [&own] { return own.m_nTokens > 0 || own.m_bStop; });
        if (own.m_nTokens == 0) {
            return false;
        }
        --own.m_nTokens;
        return true;
    }

    void Pass(int stage) {
        while (Await(stage)) {
            Hand(stage + 1);
        }
    }

    std::array<CStage, kThreads + 1> m_stages;
    std::vector<std::thread> m_threads;
};

// The bare chain's latencies, reported as the roads report theirs.
inline void BM_BareWakeChain(benchmark::State& state) {
    CWakeChain chain;
    std::vector<double> latencies;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        chain.RunOnce();
        latencies.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    ReportLatencies(state, std::move(latencies));
    state.SetItemsProcessed(state.iterations());
}

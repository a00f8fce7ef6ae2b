#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

// Gives the road benchmarks' latencies (in microseconds, one per reading)
// as the counters p50_us, p99_us and max_us, and the readings of 100 ms or
// more as waits_100ms; nothing when none was read.
inline void ReportLatencies(benchmark::State& state, std::vector<double> latencies) {
    if (latencies.empty()) {
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&latencies](double fraction) {
        return latencies[static_cast<size_t>(fraction * static_cast<double>(latencies.size() - 1))];
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = latencies.back();
    state.counters["waits_100ms"] = static_cast<double>(
        latencies.end() - std::lower_bound(latencies.begin(), latencies.end(), 100'000.0));
}

// Registering and removing the key handlers of a large group: every key of
// one function type shares one key of the registry, so the cost of each add
// and remove must not grow with how many are already listed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/CWordListMapOf.h"

namespace {

struct SHandler {
    int value = 0;
};

// Adds `count` handlers under one function type, asks for each, then
// removes them in the order they were added (screens closing in turn).
void BM_RegisterAndRemoveUnderOneKey(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<SHandler> handlers(count);
    for (auto _ : state) {
        CWordListMapOf<SHandler> map;
        for (SHandler& handler : handlers) {
            map.Add(3, &handler);
        }
        for (const SHandler& handler : handlers) {
            benchmark::DoNotOptimize(map.IsInList(3, &handler));
        }
        for (SHandler& handler : handlers) {
            map.Remove(3, &handler);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_RegisterAndRemoveUnderOneKey)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

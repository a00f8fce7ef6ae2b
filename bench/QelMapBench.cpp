// The editor's working copies of a large system map: a deep copy of the map
// (what every setup dialog does on opening and on OK) and a save of it to
// QELMAP.DAT. The map holds 256 cards of every type spread over 16 cages and
// 1,000 entries in each of the three ANI lists.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/FullSystemMap.h"
#include "model/sysmap/CQelMap.h"

namespace {

const CQelMap& FullMap() {
    static CQelMap map;
    static const bool filled = (FillFullSystemMap(map), true);
    static_cast<void>(filled);
    return map;
}

void BM_CopyFrom(benchmark::State& state) {
    const CQelMap& source = FullMap();
    for (auto _ : state) {
        CQelMap copy;
        copy.CopyFrom(source);
        benchmark::DoNotOptimize(copy.m_qelInfo.Cards().size());
    }
}
BENCHMARK(BM_CopyFrom)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexl-qelmap-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const std::filesystem::path path = std::filesystem::path(pattern) / "QELMAP.DAT";
    CQelMap map;
    map.CopyFrom(FullMap());
    for (auto _ : state) {
        if (!map.Save(path)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

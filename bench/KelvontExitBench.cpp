// The position program's exit on a large group: the built kelvont runs in
// Demo Mode (offscreen) on a generated root of range(0) screens of 10 mixed
// keys, and once it reports its screens open SIGTERM asks it to end. The
// iteration's time is the exit, from the signal to the process's end; the
// program must end with status 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <string>

#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace {

constexpr const char* kExitBenchGroup = "BENCH";
constexpr int kExitBenchKeys = 10;
constexpr auto kExitBenchLimit = std::chrono::seconds(600);

void BM_KelvontExit(benchmark::State& state) {
    const auto screens = static_cast<int>(state.range(0));
    CTempDir dir;
    std::string error;
    if (!WriteGeneratedRoot(dir / "root", kExitBenchGroup, screens, kExitBenchKeys, error)) {
        state.SkipWithError(("cannot write the group: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        CChildProcess program(
            KELVONT_PROGRAM,
            {"--root", (dir / "root").string(), "--demo", "--device", (dir / "cicdev").string()},
            {{"QT_QPA_PLATFORM", "offscreen"}});
        if (!program.WaitForLine(std::to_string(screens) + " screens open", kExitBenchLimit)) {
            state.SkipWithError("kelvont did not open every screen of the group");
            return;
        }
        const auto signalled = std::chrono::steady_clock::now();
        program.Signal(SIGTERM);
        if (program.WaitForExit(kExitBenchLimit) != 0) {
            state.SkipWithError("kelvont did not end with status 0 on SIGTERM");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count());
    }
    state.counters["screens"] = screens;
    state.counters["target_s"] = 10;
}

}  // namespace

BENCHMARK(BM_KelvontExit)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

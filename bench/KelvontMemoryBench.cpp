// The position program's resident memory once it has started on a group of
// range(0) screens of range(1) mixed keys (100 of 80; 1,000 and 10,000 of
// 10 for a large group's start-up): the built kelvont runs in Demo Mode on a
// generated root (no window system needed: the offscreen platform), its
// VmRSS is read when it reports the screens open, and SIGTERM ends it.
// The iteration's time is the start-up, from the process start to the
// screens being open.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace {

constexpr const char* kGroup = "BENCH";
constexpr auto kStartLimit = std::chrono::seconds(600);

// A field of /proc/PID/status in kB ("VmRSS", "VmHWM"); -1 when absent.
long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

void BM_KelvontResidentMemory(benchmark::State& state) {
    const auto screens = static_cast<int>(state.range(0));
    const auto keysPerScreen = static_cast<int>(state.range(1));
    CTempDir dir;
    std::string error;
    if (!WriteGeneratedRoot(dir / "root", kGroup, screens, keysPerScreen, error)) {
        state.SkipWithError(("cannot write the group: " + error).c_str());
        return;
    }
    long rssKb = 0;
    long peakKb = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CChildProcess program(
            KELVONT_PROGRAM,
            {"--root", (dir / "root").string(), "--demo", "--device", (dir / "cicdev").string()},
            {{"QT_QPA_PLATFORM", "offscreen"}});
        if (!program.WaitForLine("kelvont: running", kStartLimit)) {
            state.SkipWithError("kelvont did not start");
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        if (!program.WaitForLine(std::to_string(screens) + " screens open", std::chrono::seconds(0))) {
            state.SkipWithError("kelvont did not open every screen of the group");
            return;
        }
        rssKb = StatusKb(program.Pid(), "VmRSS");
        peakKb = StatusKb(program.Pid(), "VmHWM");
        program.Signal(SIGTERM);
        if (program.WaitForExit(kStartLimit) != 0) {
            state.SkipWithError("kelvont did not end with status 0 on SIGTERM");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(started - start).count());
    }
    state.counters["VmRSS_MB"] = static_cast<double>(rssKb) / 1024.0;
    state.counters["VmHWM_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["target_MB"] = 150;
}

}  // namespace

BENCHMARK(BM_KelvontResidentMemory)
    ->Args({100, 80})
    ->Args({1000, 10})
    ->Args({10000, 10})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

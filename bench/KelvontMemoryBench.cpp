// The position program's resident memory once it has started on a group of
// range(0) screens of range(1) mixed keys (100 of 80; 1,000 and 10,000 of
// 10 for a large group's start-up): the built kelvont runs in Demo Mode on a
// generated root (no window system needed: the offscreen platform), its
// VmRSS is read when it reports the screens open, and SIGTERM ends it.
// The iteration's time is the start-up, from the process start to the
// screens being open.
//
// BM_KelvontRecordingMemory: the same figure with the internal recorder on
// and recording, over range(0) minutes: the sample root with call
// recording on (both recall recorders, line logging), the program behind
// the card driver daemon and the simulated rack, its sound card in memory
// hearing a stereo file; the rack takes a line on line at the position for
// 6 s of every 10, so a call's recording and WAV end every 10 s. VmRSS is
// read after each call; the counters give the first and last reading, the
// growth between them and the peak.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/rack/sim/RackControl.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"
#include "tests/support/StereoWavFile.h"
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

// Two seconds of stereo: a tone on the left (select audio), another on the
// right (telephone audio).
bool WriteStereoInput(const std::filesystem::path& path) {
    constexpr int kRate = 11025;
    return WriteStereoWav(path, kRate, kRate * 2, [](int frame) {
        return std::pair{static_cast<int16_t>((frame % 25) * 400 - 5000),
                         static_cast<int16_t>((frame % 40) * 250 - 5000)};
    });
}

void BM_KelvontRecordingMemory(benchmark::State& state) {
    const auto minutes = static_cast<int>(state.range(0));
    CTempDir dir;
    const auto root = dir / "root";
    std::string error;
    if (!WriteSampleRoot(root, error) || !TurnSampleCallRecordingOn(root, 10031, 10032, error)) {
        state.SkipWithError(("cannot write the root: " + error).c_str());
        return;
    }
    if (!WriteStereoInput(dir / "input.wav")) {
        state.SkipWithError("cannot write the sound input");
        return;
    }
    const std::string device = (dir / "cicdev").string();
    const std::string rackLink = (dir / "rack").string();
    const std::string control = (dir / "control").string();
    long firstKb = 0;
    long lastKb = 0;
    long peakKb = 0;
    int calls = 0;
    for (auto _ : state) {
        CChildProcess daemon(OVANDRA_PROGRAM, {"--socket", device, "--rack", rackLink});
        if (!daemon.WaitForLine("ovandra: serving", kStartLimit)) {
            state.SkipWithError("ovandra did not start");
            return;
        }
        CChildProcess rack(VEXL_RACK_PROGRAM, {"--root", root.string(), "--position", "POS 1=" + rackLink,
                                               "--control", control});
        if (!rack.WaitForLine("vexl-rack: ready", kStartLimit)) {
            state.SkipWithError("vexl-rack did not start");
            return;
        }
        CChildProcess program(
            KELVONT_PROGRAM,
            {"--root", root.string(), "--device", device, "--sound-input", (dir / "input.wav").string()},
            {{"QT_QPA_PLATFORM", "offscreen"}});
        if (!program.WaitForLine("kelvont: running", kStartLimit)) {
            state.SkipWithError("kelvont did not start");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        // LINE 1 taken at POS 1, then idle.
        for (int call = 0; call < minutes * 6; ++call) {
            if (SendRackControl(control, "inject 00 01 80 05 32 08 04 00 01 00 01") != "ok") {
                state.SkipWithError("the rack did not take the call");
                return;
            }
            std::this_thread::sleep_for(std::chrono::seconds(6));
            SendRackControl(control, "inject 00 01 80 05 32 08 04 00 00 00 01");
            std::this_thread::sleep_for(std::chrono::seconds(4));
            lastKb = StatusKb(program.Pid(), "VmRSS");
            firstKb = call == 0 ? lastKb : firstKb;
        }
        peakKb = StatusKb(program.Pid(), "VmHWM");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        program.Signal(SIGTERM);
        if (program.WaitForExit(kStartLimit) != 0) {
            state.SkipWithError("kelvont did not end with status 0 on SIGTERM");
            return;
        }
        rack.Signal(SIGTERM);
        daemon.Signal(SIGTERM);
        std::error_code ec;
        for (std::filesystem::directory_iterator it(root / "PROGRAM" / "recordings", ec), end;
             !ec && it != end; it.increment(ec)) {
            calls += it->path().extension() == ".wav" ? 1 : 0;
        }
    }
    state.counters["VmRSS_first_MB"] = static_cast<double>(firstKb) / 1024.0;
    state.counters["VmRSS_last_MB"] = static_cast<double>(lastKb) / 1024.0;
    state.counters["growth_MB"] = static_cast<double>(lastKb - firstKb) / 1024.0;
    state.counters["VmHWM_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["call_wavs"] = calls;
    state.counters["target_MB"] = 150;
}

}  // namespace

BENCHMARK(BM_KelvontRecordingMemory)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK(BM_KelvontResidentMemory)
    ->Args({100, 80})
    ->Args({1000, 10})
    ->Args({10000, 10})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

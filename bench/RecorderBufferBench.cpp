// The main thread's work for one finished 10-second input buffer while both
// recall recorders record: the select and telephone channels taken apart,
// one 10-second block written to each ring file, the index kept. The target
// is under 5 ms a buffer, so the position's screens never wait on the
// recorder.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/RuntimeServices.h"
#include "platform/TickCount.h"
#include "runtime/core/audio/CMemoryAudioDevice.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/recorder/CInternalRecorder.h"
#include "runtime/core/recorder/CInternalRecorderHost.h"
#include "runtime/core/recorder/CRecallRecorderHost.h"
#include "runtime/core/recorder/CRecorderSettings.h"
#include "tests/support/CTempDir.h"

namespace {

constexpr size_t kBufferSamples = 441000 / 2;  // 10 s of stereo

class CNoPackets : public CPacketSender {
public:
    int Send(const CCardPacket&, CKelvoThread*) override { return 1; }
};

// The device's reports are handed on at once, as the main frame does.
class CBufferDone : public CNotificationHost {
public:
    void PostNotification(uint32_t /*id*/, intptr_t /*param*/) override { ++pending; }
    int pending = 0;
};

void BM_FinishedInputBufferBothRecording(benchmark::State& state) {
    CTempDir dir;
    CMemoryAudioDevice device;
    CInternalRecorderHost windows;
    CRecallRecorderHost calls;
    CBufferDone done;
    CNoPackets packets;
    CRecorderSettings settings;
    settings.minutes = 10;
    settings.folder = dir.Path() / "rec";
    CInternalRecorder recorder(true, true, false, settings,
                               CInternalRecorder::SParts{device, windows, &done, packets, calls});
    recorder.StartRecording(CInternalRecorder::kSelect);
    recorder.StartRecording(CInternalRecorder::kTelephone);
    std::vector<int16_t> input(kBufferSamples);
    for (size_t i = 0; i < input.size(); ++i) {
        input[i] = static_cast<int16_t>(i % 30000);
    }
    for (auto _ : state) {
        state.PauseTiming();
        device.ScriptInput(input);
        device.DeliverInput(input.size());
        state.ResumeTiming();
        while (done.pending > 0) {
            --done.pending;
            recorder.OnInputBufferDone();
        }
    }
    state.counters["blocks"] = static_cast<double>(state.iterations() * 2);
}
BENCHMARK(BM_FinishedInputBufferBothRecording)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();

// A key press to its packet at the far side of the card road: the press
// flow of a key handler (pending mode, CanPress, OnKey), the packet built in
// the handler and handed to the main thread's transmit thread, CCICard, the
// driver daemon's socket, the driver core and the simulated card. Reports
// the press-to-arrival latency; the target is a p99 under 1 ms.
//
// The key is a bench-only handler bound to a TRC that sends the channel
// mute level packet on every press, as a channel mute key does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bench/COpcodeArrivals.h"
#include "bench/CRoad.h"
#include "bench/CWakeChain.h"
#include "bench/LatencyCounters.h"
#include "bench/OneTrcRack.h"
#include "model/CData.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/device/CTxPcktNQThread.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kOpcodeMuteLevel = 81;

// Sends the channel's mute level packet on every press.
class CBenchMuteKey : public CKeyPressHndlr {
public:
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override {
        CKeyPressHndlr::OnKey(view, event, dc, viewResult);
        if (event == 1) {
            SendMuteLevel(GetCircuitAddress(), static_cast<uint8_t>(++m_value));
            SendCommands();
        }
        return 1;
    }

private:
    int m_value = 0;
};

void BM_KeyPressToFarSide(benchmark::State& state) {
    CRoad road(true);
    if (!road.m_bReady) {
        state.SkipWithError("daemon did not start");
        return;
    }
    BuildOneTrcRack();

    COpcodeArrivals arrivals(*road.m_farSide);
    CTxPcktNQThread tx(&road.m_card);
    tx.CreateThread();
    SetFirstTransmitThread(&tx);

    CData function(17, nullptr, 0xFFFF);
    function.m_wBindingKind = BIND_TRC;
    function.m_card.m_wCage = 1;
    function.m_card.m_wSlot = 2;
    // The bench handler is the key's, though the key does not own it.
    CRtFunction key;
    CBenchMuteKey handler;
    handler.Attach(&key);
    handler.m_pFunctionData = &function;
    handler.RegisterHandler();

    std::vector<double> latencies;
    uint64_t expected = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        RunKeyPressFlow(handler, 1, nullptr);
        ++expected;
        if (!arrivals.WaitFor(kOpcodeMuteLevel, expected)) {
            state.SkipWithError("packet lost");
            break;
        }
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    SetFirstTransmitThread(nullptr);
    tx.Stop();
    TheCardTable().Clear();

    ReportLatencies(state, std::move(latencies));
    // Sends the driver refused (the card had not taken the packet before).
    state.counters["refused"] = static_cast<double>(road.m_daemon->SendRoomWaits());
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_BareWakeChain)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_KeyPressToFarSide)->UseRealTime()->MinTime(2.0);
// A long run: no press of 200,000 may wait 100 ms (waits_100ms); the bare
// chain as long beside it shows how often the machine alone stalls that
// long.
BENCHMARK(BM_BareWakeChain)->Name("BM_BareWakeChain/rounds:200000")->UseRealTime()->Iterations(200000);
BENCHMARK(BM_KeyPressToFarSide)
    ->Name("BM_KeyPressToFarSide/presses:200000")
    ->UseRealTime()
    ->Iterations(200000);

BENCHMARK_MAIN();

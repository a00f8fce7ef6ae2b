// A Transmit key's (or a channel cell's) press to its key packet at the far
// side of the card road: the press flow (pending mode, CanPress with the
// channel checks, OnKey), the key packet built by the transmit keys' base
// and handed to the main thread's transmit thread, CCICard, the driver
// daemon's socket, the driver core and the simulated card. Reports the
// press-to-arrival latency; the target is a p99 under 1 ms.
//
// Each press is released again (its unkey waited for) and the channel set
// idle before the next one; the key's clock moves a second per reading so
// that no press falls within the repeat guard or the unkey's settling time.
#include <benchmark/benchmark.h>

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
#include "model/CardOpcodes.h"
#include "model/FunctionFactory.h"
#include "model/cards/CTrcInfo.h"
#include "model/functions/CChannelCell.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CTxPcktNQThread.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/radio/CChannelCellHndlr.h"
#include "runtime/keys/radio/CTransmitHndlr.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint16_t kTypeChannelCell = 14;

// The function data of a key of the type on the TRC at cage 1 slot 2; a
// channel cell transmits on the channel it shows.
std::unique_ptr<CData> KeyFunction(uint16_t type) {
    std::unique_ptr<CData> function = CreateFunctionObject(type);
    function->m_wBindingKind = BIND_TRC;
    function->m_card.m_wCage = 1;
    function->m_card.m_wSlot = 2;
    if (auto* cell = dynamic_cast<CChannelCell*>(function.get())) {
        cell->m_wTxBindingKind = BIND_ABOVE;
    }
    return function;
}

template <class H>
void PressToKeyOnFarSide(benchmark::State& state, uint16_t type) {
    CRoad road(true);
    if (!road.m_bReady) {
        state.SkipWithError("daemon did not start");
        return;
    }
    BuildOneTrcRack();
    auto* trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(0x12));
    uint32_t now = 1000;
    SetTickSource([&now] { return now; });

    COpcodeArrivals arrivals(*road.m_farSide);
    CTxPcktNQThread tx(&road.m_card);
    tx.CreateThread();
    SetFirstTransmitThread(&tx);

    std::unique_ptr<CData> function = KeyFunction(type);
    std::vector<double> latencies;
    {
        CRtFunction key;
        H handler;
        handler.Attach(&key);
        handler.m_pFunctionData = function.get();
        handler.RegisterHandler();
        handler.InitHandler();
        uint64_t expected = 0;
        for (auto _ : state) {
            now += 1000;
            const auto start = Clock::now();
            RunKeyPressFlow(handler, 1, nullptr);
            ++expected;
            if (!arrivals.WaitFor(CardOp::Key, expected)) {
                state.SkipWithError("key lost");
                break;
            }
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            state.PauseTiming();
            now += 1000;
            RunKeyPressFlow(handler, 0, nullptr);
            const bool released = arrivals.WaitFor(CardOp::Unkey, expected);
            trc->SetTransmitState({});
            state.ResumeTiming();
            if (!released) {
                state.SkipWithError("unkey lost");
                break;
            }
        }
        trc->SetTransmitState({});
    }
    SetFirstTransmitThread(nullptr);
    tx.Stop();
    SetTickSource(nullptr);
    TheCardTable().Clear();

    ReportLatencies(state, std::move(latencies));
    // Sends the driver refused (the card had not taken the packet before).
    state.counters["refused"] = static_cast<double>(road.m_daemon->SendRoomWaits());
    state.SetItemsProcessed(state.iterations());
}

void BM_TransmitPressToKeyOnFarSide(benchmark::State& state) {
    PressToKeyOnFarSide<CTransmitHndlr>(state, CTransmitBaseHndlr::kTypeTransmit);
}

void BM_CellPressToKeyOnFarSide(benchmark::State& state) {
    PressToKeyOnFarSide<CChannelCellHndlr>(state, kTypeChannelCell);
}

}  // namespace

BENCHMARK(BM_BareWakeChain)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_TransmitPressToKeyOnFarSide)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CellPressToKeyOnFarSide)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();

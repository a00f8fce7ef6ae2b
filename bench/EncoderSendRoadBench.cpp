// The encoder Send key's press to its page at the far side of the card road:
// a 1+1 page "012" typed on the pad and stacked, then Send pressed with the
// channel selected; the press flow, the call stack's start of the page, the
// paging packet (opcode 2) built and handed to the main thread's transmit
// thread, CCICard, the driver daemon's socket, the driver core and the
// simulated card. Reports the press-to-arrival latency; the target is a p99
// under 1 ms.
//
// Each press is released again and the page reported ended (the channel
// idle) before the next one; Send then sends the "Sent" page again.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/COpcodeArrivals.h"
#include "bench/CRoad.h"
#include "bench/CWakeChain.h"
#include "bench/LatencyCounters.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/CEncoderPad.h"
#include "model/functions/CEncoderStack.h"
#include "model/functions/EncoderFormats.h"
#include "model/functions/PlainEncoderFunctions.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CTxPcktNQThread.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "tests/support/CEncoderTestView.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kOpcodePage = 2;
constexpr uint16_t kOwnPic = 0x34;  // cage 3 slot 4
constexpr uint16_t kFire = 0x12;    // TRC at cage 1 slot 2
constexpr uint16_t kTypeSelect = 47;
constexpr uint16_t kEnter = 16;

void Touch(CRtFunction& key) {
    RunKeyPressFlow({.key = &key, .event = 1});
    RunKeyPressFlow({.key = &key, .event = 0});
}

// The position's encoder keys with "Fire" selected and the page "012" in
// plan 0 at -10 dBm stacked.
class CEncoderKeys {
public:
    CEncoderKeys() {
        m_display = MakeEncoderTestKey(std::make_unique<CEncoderEntryDisplay>());
        auto stack = std::make_unique<CEncoderStack>();
        stack->m_wTimeout = 15;
        m_stack = MakeEncoderTestKey(std::move(stack));
        auto format = std::make_unique<CEncoderFormat>();
        auto plan = std::make_unique<CEncoderFormat1Plus1>();
        plan->m_fLevel = -10.0F;
        format->m_pFormat = std::move(plan);
        m_format = MakeEncoderTestKey(std::move(format), "Fire Tones");
        for (uint16_t digit = 0; digit <= kEnter; ++digit) {
            auto pad = std::make_unique<CEncoderPad>();
            pad->m_wDigit = digit;
            m_pads.push_back(MakeEncoderTestKey(std::move(pad)));
        }
        m_send = MakeEncoderTestKey(std::make_unique<CEncoderSend>());

        m_selectData = std::make_unique<CData>(kTypeSelect, nullptr, 0xFFFF);
        m_selectData->m_wBindingKind = BIND_TRC;
        m_selectData->m_card.m_wCage = kFire >> 4;
        m_selectData->m_card.m_wSlot = kFire & 0x0F;
        m_select.m_pFunctionData = m_selectData.get();
        m_select.RegisterHandler();
        ThePositionRuntime().SelectionList().Add(&m_select);

        Touch(*m_format);
        for (const uint16_t digit : {uint16_t{0}, uint16_t{1}, uint16_t{2}, kEnter}) {
            Touch(*m_pads[digit]);
        }
    }
    ~CEncoderKeys() { ThePositionRuntime().SelectionList().Remove(&m_select); }
    CEncoderKeys(const CEncoderKeys&) = delete;
    CEncoderKeys& operator=(const CEncoderKeys&) = delete;

    CRtFunction& Send() { return *m_send; }
    static int Stacked() { return EncoderCallStack().GetCount(); }

private:
    std::unique_ptr<CData> m_selectData;
    CKeyPressHndlr m_select;
    std::unique_ptr<CRtFunction> m_display;
    std::unique_ptr<CRtFunction> m_stack;
    std::unique_ptr<CRtFunction> m_format;
    std::vector<std::unique_ptr<CRtFunction>> m_pads;
    std::unique_ptr<CRtFunction> m_send;
};

void BM_EncoderSendPressToPageOnFarSide(benchmark::State& state) {
    CPositionRuntimeGuard runtime;
    CRegistryKeyHost registry;
    CKeyHandlerHostGuard routing(&registry);
    CRoad road(true);
    if (!road.m_bReady) {
        state.SkipWithError("daemon did not start");
        return;
    }
    AddCardDefinition<CPicInfo>("Console", kOwnPic >> 4, kOwnPic & 0x0F);
    AddCardDefinition<CTrcInfo>("Fire", kFire >> 4, kFire & 0x0F);
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(kOwnPic);
    ThePositionState().SetState(PS_RUNNING);
    TheCardTable().GetCard(kOwnPic)->SetAudioSlots(0x21, 5, 0, 0);
    auto* trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(kFire));

    COpcodeArrivals arrivals(*road.m_farSide);
    CTxPcktNQThread tx(&road.m_card);
    tx.CreateThread();
    SetFirstTransmitThread(&tx);

    std::vector<double> latencies;
    {
        CEncoderKeys keys;
        if (keys.Stacked() != 1) {
            state.SkipWithError("the page was not stacked");
        }
        uint64_t expected = 0;
        for (auto _ : state) {
            if (keys.Stacked() != 1) {
                break;
            }
            const auto start = Clock::now();
            RunKeyPressFlow({.key = &keys.Send(), .event = 1});
            ++expected;
            if (!arrivals.WaitFor(kOpcodePage, expected)) {
                state.SkipWithError("page lost");
                break;
            }
            latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            state.PauseTiming();
            RunKeyPressFlow({.key = &keys.Send(), .event = 0});
            // The channel reports the page ended, as the transmit keys pass
            // it on: idle again first.
            CTrcTransmitState idle = trc->GetTransmitState();
            idle.m_nState = 0;
            trc->SetTransmitState(idle);
            EncoderCallStack().OnTransmitEnded(trc);
            state.ResumeTiming();
        }
        trc->SetTransmitState({});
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
BENCHMARK(BM_EncoderSendPressToPageOnFarSide)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();

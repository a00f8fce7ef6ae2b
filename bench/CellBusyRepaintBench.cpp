// A channel's busy status to its channel cell's repaint, offscreen, on a
// generated screen of 100 keys bound to the sample's cards: the status
// thread's decoding of the busy report (opcode 0x21) posts "Channel Busy";
// the main frame's dispatcher hands it to the transmit keys, which raise the
// busy event on the channel; the cell takes it and redraws its activity band
// on the view's picture. Here the post is dispatched at once on the same
// thread, so the figure is the main thread's share of the road.
//
// The view is shown and the main thread's event loop runs between the
// reports 60 times a second, so the repaints happen as on a running
// position. The reports come paced at range(0) a second (busy from another
// position, then free, in turn), each packet's latency taken from its due
// time to the end of its handling (the repaint requested), so a step slower
// than the pace shows as queueing. "main_busy_pct" is the main thread's
// share of a core: handling the reports plus the event loop's paints.
// Target: p99 under 2 ms and the main thread under 25 % of a core at 20,000
// packets a second. The generated screen holds several cells of the same
// channel ("cells"), each of which shows every report; range(1) 1 keeps
// only one of them on the channel. "band_us" is one band's redraw alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>

#include "bench/OffscreenBenchMain.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CClockSetter.h"
#include "platform/CRootFolder.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/status/CStatusProcessHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/radio/CChannelCellHndlr.h"
#include "runtime/ui/keys/CChannelCellKey.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "tests/support/CRecordingDispatchFrameHost.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardPacketBuilder.h"
#include "tools/SampleConfig.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kGroup = "BENCH";
const QSize kViewSize(1120, 1020);
// Another position's address, the busy source.
constexpr uint8_t kOtherPosition = 0x3F;

class CStillClock : public CClockSetter {
public:
    std::tm LocalNow() const override { return {}; }
    bool SetLocalTime(const std::tm&) override { return true; }
};

// Hands every post to the dispatcher at once.
class CDirectNotificationHost : public CNotificationHost {
public:
    CNotificationDispatcher* m_dispatcher = nullptr;
    void PostNotification(uint32_t id, intptr_t param) override {
        if (m_dispatcher != nullptr) {
            m_dispatcher->OnCommand(id, param);
        }
    }
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

void BM_BusyStatusToCellRepaint(benchmark::State& state) {
    CTempDir dir;
    std::string error;
    const auto root = dir / "root";
    if (!WriteGeneratedRoot(root, kGroup, 1, 100, error)) {
        state.SkipWithError(("cannot write the screen: " + error).c_str());
        return;
    }
    CRootFolder::Set(root);
    CCardTable& table = TheCardTable();
    table.Clear();
    if (!table.Load(CQelMap::SystemMapPath())) {
        state.SkipWithError("cannot read the system map");
        return;
    }
    table.BuildCardTable(&table);
    for (const auto& [index, card] : table.CardsByIndex()) {
        card->ResetStatus();
    }
    if (!table.PositionsByIndex().empty()) {
        ThePositionState().SetOwnAddress(table.PositionsByIndex().begin()->first);
    }
    CRegistryKeyHost keys;
    ThePositionRuntime().Service<CKeyHandlerHost>().Install(&keys);

    CKelvoNTDoc doc;
    CKelvoNTView view(doc);
    const auto file = SampleGroupsFolder(root) / kGroup / "S000.SCN";
    if (!doc.OnOpenDocument(file, kViewSize)) {
        state.SkipWithError("cannot open the screen");
        ThePositionRuntime().Service<CKeyHandlerHost>().Install(nullptr);
        return;
    }
    view.resize(kViewSize);
    doc.SetUpKeys(view);
    view.show();
    QCoreApplication::processEvents();
    view.EnsurePicture();

    // The first channel cell on a TRC, and how many cells show that channel.
    CChannelCellHndlr* cell = nullptr;
    CChannelCellKey* cellView = nullptr;
    uint16_t trcIndex = 0;
    for (const auto& key : doc.Keys()) {
        auto* handler = dynamic_cast<CChannelCellHndlr*>(key->GetHandler());
        CCardDef* card = handler != nullptr ? handler->GetCard() : nullptr;
        if (card != nullptr && card->GetCardType() == kCardTypeTrc) {
            cell = handler;
            cellView = dynamic_cast<CChannelCellKey*>(CKelvoNTDoc::KeyView(*key));
            trcIndex = static_cast<uint16_t>(card->m_card.m_wCage * 16 + card->m_card.m_wSlot);
            break;
        }
    }
    if (cell == nullptr || cellView == nullptr) {
        state.SkipWithError("no channel cell on a TRC");
        ThePositionRuntime().Service<CKeyHandlerHost>().Install(nullptr);
        return;
    }
    // range(1) 0 keeps every cell of the channel listening; 1 only the first
    // (the others leave the channel's registration), as on a screen that
    // shows the channel once.
    int cells = 0;
    for (const auto& key : doc.Keys()) {
        auto* handler = dynamic_cast<CChannelCellHndlr*>(key->GetHandler());
        if (handler == nullptr || handler->GetCard() != cell->GetCard()) {
            continue;
        }
        if (state.range(1) != 0 && handler != cell) {
            ResourceRegistry().Remove(handler->GetRegisteredKey(), handler);
            continue;
        }
        ++cells;
    }
    CRecordingDispatchFrameHost frame;
    CDirectNotificationHost sink;
    CNotificationDispatcher dispatcher(frame, &sink);
    frame.AttachTo(dispatcher);
    sink.m_dispatcher = &dispatcher;
    CStillClock clock;
    CRtLocalCicInfo localCic;
    localCic.ResetStatus();
    CStatusServices services;
    services.notifications = &sink;
    services.clock = &clock;
    localCic.SetCardTable(&TheCardTable());
    services.localCic = &localCic;
    services.positionState = &ThePositionState();
    CStatusProcessHndlr decoder(nullptr, services);
    const uint16_t own = ThePositionState().GetOwnAddress();
    const std::vector<std::vector<uint8_t>> reports{
        CardPacketOf(0x21, 1, {0x00, 0x00, kOtherPosition, 0x00}, trcIndex, own),
        CardPacketOf(0x21, 0, {0x00, 0x00, 0x00, 0x00}, trcIndex, own),
    };

    const auto rate = static_cast<double>(state.range(0));
    const auto period = std::chrono::duration<double>(1.0 / rate);
    std::vector<double> latencies;
    int64_t packets = 0;
    int wrong = 0;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    Clock::duration busy{};
    Clock::duration wall{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point nextFrame = start + kFrame;
        for (int i = 0; i < 20000; ++i) {
            const auto due = start + std::chrono::duration_cast<Clock::duration>(period * i);
            for (Clock::time_point now = Clock::now(); now < due; now = Clock::now()) {
                if (now >= nextFrame) {
                    QCoreApplication::processEvents();
                    busy += Clock::now() - now;
                    nextFrame += kFrame;
                }
            }
            const Clock::time_point begin = Clock::now();
            decoder.HandlePacket(reports[static_cast<size_t>(i % 2)]);
            const Clock::time_point done = Clock::now();
            busy += done - begin;
            latencies.push_back(std::chrono::duration<double, std::milli>(done - due).count());
            const std::string& shown = cellView->StatusLine(cellView->ActivityLine()).text;
            if (shown != (i % 2 == 0 ? "Busy" : "")) {
                ++wrong;
            }
            ++packets;
        }
        const Clock::time_point paintStart = Clock::now();
        QCoreApplication::processEvents();
        const Clock::time_point end = Clock::now();
        busy += end - paintStart;
        wall += end - start;
    }
    // The cell's own share: one activity band redrawn on the picture.
    const Clock::time_point bandStart = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        cellView->SetActivityIndicator(i % 2 == 0 ? 171 : 179);
        view.Picture();  // draws the band that waits
    }
    const double bandUs = std::chrono::duration<double, std::micro>(Clock::now() - bandStart).count() / 1000;
    state.counters["band_us"] = bandUs;
    if (wrong != 0) {
        state.SkipWithError("the cell did not show the channel's busy state");
    }
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = Percentile(latencies, 1.0);
    state.counters["packets"] = static_cast<double>(packets);
    state.counters["main_busy_pct"] = wall.count() > 0 ? 100.0 * std::chrono::duration<double>(busy).count() /
                                                             std::chrono::duration<double>(wall).count()
                                                       : 0.0;
    state.counters["cells"] = cells;
    state.counters["target_p99_ms"] = 2;
    ThePositionRuntime().Service<CKeyHandlerHost>().Install(nullptr);
    table.Clear();
}

}  // namespace

BENCHMARK(BM_BusyStatusToCellRepaint)
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}

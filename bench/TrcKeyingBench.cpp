// The TRC sheet's Keying page on a full rack (200 TRCs of 16 frequencies,
// 40 TRIs, every frequency of the card shown busying or muting a few
// channels): rebuilding the page (purge, frequency list, 3,304 channel rows)
// and switching the frequency shown (its relations stored, the next one's
// flags shown). Each should stay under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>

#include "bench/OffscreenBenchMain.h"
#include "editor/pages/cards/CCardSheetRequest.h"
#include "editor/pages/cards/COwnerDrawListBox.h"
#include "editor/pages/cards/CTrcKeyingPage.h"
#include "editor/pages/cards/CTrcSetupSheet.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

constexpr int kTrcs = 200;
constexpr int kTris = 40;
constexpr int kFrequencies = 16;

// Numbers the cards in one run, 16 slots to a cage: card 200, the first TRI, is named TRI200 and
// sits at cage 12 slot 8. That makes 3,200 TRC frequencies and 120 TRI lines to list. The names
// matter beyond display, as the loop at the end looks cards up by them.
void FillRack(CQelMap& map) {
    map.m_qelInfo.m_wBusyMuteMethod = 2;
    for (int i = 0; i < kTrcs + kTris; ++i) {
        const auto cage = static_cast<uint16_t>(i / 16);
        const auto slot = static_cast<uint16_t>(i % 16);
        const std::string name = (i < kTrcs ? "TRC" : "TRI") + std::to_string(i);
        if (i < kTrcs) {
            auto trc = std::make_unique<CTrcInfo>(false);
            trc->m_card.m_wCage = cage;
            trc->m_card.m_wSlot = slot;
            trc->m_nMaxFrequencies = kFrequencies;
            for (int f = 0; f < kFrequencies; ++f) {
                trc->AddDefaultFrequency();
                trc->m_freqList.back()->m_strName = name + " F" + std::to_string(f + 1);
            }
            map.SetCard(name, std::move(trc));
        } else {
            auto tri = std::make_unique<CTriInfo>();
            tri->m_card.m_wCage = cage;
            tri->m_card.m_wSlot = slot;
            // Line numbers count from 1, unlike the frequency indexes: TRI200 gets TRI200-1 to
            // TRI200-3.
            for (int n = 1; n <= 3; ++n) {
                tri->SetLineName(name + "-" + std::to_string(n), n);
            }
            map.SetCard(name, std::move(tri));
        }
    }
    // The card shown mutes a few channels on every frequency.
    auto* shown = dynamic_cast<CTrcInfo*>(map.m_qelInfo.LookupCard("TRC0"));
    // The muted cards are TRC20, TRC40 and so on to TRC160. All lie below kTrcs, so each lookup
    // finds a card added above, and none is TRC0 itself. With fewer than 161 TRCs the last names
    // would not exist. The 16 frequencies with 8 entries each give 128 relations.
    for (int f = 0; f < kFrequencies; ++f) {
        for (int other = 1; other <= 8; ++other) {
            const CCardDef* card = map.m_qelInfo.LookupCard("TRC" + std::to_string(other * 20));
            auto entry = std::make_unique<CBusyMuteInfo>();
            entry->CCardData::CopyFrom(card->m_card);
            // The relation is to the frequency of the same zero-based index on the other card, so
            // each frequency shown has its own set of flags to store and load.
            entry->m_nFreqIndex = static_cast<uint32_t>(f);
            entry->m_nLocalMute = 1;
            shown->m_freqList[static_cast<size_t>(f)]->m_busyMuteList.push_back(std::move(entry));
        }
    }
}

// The map is declared before the sheet because the sheet's constructor takes it; members are
// destroyed in reverse, so the map also outlives the sheet. The rack is filled before the sheet is
// shown and its page activated, and all of this happens outside the timed loops.
struct CKeyingFixture {
    CKeyingFixture() : sheet(nullptr, map, CCardSheetRequest{&map, "TRC0"}) {
        FillRack(map);
        sheet.show();
        sheet.SetActivePage(5);
    }
    CQelMap map;
    CTrcSetupSheet sheet;
};

void BM_KeyingRefresh(benchmark::State& state) {
    CKeyingFixture fixture;
    CTrcKeyingPage& page = fixture.sheet.KeyingPage();
    for (auto _ : state) {
        page.RefreshKeying();
        benchmark::DoNotOptimize(page.ChannelList()->count());
    }
}
BENCHMARK(BM_KeyingRefresh)->Unit(benchmark::kMillisecond);

void BM_KeyingFrequencySwitch(benchmark::State& state) {
    CKeyingFixture fixture;
    CTrcKeyingPage& page = fixture.sheet.KeyingPage();
    // Runs 1 to 15, then 0, since (15 + 1) % 16 is 0. Consecutive calls never name the same
    // frequency, so each one is a real switch.
    int next = 1;
    for (auto _ : state) {
        page.OnFrequencySelected(next);
        next = (next + 1) % kFrequencies;
        benchmark::DoNotOptimize(page.ShownFrequency());
    }
}
BENCHMARK(BM_KeyingFrequencySwitch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}

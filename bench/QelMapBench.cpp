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

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

constexpr int kCards = 256;
constexpr int kAniEntries = 1000;

std::unique_ptr<CCardDef> MakeCard(int index) {
    switch (index % 7) {
        case 0:
            return std::make_unique<CTrcInfo>(true);
        case 1:
            return std::make_unique<CTriInfo>();
        case 2:
            return std::make_unique<CPicInfo>();
        case 3:
            return std::make_unique<CAdcInfo>();
        case 4:
            return std::make_unique<CTrcTelInfo>();
        case 5:
            return std::make_unique<CQplInfo>();
        default:
            return std::make_unique<CQtiInfo>();
    }
}

void FillFullMap(CQelMap& map) {
    map.m_qelInfo.m_wCageCount = 16;
    for (int i = 0; i < kCards; ++i) {
        std::unique_ptr<CCardDef> card = MakeCard(i);
        card->m_card.m_wCage = static_cast<uint16_t>(i / 16);
        card->m_card.m_wSlot = static_cast<uint16_t>(i % 16);
        card->m_strComment = "Card comment " + std::to_string(i);
        const std::string name = "Cage" + std::to_string(i / 16 + 1) + "Slot" + std::to_string(i % 16 + 1);
        for (int line = 2; line <= 4; ++line) {
            card->SetLineName(name + static_cast<char>('A' + line - 1), line);
        }
        map.SetCard(name, std::move(card));
    }
    for (CQelInfo::AniList* list :
         {&map.m_qelInfo.m_aniMdc1200, &map.m_qelInfo.m_aniGeStar, &map.m_qelInfo.m_aniTranscrypt}) {
        for (int i = 0; i < kAniEntries; ++i) {
            (*list)[std::to_string(100000 + i)] = std::make_unique<CAniListEntry>(
                "Unit " + std::to_string(i), "Group " + std::to_string(i % 20));
        }
    }
}

const CQelMap& FullMap() {
    static CQelMap map;
    static const bool filled = (FillFullMap(map), true);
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

// The encoder history over any "EncHist.his": each input is the history
// file of the program folder. It is loaded, listed through every filter,
// reported, recorded into and saved. A refused file leaves an empty
// history and comes back unchanged as the kept copy at the next save; a
// loaded one never leaves the ring or the report, and what the save writes
// loads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/CTime.h"
#include "platform/FileSystem.h"
#include "runtime/keys/paging/CEncoderHistory.h"
#include "tests/fuzz/FuzzScratch.h"

namespace fs = std::filesystem;

namespace {

// Noon on a day most seeds' pages were sent on.
const CTime kHistoryNow(2024, 3, 5, 12, 0, 0);

void Fail(const char* what) {
    std::fprintf(stderr, "encoder history: %s\n", what);
    std::abort();
}

void CheckRing(const CEncoderHistory& history) {
    const int count = history.Count();
    const int next = history.NextIndex();
    if (count < 0 || count > CEncoderHistory::kCapacity || next < 0 || next >= CEncoderHistory::kCapacity ||
        (count < CEncoderHistory::kCapacity && next != count)) {
        Fail("count or next slot out of the ring");
    }
    for (int i = 0; i < CEncoderHistory::kCapacity; ++i) {
        const CEncoderHistory::Entry& entry = history.Slot(i);
        if (entry.pageName.back() != '\0' || entry.format.back() != '\0' || entry.callNumber.back() != '\0' ||
            entry.group.back() != '\0' || entry.channel.back() != '\0' || entry.frequency.back() != '\0') {
            Fail("a text without its end");
        }
    }
}

void ListAndReport(CEncoderHistory& history) {
    history.SelectEntries();
    if (history.SelectedCount() < 0 || history.SelectedCount() > history.Count()) {
        Fail("more pages listed than kept");
    }
    for (int i = 0; i < history.SelectedCount(); ++i) {
        (void)CEncoderHistory::FormatTime(history.Selected(i).time);
    }
    history.BuildReport();
    const int lines = history.GetLineCount();
    if (lines < 0 || lines > CEncoderHistory::kReportCapacity) {
        Fail("report past its lines");
    }
    for (int i = -1; i <= lines; ++i) {
        if (history.GetReportLine(i).size() >= CEncoderHistory::kLineTextSize) {
            Fail("report line past its text");
        }
    }
}

CEncoderHistory::Entry Page(uint32_t time, const char* group) {
    CEncoderHistory::Entry entry;
    entry.time = time;
    std::strncpy(entry.pageName.data(), "Fuzz Page", entry.pageName.size() - 1);
    std::strncpy(entry.format.data(), "2+2", entry.format.size() - 1);
    std::strncpy(entry.callNumber.data(), "1234", entry.callNumber.size() - 1);
    std::strncpy(entry.group.data(), group, entry.group.size() - 1);
    return entry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = FuzzScratch().Write(fs::path("PROGRAM") / CEncoderHistory::kFileName, {data, size});
    const fs::path kept = fs::path(file).concat(".unreadable");
    std::error_code ec;
    fs::remove(kept, ec);

    auto history = std::make_unique<CEncoderHistory>(file, [] { return kHistoryNow; });
    const CEncoderHistory::LoadResult result = history->Load();
    CheckRing(*history);
    if (result == CEncoderHistory::LoadResult::kRefused && history->Count() != 0) {
        Fail("a refused file left pages behind");
    }
    if (result == CEncoderHistory::LoadResult::kLoaded) {
        // What the save writes loads back as the same bytes.
        const std::vector<uint8_t> saved = history->Serialize();
        if (saved.size() != CEncoderHistory::kFileSize) {
            Fail("the save is not a whole file");
        }
        auto again = std::make_unique<CEncoderHistory>(file, [] { return kHistoryNow; });
        if (!again->Deserialize(saved) || again->Serialize() != saved) {
            Fail("what the save writes does not load back the same");
        }
    }

    // Every filter the dialog offers, with the file's own first.
    ListAndReport(*history);
    const std::string group = history->SelectedGroup();
    for (const bool allDates : {true, false}) {
        history->SetFilter(true, {}, allDates);
        ListAndReport(*history);
        history->SetFilter(false, group, allDates);
        ListAndReport(*history);
        history->SetFilter(false, "Fire", allDates);
        ListAndReport(*history);
    }

    // Recording goes on from wherever the file left the ring.
    const int before = history->Count();
    history->Append(Page(static_cast<uint32_t>(kHistoryNow.GetTime()), "Fire"));
    history->Append(Page(0, ""));
    CheckRing(*history);
    if (history->Count() != std::min(before + 2, CEncoderHistory::kCapacity)) {
        Fail("a page recorded was not counted");
    }
    ListAndReport(*history);

    if (!history->Save()) {
        Fail("the history cannot be saved");
    }
    if (result == CEncoderHistory::LoadResult::kRefused) {
        std::vector<uint8_t> copy;
        if (!ReadWholeFile(kept, copy, size + 1) || copy != std::vector<uint8_t>(data, data + size)) {
            Fail("the refused file was not kept as it was");
        }
    }
    auto reloaded = std::make_unique<CEncoderHistory>(file, [] { return kHistoryNow; });
    if (reloaded->Load() != CEncoderHistory::LoadResult::kLoaded || reloaded->Count() != history->Count()) {
        Fail("the saved history does not load back");
    }
    return 0;
}

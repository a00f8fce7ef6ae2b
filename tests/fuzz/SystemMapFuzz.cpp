// The system map loader ("QELMAP.DAT") over any bytes, and the writer behind
// it: a map that loads is saved, loaded again and saved again, and a working
// copy of it is saved too; all three files must hold the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "model/sysmap/CQelMap.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

std::vector<char> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("QELMAP.DAT", FuzzInput(data, size));
    CQelMap map;
    if (!map.Load(path)) {
        return 0;
    }
    CheckStoreRoundTrip(map.m_qelInfo, [](CQelInfo& info, CArchive& ar) { info.Serialize(ar); });

    const auto saved = FuzzScratch().Root() / "saved.dat";
    const auto again = FuzzScratch().Root() / "again.dat";
    const auto copied = FuzzScratch().Root() / "copied.dat";
    if (!map.Save(saved)) {
        Fail("a loaded map does not save");
    }
    CQelMap reloaded;
    if (!reloaded.Load(saved)) {
        Fail("a saved map does not load again");
    }
    CQelMap working;
    working.CopyFrom(reloaded);
    if (!reloaded.Save(again) || !working.Save(copied)) {
        Fail("a reloaded map or its copy does not save");
    }
    const std::vector<char> first = FileBytes(saved);
    if (FileBytes(again) != first || FileBytes(copied) != first) {
        Fail("saving again or saving a copy gives other bytes");
    }
    return 0;
}

// The four macro file loaders of a screen group over any bytes. The first
// byte picks the file (ENCPAGE.MAC, SELGRPS.MAC, RTMACRO.MAC, VUMACRO.MAC),
// the rest is its contents.
#include <cstddef>
#include <cstdint>

#include "model/CSerMapStringToOb.h"
#include "model/macros/MacroFiles.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto files = MacroFiles();
    const CMacroFile& file = files[data[0] % files.size()];
    const auto folder = FuzzScratch().Root() / "group";
    FuzzScratch().Write(folder / file.fileName, FuzzInput(data + 1, size - 1));
    if (LoadMacroFile(file, folder) == 1) {
        CheckStoreRoundTrip(*file.map, [](CSerMapStringToOb& map, CArchive& ar) { map.Serialize(ar); });
    }
    file.map->RemoveAll();
    return 0;
}

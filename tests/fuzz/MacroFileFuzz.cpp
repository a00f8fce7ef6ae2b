// The four macro file loaders of a screen group over any bytes. The first
// byte picks the file (ENCPAGE.MAC, SELGRPS.MAC, RTMACRO.MAC, VUMACRO.MAC),
// the rest is its contents. As in the position program, the run-mode
// macros' steps are built into key handlers while they load (each handler
// registered and set up on the function object read); every step kept must
// then hold its handler.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "model/CSerMapStringToOb.h"
#include "model/MacroMaps.h"
#include "model/RuntimeServices.h"
#include "model/macros/CMacroRunModeItem.h"
#include "model/macros/MacroFiles.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

void CheckRunModeStepsBuilt() {
    for (const auto& [caption, object] : theRunMacroMap.Entries()) {
        const auto* item = dynamic_cast<const CMacroRunModeItem*>(object.get());
        if (item == nullptr) {
            continue;
        }
        for (const auto& step : item->m_steps) {
            if (step == nullptr || GetStepHandler(*step) == nullptr) {
                std::fprintf(stderr, "run-mode macro \"%s\" kept a step without a handler\n",
                             caption.c_str());
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    if (TheMacroHandlerBuilder() == nullptr) {
        std::fprintf(stderr, "the key runtime's macro step builder is not installed\n");
        std::abort();
    }
    const auto files = MacroFiles();
    const CMacroFile& file = files[data[0] % files.size()];
    const auto folder = FuzzScratch().Root() / "group";
    FuzzScratch().Write(folder / file.fileName, FuzzInput(data + 1, size - 1));
    const int loaded = LoadMacroFile(file, folder);
    if (file.map == &theRunMacroMap) {
        CheckRunModeStepsBuilt();  // a damaged file keeps the macros read before the damage
    }
    if (loaded == 1) {
        CheckStoreRoundTrip(*file.map, [](CSerMapStringToOb& map, CArchive& ar) { map.Serialize(ar); });
    }
    file.map->RemoveAll();
    return 0;
}

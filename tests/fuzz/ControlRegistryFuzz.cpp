// The control registry loader ("PROGRAM/Controls.reg") over any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/CControlRegistry.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("PROGRAM/Controls.reg", FuzzInput(data, size));
    CControlRegistry registry;
    // Input the loader refuses ends the run here, since the checks below need a registry that
    // loaded.
    if (registry.Load(path) != CControlRegistry::LoadResult::Loaded) {
        return 0;
    }
    // What a save writes reads back the same.
    const auto again = CControlRegistry::FromText(registry.ToText());
    // The empty result is tested first because the other two dereference it; comparing the text as
    // well catches a difference that equality might not look at.
    if (!again || !(*again == registry) || again->ToText() != registry.ToText()) {
        std::fprintf(stderr, "a stored registry does not load back the same\n");
        std::abort();
    }
    // Looks up one name and one braced class id; either may be absent, so the results are dropped.
    for (const char* name : {"LUMOX12.Lumox12Ctrl.1", "{56073AC7-5F6C-11D1-A4A6-0020AF1CB148}"}) {
        (void)registry.FindControl(name);
    }
    return 0;
}

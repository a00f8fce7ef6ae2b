// The ALI field definitions loader ("AliDefs.dat") over any bytes; the
// fields a loaded file defines are cut from a sample ALI text.
#include <cstddef>
#include <cstdint>

#include "model/sidefiles/AliFieldNames.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("AliDefs.dat", FuzzInput(data, size));
    CE911AliTextDefs defs;
    if (defs.LoadFile(path) == 1) {
        CheckStoreRoundTrip(defs, [](CE911AliTextDefs& d, CArchive& ar) { d.Serialize(ar); });
        for (int32_t field = 0; field <= static_cast<int32_t>(AliFieldNames().size()); ++field) {
            (void)defs.CutField("(555) 123-4567 MAIN ST 100 ANYTOWN", field);
        }
    }
    return 0;
}

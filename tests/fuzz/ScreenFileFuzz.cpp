// The screen file loader (".scn": the keys and their function objects)
// over any bytes.
#include <cstddef>
#include <cstdint>

#include "model/screens/CScreenFile.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("screen.scn", FuzzInput(data, size));
    CScreenFile screen;
    if (screen.LoadFile(path)) {
        CheckStoreRoundTrip(screen, [](CScreenFile& s, CArchive& ar) { s.Serialize(ar); });
    }
    return 0;
}

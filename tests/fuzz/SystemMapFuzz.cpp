// The system map loader ("QELMAP.DAT") over any bytes.
#include <cstddef>
#include <cstdint>

#include "model/sysmap/CQelMap.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("QELMAP.DAT", FuzzInput(data, size));
    CQelMap map;
    if (map.Load(path)) {
        CheckStoreRoundTrip(map.m_qelInfo, [](CQelInfo& info, CArchive& ar) { info.Serialize(ar); });
    }
    return 0;
}

// The screen group registry loader ("GROUPS.DAT") over any bytes.
#include <cstddef>
#include <cstdint>

#include "model/screens/CGroupInfo.h"
#include "tests/fuzz/FuzzScratch.h"

// Passes the input through a scratch file, because the loader takes a path, and exercises the
// registry further only after a successful load.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("GROUPS.DAT", FuzzInput(data, size));
    CGroupInfo groups;
    // A refused file is an ordinary outcome: it skips both checks and still returns 0.
    if (groups.Load(path)) {
        CheckStoreRoundTrip(groups, [](CGroupInfo& g, CArchive& ar) { g.Serialize(ar); });
        (void)groups.CurrentGroupRecord();
    }
    return 0;
}

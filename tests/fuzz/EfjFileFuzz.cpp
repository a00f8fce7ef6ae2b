// The EFJ unit, group, site and status name database loader ("efj.dat")
// over any bytes.
#include <cstddef>
#include <cstdint>

#include "model/sidefiles/CEFJDatabase.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("efj.dat", FuzzInput(data, size));
    CEFJDatabase db;
    if (db.LoadFile(path) == 1) {
        CheckStoreRoundTrip(db, [](CEFJDatabase& d, CArchive& ar) { d.Serialize(ar); });
    }
    return 0;
}

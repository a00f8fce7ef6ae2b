// The error log loader ("errors.log") over any bytes; a loaded log is
// saved again and must load whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/diag/CErrorLog.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("errors.log", FuzzInput(data, size));
    CErrorLog log;
    (void)log.LoadFrom(path);
    const auto saved = FuzzScratch().Root() / "saved.log";
    if (!log.SaveTo(saved)) {
        std::fprintf(stderr, "the loaded error log cannot be saved\n");
        std::abort();
    }
    CErrorLog again;
    if (!again.LoadFrom(saved)) {
        std::fprintf(stderr, "a saved error log does not load whole\n");
        std::abort();
    }
    return 0;
}

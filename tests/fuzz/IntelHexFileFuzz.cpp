// The CAM's CPLD image reader ("160034p1.hex", Intel HEX text) over any
// bytes, into the module's 32 KB image buffer and into a tiny one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/core/startup/IntelHexFile.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("PROGRAM/160034p1.hex", FuzzInput(data, size));
    std::vector<uint8_t> image(0x8000, 0xA5);
    const int result = ReadIntelHexFile(path, image);
    if (result != 0 && result != 1) {
        std::abort();
    }
    std::array<uint8_t, 16> tiny{};
    (void)ReadIntelHexFile(path, tiny);
    return 0;
}

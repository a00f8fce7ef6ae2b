// The operator password file loader ("OpPWords.dat") over any bytes. The
// first loaded entry's password is checked once, so a stored hash that asks
// for more work than a login can wait for shows as a slow input.
#include <cstddef>
#include <cstdint>

#include "model/sidefiles/COpPasswordList.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = FuzzScratch().Write("OpPWords.dat", FuzzInput(data, size));
    COpPasswordList list;
    if (list.LoadFile(path) == 1 && !list.Entries().empty()) {
        const auto& first = list.Entries().begin()->second;
        if (first != nullptr) {
            (void)first->CheckPassword("x");
        }
    }
    return 0;
}

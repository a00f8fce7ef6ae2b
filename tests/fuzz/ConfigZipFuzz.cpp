// The configuration archive check over any bytes: it answers, never crashes,
// and never accepts what it cannot read whole.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ConfigZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static_cast<void>(CheckConfigZip(std::span(data, size)));
    return 0;
}

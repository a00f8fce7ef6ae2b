// The background diagnostics' packet dispatch over any packets: the input is
// cut into packets (a length byte, then that many bytes), each dispatched
// between steps of the processor (see BkGndFuzzRig.h). It must never crash,
// read outside a packet or write a file where no packet may put one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/BkGndFuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bkgnd_fuzz::CDispatchRig& rig = bkgnd_fuzz::Rig();
    size_t at = 0;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        // The packet alone in its own buffer, so a read past it is caught.
        const std::vector<uint8_t> packet(data + at + 1, data + at + 1 + length);
        at += 1 + length;
        rig.diag->DispatchPacket(packet);
        rig.ticks += 700;
        rig.diag->ProcessStep();
    }
    bkgnd_fuzz::CheckWrittenFiles();
    return 0;
}

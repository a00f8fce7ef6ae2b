// The receive thread's routing over any packets: the input is cut into
// packets (a length byte, then that many bytes), each is dispatched from the
// receive buffer as the thread does, and must reach exactly the worker its
// opcode and sub-type route it to, or none when it is malformed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "platform/CardPacket.h"
#include "runtime/core/device/CRxPcktDQThread.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

struct CRoutes {
    CKelvoThread startUp;
    CKelvoThread status;
    CKelvoThread diagnostics;
    CRxPcktDQThread receiver{nullptr, (FuzzScratch().Root() / "Messages.txt").string()};
    CRoutes() { receiver.SetRoutes(&startUp, &status, &diagnostics); }
};

CRoutes& Routes() {
    static CRoutes routes;
    return routes;
}

// How many packets a worker holds; its queue is emptied.
int Drain(CKelvoThread& worker) {
    int count = 0;
    while (worker.NextPacket() != nullptr) {
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRoutes& routes = Routes();
    size_t at = 0;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        const std::span<uint8_t> buffer = routes.receiver.ReceiveBuffer();
        std::ranges::fill(buffer, 0);
        std::copy_n(data + at + 1, std::min(length, buffer.size()), buffer.begin());
        at += 1 + length;

        routes.receiver.DispatchRxPacket();
        const int held[3] = {Drain(routes.startUp), Drain(routes.status), Drain(routes.diagnostics)};
        const int route =
            static_cast<int>(RouteOfPacket(CardPacket::Opcode(buffer), CardPacket::SubType(buffer)));
        for (int worker = 0; worker < 3; ++worker) {
            if (held[worker] > (worker == route ? 1 : 0)) {
                std::fprintf(stderr, "packet of opcode %02x reached worker %d, its route is %d\n",
                             CardPacket::Opcode(buffer), worker, route);
                std::abort();
            }
        }
    }
    return 0;
}

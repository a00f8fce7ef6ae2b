// The card device's socket protocol over any bytes. The input is decoded
// as the daemon decodes a client's request; a request that decodes is
// handed to the card driver (loaded over a simulated card) as the daemon
// hands it, on an open of the device that is closed again afterwards (a
// fresh driver per input, so each input replays alone). The
// same bytes are decoded as a reply, as the position program's card device
// decodes one. A request that decodes must encode back to the same
// message; a reply (whose unknown answers read as failures) must do so once
// encoded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cicdev/DeviceIoProtocol.h"
#include "driver/CSimulatedCicCard.h"
#include "driver/CUserKernel.h"
#include "driver/CicDev.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

struct CDriverUnderTest {
    CSimulatedCicCard card;
    CUserKernel kernel;
    CDriverUnderTest() {
        kernel.AttachCard(&card);
        kernel.SetStallEnabled(false);
        if (kernel.LoadDriver(DriverEntry) != STATUS_SUCCESS) {
            std::fprintf(stderr, "the card driver does not load\n");
            std::abort();
        }
    }
};

void CheckEncodesBack(std::span<const uint8_t> message, const std::vector<uint8_t>& encoded) {
    if (!std::equal(message.begin(), message.end(), encoded.begin(), encoded.end())) {
        std::fprintf(stderr, "a decoded message encodes to other bytes\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)FuzzScratch();
    const std::span<const uint8_t> message(data, size);
    if (const auto reply = DecodeDeviceReply(message)) {
        const std::vector<uint8_t> encoded = EncodeDeviceReply(*reply);
        const auto again = DecodeDeviceReply(encoded);
        if (!again) {
            std::fprintf(stderr, "an encoded reply does not decode\n");
            std::abort();
        }
        CheckEncodesBack(encoded, EncodeDeviceReply(*again));
    }
    const auto request = size <= kDeviceMaxMessage ? DecodeDeviceRequest(message) : std::nullopt;
    if (!request) {
        return 0;
    }
    CheckEncodesBack(message, EncodeDeviceRequest(*request));
    CDriverUnderTest driver;
    std::shared_ptr<CFileObject> file;
    if (driver.kernel.CreateFile(kCicDevLinkName, &file) != STATUS_SUCCESS) {
        std::fprintf(stderr, "the card device does not open\n");
        std::abort();
    }
    driver.kernel.DeviceIoControl(file, request->m_nControlCode, request->m_input, request->m_nOutputLength,
                                  [](const CIrp&) {});
    driver.kernel.FlushQueuedDpcs();
    driver.kernel.CloseFile(std::move(file));
    return 0;
}

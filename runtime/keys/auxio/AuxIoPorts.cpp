/*
 * Maps port numbers to bit masks, by table for the local card and by shift for the others.
 */
#include "runtime/keys/auxio/AuxIoPorts.h"

#include <array>
#include <cstddef>

#include "model/functions/AuxiliaryChoices.h"

namespace {

constexpr std::array<uint16_t, 14> kLocalMasks = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                                                  0x0080, 0x0100, 0x0200, 0x0400, 0x0800, 0x4000, 0x8000};

}  // namespace

uint16_t LocalPortMask(int port) {
    // Port 12 yields 0x4000; -1 or 14 fails the range test before the table is indexed.
    return port >= 0 && port < static_cast<int>(kLocalMasks.size()) ? kLocalMasks[static_cast<size_t>(port)]
                                                                    : 0;
}

uint8_t CardPortMask(int port) {
    return port >= 0 && port < kAuxiliaryCardPorts ? static_cast<uint8_t>(1U << port) : 0;
}

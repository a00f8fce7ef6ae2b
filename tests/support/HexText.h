#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "tests/support/CardPacketBuilder.h"

// Bytes as upper-case hex pairs split by blanks ("00 25 5E"), the way a
// test states a packet or a datagram.
inline std::string HexText(std::span<const uint8_t> bytes) {
    return HexBytes(bytes);
}

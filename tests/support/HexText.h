#pragma once

#include <cstdint>
#include <span>
#include <string>

// Bytes as upper-case hex pairs split by blanks ("00 25 5E"), the way a
// test states a packet or a datagram.
inline std::string HexText(std::span<const uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t byte : bytes) {
        text += text.empty() ? "" : " ";
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/core/device/CardConversions.h"

// Fields of the telephone cards' setup packets.

// At most `limit` characters of the text at `at` (the caller zeroed the
// field, so a shorter text stays NUL-padded).
inline void PutTextField(uint8_t* at, size_t limit, std::string_view text) {
    std::copy_n(text.begin(), std::min(text.size(), limit), at);
}

// The receive gain pair of a receive level x: g = 10^((-x - 9) / 20); the
// integer part of g + 1 (low 8 bits), then that of 256 * g / (g + 1).
void PutReceiveGainPair(float level, uint8_t& first, uint8_t& second);

// 32767 * 10^(level / 20), truncated, high byte first.
void PutLevelAmplitude(float level, uint8_t& high, uint8_t& low);

// Starts a setup packet of `size` bytes in all: false (nothing written)
// when the buffer is shorter; else the bytes zeroed and the header written
// from the source (the position's own address) to the destination.
bool StartSetupPacket(std::span<uint8_t> buffer, size_t size, uint16_t source, uint16_t destination,
                      uint8_t opcode, uint8_t subtype);

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Card packets for tests.

// A packet with its header (source 0x0023 unless given, destination 0) and
// the payload, whose size is the header's length.
std::vector<uint8_t> CardPacketOf(uint8_t opcode, uint8_t subtype, const std::vector<uint8_t>& payload = {},
                                  uint16_t source = 0x0023, uint16_t destination = 0);

// A packet of `totalSize` bytes (at least the header) whose bytes count up
// from `seed` by `step`, with a length byte that frames exactly those bytes:
// every byte tells where it belongs, so a lost, doubled or shifted byte shows.
std::vector<uint8_t> PatternPacket(size_t totalSize, uint8_t seed = 0, uint8_t step = 1);

// Bytes as upper-case hex pairs separated by blanks ("8E 00 00").
std::string HexBytes(std::span<const uint8_t> bytes);

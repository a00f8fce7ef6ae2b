#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The card packet as the position program, the card driver and the card
// device's socket carry it: a 7-byte header, then the payload.
//
//   bytes 0-1  destination address, high byte first
//   bytes 2-3  source address, high byte first
//   byte  4    opcode
//   byte  5    sub-type in bits 7-3, payload length bits 10-8 in bits 2-0
//   byte  6    payload length bits 7-0
//
// A whole packet is at most 255 bytes, so the payload is at most 248 and
// the high length bits are never set in a packet that fits; the card link
// frames a packet by its header and byte 6 alone.
//
// The accessors read a buffer that holds at least the header.
namespace CardPacket {

inline constexpr size_t kHeaderSize = 7;
inline constexpr size_t kMaxSize = 255;
inline constexpr size_t kMaxPayload = kMaxSize - kHeaderSize;  // 248
inline constexpr size_t kLengthByte = 6;

// A buffer that holds the largest packet.
using Buffer = std::array<uint8_t, kMaxSize>;

constexpr uint16_t Destination(std::span<const uint8_t> packet) {
    return static_cast<uint16_t>(packet[0] << 8 | packet[1]);
}

constexpr uint16_t Source(std::span<const uint8_t> packet) {
    return static_cast<uint16_t>(packet[2] << 8 | packet[3]);
}

constexpr uint8_t Opcode(std::span<const uint8_t> packet) {
    return packet[4];
}

constexpr uint8_t SubType(std::span<const uint8_t> packet) {
    return static_cast<uint8_t>(packet[5] >> 3);
}

// The payload length with its high bits from byte 5.
constexpr uint16_t Length(std::span<const uint8_t> packet) {
    return static_cast<uint16_t>((packet[5] & 0x07) << 8 | packet[kLengthByte]);
}

// The packet's size as the card link frames it: the header and byte 6's
// payload bytes (at most 262, so a caller checks it against kMaxSize).
constexpr size_t TotalSize(std::span<const uint8_t> packet) {
    return kHeaderSize + packet[kLengthByte];
}

constexpr void SetDestination(std::span<uint8_t> packet, uint16_t destination) {
    packet[0] = static_cast<uint8_t>(destination >> 8);
    packet[1] = static_cast<uint8_t>(destination);
}

constexpr void SetSource(std::span<uint8_t> packet, uint16_t source) {
    packet[2] = static_cast<uint8_t>(source >> 8);
    packet[3] = static_cast<uint8_t>(source);
}

// Sets the sub-type and clears the length's high bits.
constexpr void SetSubType(std::span<uint8_t> packet, uint8_t subtype) {
    packet[5] = static_cast<uint8_t>(subtype << 3);
}

// Sets the payload length, bits 8-10 into byte 5 (added to what it holds)
// and bits 0-7 into byte 6.
constexpr void SetLength(std::span<uint8_t> packet, uint16_t length) {
    packet[5] = static_cast<uint8_t>(packet[5] | ((length >> 8) & 0x07));
    packet[kLengthByte] = static_cast<uint8_t>(length & 0xFF);
}

// Writes a whole header.
constexpr void WriteHeader(std::span<uint8_t> packet, uint16_t destination, uint16_t source, uint8_t opcode,
                           uint8_t subtype, uint16_t length) {
    SetDestination(packet, destination);
    SetSource(packet, source);
    packet[4] = opcode;
    SetSubType(packet, subtype);
    SetLength(packet, length);
}

}  // namespace CardPacket

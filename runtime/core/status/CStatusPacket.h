#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/CardPacket.h"

// A received status packet bounded by its own length (byte 6): every read
// stays inside the header and the payload the packet declares, so a length
// field inside the payload can never lead a decoder past the packet.
class CStatusPacket {
public:
    // The packet's bytes, cut to the header and byte 6's payload (a buffer
    // shorter than its header gives an empty packet).
    explicit CStatusPacket(std::span<const uint8_t> buffer);

    std::span<const uint8_t> Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }
    bool IsEmpty() const { return m_bytes.empty(); }
    // Byte i is inside the packet.
    bool Has(size_t i) const { return i < m_bytes.size(); }
    // Byte i, 0 past the end (callers test Has first where it matters).
    uint8_t B(size_t i) const { return Has(i) ? m_bytes[i] : uint8_t{0}; }
    uint8_t Opcode() const { return B(4); }
    uint8_t SubType() const { return static_cast<uint8_t>(B(5) >> 3); }
    // Bytes 2-3 as a big-endian word.
    uint16_t SourceWord() const { return static_cast<uint16_t>(B(2) << 8 | B(3)); }
    // `count` bytes from `first` when all of them are inside the packet,
    // else empty (and `ok` false).
    std::span<const uint8_t> Range(size_t first, size_t count, bool* ok = nullptr) const;
    // The text from `first`: up to the first NUL, at most `max` characters,
    // never past the packet's end.
    std::string_view Text(size_t first, size_t max) const;

private:
    std::span<const uint8_t> m_bytes;
};

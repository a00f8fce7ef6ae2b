#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

// The special card addresses: the local interface card, the own position,
// every card and every position.
inline constexpr uint16_t kAddrLocalCic = 0xFFFE;
inline constexpr uint16_t kAddrOwnPosition = 0xFFFD;
inline constexpr uint16_t kAddrAllCards = 0xFFFF;
inline constexpr uint16_t kAddrAllPositions = 0x8000;
// A card's address holds its card index in the low 12 bits.
inline constexpr uint16_t kCardIndexMask = 0x0FFF;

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
// The accessors read a buffer that holds at least the header; the payload
// field accessors check the buffer themselves.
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

// Byte 6 alone: the payload length as the card link frames it.
constexpr uint8_t LengthByte(std::span<const uint8_t> packet) {
    return packet[kLengthByte];
}

// The packet's size as the card link frames it: the header and byte 6's
// payload bytes (at most 262, so a caller checks it against kMaxSize).
constexpr size_t TotalSize(std::span<const uint8_t> packet) {
    return kHeaderSize + LengthByte(packet);
}

// The framed size within the largest packet.
constexpr size_t FramedSize(std::span<const uint8_t> packet) {
    return std::min(kMaxSize, TotalSize(packet));
}

// The bytes of a received packet that are really its own: the header and
// byte 6's payload bytes, bounded by the bytes at hand; 0 when even the
// header is short. Any buffer may be given, so this accessor checks it.
constexpr size_t ReceivedSize(std::span<const uint8_t> packet) {
    return packet.size() < kHeaderSize ? 0 : std::min(packet.size(), TotalSize(packet));
}

// Payload fields, offsets counted from the first payload byte. A field the
// buffer does not hold reads as 0, so a short report never reads past it.
constexpr uint8_t PayloadByte(std::span<const uint8_t> packet, size_t offset) {
    return kHeaderSize + offset < packet.size() ? packet[kHeaderSize + offset] : 0;
}

// A 16-bit payload field, high byte first.
constexpr uint16_t PayloadWord(std::span<const uint8_t> packet, size_t offset) {
    return static_cast<uint16_t>(PayloadByte(packet, offset) << 8 | PayloadByte(packet, offset + 1));
}

// A card's status report: the status bytes A and B, their bits by card type.
constexpr uint8_t StatusA(std::span<const uint8_t> packet) {
    return PayloadByte(packet, 0);
}
constexpr uint8_t StatusB(std::span<const uint8_t> packet) {
    return PayloadByte(packet, 1);
}

// A busy or patch report of a channel or a line: what it reports (the busy
// type, the patch group, the line) in the first payload byte, the 16-bit
// address of the position that caused it in the next two, and one byte
// more (the frequency, the receiver).
constexpr uint8_t ReportKind(std::span<const uint8_t> packet) {
    return PayloadByte(packet, 0);
}
constexpr uint16_t ReportSource(std::span<const uint8_t> packet) {
    return PayloadWord(packet, 1);
}
constexpr uint8_t ReportDetail(std::span<const uint8_t> packet) {
    return PayloadByte(packet, 3);
}

// A card's revision report: three software revision bytes, the hardware
// revision and the results of its two self tests.
inline constexpr size_t kSoftwareRevisionSize = 3;
constexpr std::span<const uint8_t> SoftwareRevision(std::span<const uint8_t> packet) {
    return packet.size() < kHeaderSize + kSoftwareRevisionSize
               ? std::span<const uint8_t>{}
               : packet.subspan(kHeaderSize, kSoftwareRevisionSize);
}
constexpr uint8_t HardwareRevision(std::span<const uint8_t> packet) {
    return PayloadByte(packet, 3);
}
constexpr uint8_t SelfTest1(std::span<const uint8_t> packet) {
    return PayloadByte(packet, 4);
}
constexpr uint8_t SelfTest2(std::span<const uint8_t> packet) {
    return PayloadByte(packet, 5);
}

// A card's restart count report: the sequence number it counts with.
constexpr uint8_t RestartSequence(std::span<const uint8_t> packet) {
    return PayloadByte(packet, 2);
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

// One card packet as a sender builds it and hands it to a transmit queue:
// the header's fields and a payload of zeros until written. Payload offsets
// count from the first payload byte; a write past the largest payload is
// dropped, so a builder never writes outside the packet.
class CCardPacket {
public:
    CCardPacket() = default;
    CCardPacket(uint16_t destination, uint16_t source, uint8_t opcode, uint8_t subtype, uint16_t length) {
        CardPacket::WriteHeader(m_bytes, destination, source, opcode, subtype, length);
    }
    // A packet whose payload is the given bytes, its length their count.
    CCardPacket(uint16_t destination, uint16_t source, uint8_t opcode, uint8_t subtype,
                std::initializer_list<uint8_t> payload)
        : CCardPacket(destination, source, opcode, subtype, static_cast<uint16_t>(payload.size())) {
        PutBytes(0, payload);
    }

    uint16_t Destination() const { return CardPacket::Destination(m_bytes); }
    uint16_t Source() const { return CardPacket::Source(m_bytes); }
    uint8_t Opcode() const { return CardPacket::Opcode(m_bytes); }
    uint8_t SubType() const { return CardPacket::SubType(m_bytes); }
    uint16_t Length() const { return CardPacket::Length(m_bytes); }
    // Sets the payload length (bits 8-10 into byte 5 beside the sub-type).
    void SetLength(uint16_t length) {
        m_bytes[5] = static_cast<uint8_t>(m_bytes[5] & 0xF8);
        CardPacket::SetLength(m_bytes, length);
    }

    // What the card link carries: the header and byte 6's payload bytes.
    std::span<const uint8_t> Bytes() const { return {m_bytes.data(), CardPacket::FramedSize(m_bytes)}; }
    // The whole buffer, for a builder that lays out the packet itself.
    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    std::span<uint8_t> Payload() { return std::span<uint8_t>(m_bytes).subspan(CardPacket::kHeaderSize); }
    std::span<const uint8_t> Payload() const {
        return std::span<const uint8_t>(m_bytes).subspan(CardPacket::kHeaderSize);
    }

    uint8_t Byte(size_t offset) const { return offset < CardPacket::kMaxPayload ? Payload()[offset] : 0; }
    // A 16-bit field, high byte first.
    uint16_t Word(size_t offset) const { return static_cast<uint16_t>(Byte(offset) << 8 | Byte(offset + 1)); }

    CCardPacket& PutByte(size_t offset, uint8_t value) {
        if (offset < CardPacket::kMaxPayload) {
            Payload()[offset] = value;
        }
        return *this;
    }
    // A 16-bit field, high byte first.
    CCardPacket& PutWord(size_t offset, uint16_t value) {
        return PutByte(offset, static_cast<uint8_t>(value >> 8))
            .PutByte(offset + 1, static_cast<uint8_t>(value));
    }
    // A 16-bit field, low byte first.
    CCardPacket& PutWordLE(size_t offset, uint16_t value) {
        return PutByte(offset, static_cast<uint8_t>(value))
            .PutByte(offset + 1, static_cast<uint8_t>(value >> 8));
    }
    // A 32-bit field, low byte first.
    CCardPacket& PutDwordLE(size_t offset, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) {
            PutByte(offset + i, static_cast<uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    CCardPacket& PutBytes(size_t offset, std::span<const uint8_t> bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            PutByte(offset + i, bytes[i]);
        }
        return *this;
    }
    CCardPacket& PutBytes(size_t offset, std::initializer_list<uint8_t> bytes) {
        return PutBytes(offset, std::span<const uint8_t>(bytes.begin(), bytes.size()));
    }

private:
    CardPacket::Buffer m_bytes{};
};

/*
 * Builds packets as plain byte vectors and prints bytes for comparison. The header size and the
 * length byte's place come from CardPacket, so the builders follow its layout.
 */
#include "tests/support/CardPacketBuilder.h"

#include <algorithm>

#include "platform/CardPacket.h"

std::vector<uint8_t> CardPacketOf(uint8_t opcode, uint8_t subtype, const std::vector<uint8_t>& payload,
                                  uint16_t source, uint16_t destination) {
    std::vector<uint8_t> packet(CardPacket::kHeaderSize + payload.size());
    CardPacket::WriteHeader(packet, destination, source, opcode, subtype,
                            static_cast<uint16_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), packet.begin() + CardPacket::kHeaderSize);
    return packet;
}

std::vector<uint8_t> PatternPacket(size_t totalSize, uint8_t seed, uint8_t step) {
    // A size below the header's is raised to it, which keeps the subtraction for the length byte
    // from going under zero.
    std::vector<uint8_t> packet(std::max(totalSize, CardPacket::kHeaderSize));
    for (size_t i = 0; i < packet.size(); ++i) {
        // Wraps at 256: seed 250 with step 3 gives 250, 253, 0.
        packet[i] = static_cast<uint8_t>(seed + i * step);
    }
    // Must follow the loop, which has put a pattern value here too.
    packet[CardPacket::kLengthByte] = static_cast<uint8_t>(packet.size() - CardPacket::kHeaderSize);
    return packet;
}

std::string HexBytes(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        // High half first: 0x5E gives "5", then "E".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

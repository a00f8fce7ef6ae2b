/*
 * Holds the lookups by card type and the packet building that simulated cards share. The type code
 * selects the hardware id, configuration opcode and revision key, while SourceAddress and
 * RackPacket turn a card's place and answer into the bytes of a packet.
 */
#include "tests/rack/sim/CRackCard.h"

#include <algorithm>

#include "platform/CardPacket.h"
#include "runtime/core/device/CFunctionHndlr.h"

uint16_t CRackCard::SourceAddress() const {
    if (m_nCardType == 4) {
        return 0xFFFE;
    }
    // Hardware id 3 in cage 1, slot 2 has index 18 (0x012) and answers from 0x3012.
    return static_cast<uint16_t>((m_byHardwareId & 0x0F) << 12 | (m_wIndex & 0x0FFF));
}

uint8_t RackHardwareId(int cardType) {
    // The audio distribution card reports as a PIC, not with its own id.
    return static_cast<uint8_t>(cardType == 5 ? CardTypeToHardwareId(2)
                                              : CardTypeToHardwareId(cardType) & 0x0F);
}

uint8_t RackConfigOpcode(int cardType) {
    switch (cardType) {
        case 1:
        case 8:
            return 0x89;
        case 2:
            return 0x8C;
        case 3:
            return 0x8A;
        case 4:
            return 0x8B;
        case 9:
            return 0x9C;
        case 10:
            return 0x9E;
        default:
            return 0;
    }
}

// Type 5 shares the PIC key here, although RackConfigOpcode gives it no opcode.
std::string RackRevisionKey(int cardType) {
    switch (cardType) {
        case 1:
            return "TRC";
        case 2:
        case 5:
            return "PIC";
        case 3:
            return "TRI";
        case 4:
            return "CIC";
        case 8:
            return "TEL";
        case 9:
            return "QPL";
        case 10:
            return "QTI";
        default:
            return {};
    }
}

std::vector<uint8_t> RackPacket(uint16_t destination, uint16_t source, uint8_t opcode, uint8_t subType,
                                std::span<const uint8_t> payload) {
    // The vector starts zeroed, so header bytes that are not set below stay 0. The payload size
    // must fit the 16-bit length field.
    std::vector<uint8_t> packet(CardPacket::kHeaderSize + payload.size());
    CardPacket::SetDestination(packet, destination);
    CardPacket::SetSource(packet, source);
    packet[4] = opcode;
    CardPacket::SetSubType(packet, subType);
    CardPacket::SetLength(packet, static_cast<uint16_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), packet.begin() + CardPacket::kHeaderSize);
    return packet;
}

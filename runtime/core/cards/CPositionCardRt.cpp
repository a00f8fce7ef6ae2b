/*
 * Tells whether a position card's self-test shows a fault, and whether a status packet brings
 * anything new beyond the base class's own comparison.
 */
#include "runtime/core/cards/CPositionCardRt.h"

int SelfTestShowsFault(const CRtCardDef& card) {
    return (card.GetSelfTestByte(1) & 0x0E) != 0x0E ? 1 : 0;
}

int PositionStatusChanged(const CRtCardDef& card, std::span<const uint8_t> packet, uint8_t statusBMask) {
    if (card.CRtCardDef::StatusChanged(packet) != 0) {
        return 1;
    }
    if (packet.size() < 9) {
        return 0;
    }
    // The bit counts only when set; its clearing gives no 1 here.
    const uint8_t statusA = packet[7] & 0x80;
    if (statusA != (card.GetFaultByte(1) & 0x80) && statusA != 0) {
        return 1;
    }
    const uint8_t statusB = packet[8] & statusBMask;
    return (statusB != (card.GetFaultByte(2) & statusBMask) && statusB != 0) ? 1 : 0;
}

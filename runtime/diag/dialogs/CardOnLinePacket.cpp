/*
 * Packs the news into a packet and returns it to the caller: card address 0x3012 taken off line
 * gives the payload 0, 0x12, 0x30, the flag first and then the address low byte first.
 */
#include "runtime/diag/dialogs/CardOnLinePacket.h"

#include "model/CardOpcodes.h"
#include "platform/CardPacket.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"

namespace {}  // namespace

CCardPacket CardOnOffLinePacket(int cardType, uint16_t index, bool online) {
    const uint16_t address = PutCardIdInAddress(cardType, index);
    return OwnCardPacket(kAddrAllPositions, CardOp::PositionData, CardSub::PositionData::CardOnOffLine,
                         {static_cast<uint8_t>(online ? 1 : 0), static_cast<uint8_t>(address & 0xFF),
                          static_cast<uint8_t>(address >> 8)});
}

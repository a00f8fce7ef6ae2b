/*
 * Packs channel levels into fixed-size payloads and sends them to the own position.
 * BuildChannelLevelsPayloads does the splitting and byte layout without sending, and
 * SendChannelLevels wraps each payload in a packet.
 */
#include "runtime/keys/radio/ChannelLevelPackets.h"

#include <algorithm>

#include "model/CardOpcodes.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/device/CPacketSender.h"

std::vector<ChannelLevelsPayload> BuildChannelLevelsPayloads(std::span<const ChannelLevelSlot> slots) {
    std::vector<ChannelLevelsPayload> payloads;
    // 100 slots give three payloads with counts 48, 48 and 4; the order of the slots is kept.
    for (size_t first = 0; first < slots.size(); first += kChannelLevelSlotsPerPacket) {
        const size_t count = std::min(kChannelLevelSlotsPerPacket, slots.size() - first);
        ChannelLevelsPayload& payload = payloads.emplace_back();
        payload.fill(0);
        payload[0] = static_cast<uint8_t>(count);
        for (size_t i = 0; i < count; ++i) {
            const ChannelLevelSlot& slot = slots[first + i];
            uint8_t* out = payload.data() + 1 + i * kChannelLevelSlotSize;
            // Address 0x0305 gives 0x30 and 0x05: the sub-index sits in the high four bits, and
            // address bits 12 to 15 are dropped.
            out[0] = static_cast<uint8_t>(((slot.address >> 8) & 0x0F) << 4);
            out[1] = static_cast<uint8_t>(slot.address & 0xFF);
            out[2] = slot.level;
            out[3] = slot.selected;
            out[4] = slot.audioSlot;
        }
    }
    return payloads;
}

int SendChannelLevels(CPacketSender& sender, std::span<const ChannelLevelSlot> slots) {
    int sent = 0;
    for (const ChannelLevelsPayload& payload : BuildChannelLevelsPayloads(slots)) {
        // The payload size is the full 241 bytes even for a single slot; the count byte tells how
        // many are filled.
        CCardPacket packet = OwnCardPacket(ThePositionState().GetOwnAddress(), CardOp::Level,
                                           CardSub::Level::ChannelLevels, kChannelLevelsPayloadSize);
        packet.PutBytes(0, payload);
        sent += sender.Send(packet);
    }
    return sent;
}

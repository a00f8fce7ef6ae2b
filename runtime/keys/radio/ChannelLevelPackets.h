#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class CPacketSender;

// One channel's slot of a channel levels command (opcode 81, sub-type 2, to
// the own position): the channel address (card index in bits 0-7, sub-index
// in bits 8-11), the level byte, the selected flag and the audio slot byte.
struct ChannelLevelSlot {
    uint16_t address = 0;
    uint8_t level = 0;
    uint8_t selected = 0;
    uint8_t audioSlot = 0;
};

constexpr size_t kChannelLevelSlotsPerPacket = 48;
constexpr size_t kChannelLevelSlotSize = 5;
// The entry count, then every slot (unused ones zero).
constexpr size_t kChannelLevelsPayloadSize = 1 + kChannelLevelSlotsPerPacket * kChannelLevelSlotSize;

using ChannelLevelsPayload = std::array<uint8_t, kChannelLevelsPayloadSize>;

// The payloads carrying the slots, 48 to a packet in the order given; none
// for no slots.
std::vector<ChannelLevelsPayload> BuildChannelLevelsPayloads(std::span<const ChannelLevelSlot> slots);

// Sends the slots to the own position through the sender, one packet per
// payload; the number of packets sent.
int SendChannelLevels(CPacketSender& sender, std::span<const ChannelLevelSlot> slots);

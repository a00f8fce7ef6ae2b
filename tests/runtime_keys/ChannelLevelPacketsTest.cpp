/*
 * Tests how channel levels are packed into fixed-size payloads and sent to the own position. A
 * payload is a count byte followed by room for 48 entries of five bytes, 1 + 48 * 5 = 241 bytes,
 * and further channels go into another payload. The capturing sender copies each packet, so that
 * its bytes can be checked after the send.
 */
#include "runtime/keys/radio/ChannelLevelPackets.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/device/CPacketSender.h"

namespace {

// Keeps every packet handed to the transmit thread.
class CCapturingSender : public CPacketSender {
public:
    int Send(const CCardPacket& packet, CKelvoThread*) override {
        const uint8_t* bytes = packet.Data();
        // The data length is split: byte 6 holds the low eight bits and the low three bits of byte
        // 5 the rest. A length of 300 would be 1 in byte 5 and 44 in byte 6.
        m_sent.emplace_back(bytes, bytes + CardPacket::kHeaderSize + bytes[6] + ((bytes[5] & 7) << 8));
        return 1;
    }
    std::vector<std::vector<uint8_t>> m_sent;
};

std::vector<ChannelLevelSlot> Slots(int count) {
    std::vector<ChannelLevelSlot> slots;
    for (int i = 0; i < count; ++i) {
        // Gives each slot distinct values: i = 47 has receiver 3 and card 0x3F, packed as 0x033F,
        // then level 15, selected 1 and audio slot 0x6F.
        slots.push_back({static_cast<uint16_t>(((i % 4) << 8) | (0x10 + i)), static_cast<uint8_t>(i % 16),
                         static_cast<uint8_t>(i % 2), static_cast<uint8_t>(0x40 + i)});
    }
    return slots;
}

TEST(ChannelLevelPacketsTest, FortyNineChannelsGoInPacketsOfFortyEightAndOne) {
    const std::vector<ChannelLevelSlot> slots = Slots(49);
    const std::vector<ChannelLevelsPayload> payloads = BuildChannelLevelsPayloads(slots);
    ASSERT_EQ(payloads.size(), 2U);
    EXPECT_EQ(payloads[0][0], 48);
    EXPECT_EQ(payloads[1][0], 1);
    // Slot 47 (card 0x3F, receiver 3): sub-index << 4, card index, level, selected, audio slot.
    const uint8_t* last = payloads[0].data() + 1 + 47 * 5;
    EXPECT_EQ(std::vector<uint8_t>(last, last + 5), (std::vector<uint8_t>{0x30, 0x3F, 15, 1, 0x6F}));
    const uint8_t* overflow = payloads[1].data() + 1;
    EXPECT_EQ(std::vector<uint8_t>(overflow, overflow + 5), (std::vector<uint8_t>{0x00, 0x40, 0, 0, 0x70}));
    // Slots past the count are zero.
    for (size_t i = 6; i < kChannelLevelsPayloadSize; ++i) {
        ASSERT_EQ(payloads[1][i], 0) << i;
    }
    EXPECT_TRUE(BuildChannelLevelsPayloads({}).empty());
}

TEST(ChannelLevelPacketsTest, SentPacketsAre81Sub2ToTheOwnPosition) {
    const uint16_t earlier = ThePositionState().GetOwnAddress();
    ThePositionState().SetOwnAddress(0x34);
    CCapturingSender sender;
    const std::vector<ChannelLevelSlot> slots = Slots(49);
    EXPECT_EQ(SendChannelLevels(sender, slots), 2);
    // Restored before the first ASSERT, which would leave the test early and keep the changed
    // address.
    ThePositionState().SetOwnAddress(earlier);
    ASSERT_EQ(sender.m_sent.size(), 2U);
    for (const std::vector<uint8_t>& packet : sender.m_sent) {
        ASSERT_EQ(packet.size(), CardPacket::kHeaderSize + 241);
        EXPECT_EQ(packet[0], 0x00);
        EXPECT_EQ(packet[1], 0x34);
        EXPECT_EQ(packet[4], 81);
        // The upper five bits of byte 5 are the sub-number; the lower three belong to the length
        // and are 0 for 241.
        EXPECT_EQ(packet[5] >> 3, 2);
        EXPECT_EQ(packet[6], 241);
    }
    EXPECT_EQ(sender.m_sent[0][7], 48);
    EXPECT_EQ(sender.m_sent[1][7], 1);
    EXPECT_EQ(sender.m_sent[1][9], 0x40);
}

}  // namespace

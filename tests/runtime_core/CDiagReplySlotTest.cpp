/*
 * Checks a slot that keeps the latest diagnostic reply and hands out copies of it. A packet has
 * seven leading bytes, the last of which gives the payload length, so its size is 7 plus that
 * byte, up to 255. StorePacket replaces the kept packet or refuses a truncated one, GetPacket
 * copies it as often as asked, and TakePacket copies it only if it is new to the caller. The slot
 * also remembers a window, and it can be stored to and read from different threads.
 */
#include "runtime/core/threads/CDiagReplySlot.h"

#include <array>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every byte except the length at offset 6 has the fill value, so the first byte tells what the
// payload must contain.
std::vector<uint8_t> Packet(uint8_t payload, uint8_t fill) {
    std::vector<uint8_t> packet(7 + static_cast<size_t>(payload), fill);
    packet[6] = payload;
    return packet;
}

TEST(CDiagReplySlotTest, KeepsTheLastPacketByItsLengthByte) {
    CDiagReplySlot slot;
    std::array<uint8_t, 256> buffer{};
    EXPECT_TRUE(slot.StorePacket(Packet(3, 0xAA)));
    std::vector<uint8_t> longer = Packet(10, 0xBB);
    EXPECT_TRUE(slot.StorePacket(longer));
    EXPECT_TRUE(slot.StorePacket(Packet(2, 0xCC)));  // the newer reply wins
    buffer.fill(0);
    ASSERT_EQ(slot.GetPacket(buffer), 9u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 9), Packet(2, 0xCC));
    // The copy stops after 7 + 2 bytes, so nothing of the longer earlier packet shows through.
    EXPECT_EQ(buffer[9], 0);

    // The fullest packet, payload 248, moves whole.
    std::vector<uint8_t> full = Packet(248, 0);
    std::iota(full.begin() + 7, full.end(), uint8_t{1});
    EXPECT_TRUE(slot.StorePacket(full));
    ASSERT_EQ(slot.GetPacket(buffer), 255u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 255), full);
}

TEST(CDiagReplySlotTest, NeverMovesMoreThanAPacketOrTheBufferHolds) {
    CDiagReplySlot slot;
    // A length byte beyond the packet maximum keeps the first 255 bytes.
    std::vector<uint8_t> oversized(262, 0x11);
    oversized[6] = 255;
    EXPECT_TRUE(slot.StorePacket(oversized));
    std::array<uint8_t, 300> big{};
    EXPECT_EQ(slot.GetPacket(big), 255u);
    EXPECT_EQ(big[255], 0);
    std::array<uint8_t, 16> small{};
    EXPECT_EQ(slot.GetPacket(small), 16u);
}

TEST(CDiagReplySlotTest, ATruncatedPacketIsRefusedAndTheLastOneStays) {
    CDiagReplySlot slot;
    ASSERT_TRUE(slot.StorePacket(Packet(1, 0x55)));
    std::vector<uint8_t> truncated = Packet(20, 0x66);
    // A payload of 20 needs 27 bytes and only 15 are left.
    truncated.resize(15);
    EXPECT_FALSE(slot.StorePacket(truncated));
    // Four bytes end before the length byte, so the size cannot even be read.
    EXPECT_FALSE(slot.StorePacket(std::vector<uint8_t>(4, 0x77)));
    std::array<uint8_t, 256> buffer{};
    ASSERT_EQ(slot.GetPacket(buffer), 8u);
    EXPECT_EQ(buffer[7], 0x55);
}

TEST(CDiagReplySlotTest, TheWindowIsForgottenWhenDetachedOrGone) {
    CDiagReplySlot slot;
    EXPECT_EQ(slot.GetWindow(), nullptr);
    auto window = std::make_unique<QObject>();
    slot.SetWindow(window.get());
    EXPECT_EQ(slot.GetWindow(), window.get());
    slot.SetWindow(nullptr);
    EXPECT_EQ(slot.GetWindow(), nullptr);
    slot.SetWindow(window.get());
    // The window is destroyed without being detached first; the slot must notice this by itself.
    window.reset();
    EXPECT_EQ(slot.GetWindow(), nullptr);
}

TEST(CDiagReplySlotTest, EachStoredReplyIsTakenOnce) {
    CDiagReplySlot slot;
    std::array<uint8_t, 256> buffer{};
    // The caller holds this count of replies seen, and TakePacket compares it with the slot's and
    // brings it up to date.
    uint64_t taken = 0;
    EXPECT_EQ(slot.TakePacket(buffer, taken), 0U);
    slot.StorePacket(Packet(3, 7));
    EXPECT_EQ(slot.TakePacket(buffer, taken), 10U);
    // The second message of the same reply finds nothing new.
    EXPECT_EQ(slot.TakePacket(buffer, taken), 0U);
    // A refused packet is no new reply either.
    slot.StorePacket(std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(slot.TakePacket(buffer, taken), 0U);
    slot.StorePacket(Packet(1, 8));
    slot.StorePacket(Packet(2, 9));
    // Two replies were stored since the last take; only the newer is delivered, 7 + 2 bytes, and
    // the count moves past both.
    EXPECT_EQ(slot.TakePacket(buffer, taken), 9U);
    EXPECT_EQ(buffer[7], 9);
    EXPECT_EQ(taken, slot.StoredCount());
}

TEST(CDiagReplySlotTest, ACopyIsNeverTornBetweenThreads) {
    CDiagReplySlot slot;
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            slot.StorePacket(Packet(static_cast<uint8_t>(i % 2 == 0 ? 100 : 200), static_cast<uint8_t>(i)));
        }
    });
    std::array<uint8_t, 256> buffer{};
    for (int i = 0; i < 2000; ++i) {
        const size_t n = slot.GetPacket(buffer);
        // Size 7 is what a read gives before the writer's first store, when the length byte is
        // still zero. The others are 7 + 100 and 7 + 200.
        ASSERT_TRUE(n == 7 || n == 107 || n == 207);
        for (size_t k = 7; k < n; ++k) {
            // Successive packets differ in fill, so a copy mixing two of them would show bytes
            // unlike the first.
            ASSERT_EQ(buffer[k], buffer[0]);
        }
    }
    writer.join();
}

}  // namespace

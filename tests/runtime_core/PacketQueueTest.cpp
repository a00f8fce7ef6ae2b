/*
 * Checks the packet queues: how many packets they hold, that order is kept, and which lengths are
 * accepted. Packets are built by one helper, go in through Enqueue and come out through Dequeue
 * into a fixed buffer. A full queue refuses the new packet and keeps the old ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/CardPacket.h"
#include "runtime/core/threads/CPacketRing.h"

namespace {

// Past the header each byte holds its own index, so a shifted or cut copy shows up. A bufferSize
// of 0 gives a packet that fits its header, and another value makes the two disagree.
std::vector<uint8_t> Packet(uint8_t opcode, uint8_t payloadLength, size_t bufferSize = 0) {
    std::vector<uint8_t> p(bufferSize == 0 ? CardPacket::kHeaderSize + payloadLength : bufferSize, 0);
    CardPacket::WriteHeader(p, 0, 0, opcode, 0, payloadLength);
    for (size_t i = CardPacket::kHeaderSize; i < p.size(); ++i) {
        p[i] = static_cast<uint8_t>(i);
    }
    return p;
}

}  // namespace

TEST(PacketQueueTest, KeepsFiveHundredNinetyNineAndDropsTheRest) {
    CThreadSafeMsgQueue queue;
    for (int i = 0; i < 599; ++i) {
        // The opcode is the low byte of the counter and identifies the packet when it comes out.
        ASSERT_TRUE(queue.Enqueue(Packet(static_cast<uint8_t>(i), 3))) << i;
    }
    EXPECT_FALSE(queue.Enqueue(Packet(0xEE, 3)));  // the 600th is dropped
    EXPECT_EQ(queue.GetCount(), 599);

    CardPacket::Buffer out{};
    ASSERT_TRUE(queue.Dequeue(out));
    EXPECT_EQ(out[4], 0);
    EXPECT_TRUE(queue.Enqueue(Packet(0xAA, 3)));  // room again
    for (int i = 1; i < 599; ++i) {
        ASSERT_TRUE(queue.Dequeue(out));
        EXPECT_EQ(out[4], static_cast<uint8_t>(i));  // posting order, nothing overwritten
    }
    ASSERT_TRUE(queue.Dequeue(out));
    EXPECT_EQ(out[4], 0xAA);
    EXPECT_TRUE(queue.IsEmpty());
}

TEST(PacketQueueTest, LengthRules) {
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        bool queued;
        size_t delivered;
    };
    // The length byte decides what is delivered, up to 255 bytes: 250 would need 257 and is cut. A
    // packet with fewer bytes than its header states is refused.
    const std::vector<Case> cases = {
        {"header only", Packet(1, 0), true, 7},
        {"248 payload", Packet(1, 248), true, 255},
        {"byte 6 above 248 in a full buffer", Packet(1, 250, 256), true, 255},
        {"shorter than its header says", Packet(1, 20, 12), false, 0},
        {"no header", std::vector<uint8_t>(5, 0), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CThreadSafeMsgQueue queue;
        EXPECT_EQ(queue.Enqueue(c.packet), c.queued);
        CardPacket::Buffer out;
        // The 0xCC mark shows which bytes Dequeue wrote. Those past the delivered packet must
        // still carry it.
        out.fill(0xCC);
        EXPECT_EQ(queue.Dequeue(out), c.queued);
        if (c.queued) {
            EXPECT_TRUE(
                std::equal(out.begin(), out.begin() + static_cast<long>(c.delivered), c.packet.begin()));
            // The slot was cleared, so bytes past the packet are zero.
            EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(c.delivered), out.end(),
                                    [](uint8_t b) { return b == 0xCC; }));
        } else {
            EXPECT_EQ(out[0], 0xCC);  // untouched
        }
    }
}

TEST(PacketQueueTest, SmallQueues) {
    // One slot stays unused, so a size of 5 holds 4 packets.
    CSmallTSafeMsgQueue five(5);
    int kept = 0;
    for (int i = 0; i < 10; ++i) {
        kept += five.Enqueue(Packet(1, 0)) ? 1 : 0;
    }
    EXPECT_EQ(kept, 4);
    // With size 0 there is no slot at all: both calls fail and the queue still counts as empty.
    CSmallTSafeMsgQueue none(0);
    EXPECT_FALSE(none.Enqueue(Packet(1, 0)));
    CardPacket::Buffer out{};
    EXPECT_FALSE(none.Dequeue(out));
    EXPECT_TRUE(none.IsEmpty());
}

// The receive ring: free space, wrap, overflow, corrupt lengths.
#include "tests/driver/CCicDevHarness.h"

#include <gtest/gtest.h>

TEST(CicDevRingTest, FreeSpaceByIndexesAndCount) {
    struct Case {
        int32_t m_nRead;
        int32_t m_nWrite;
        int32_t m_nCount;
        int32_t m_nFree;
    };
    // The ring holds 2048 bytes. With read ahead of write the free space is read minus write, as
    // in 100 - 40 = 60 and 2040 - 12 = 2028. With write ahead it is 2048 minus the used part, as
    // in 2048 - (100 - 40) = 1988. Equal indexes are ambiguous, so the packet count decides
    // between empty and full.
    const Case cases[] = {
        {0, 0, 0, 2048},                        // equal and empty
        {0, 0, 9, 0},                           // equal and full
        {700, 700, 0, 2048},                    // equal anywhere
        {700, 700, 3, 0},    {100, 40, 1, 60},  // read ahead of write
        {40, 100, 1, 1988},                     // write ahead of read
        {2040, 12, 1, 2028},                    // wrapped
        {0, 255, 1, 1793},                      // one packet of 255 bytes
    };
    for (const Case& c : cases) {
        // The calculation needs just the two indexes and the count, so a bare extension is filled
        // by hand and no driver is loaded.
        CCicDevExtension ext;
        ext.m_nRxRead = c.m_nRead;
        ext.m_nRxWrite = c.m_nWrite;
        ext.m_nRxCount = c.m_nCount;
        EXPECT_EQ(CicDevRxFreeSpace(&ext), c.m_nFree) << c.m_nRead << " " << c.m_nWrite << " " << c.m_nCount;
    }
}

namespace {

// Eight packets of 255 bytes: 2040 bytes of the ring.
std::vector<std::vector<uint8_t>> EightFullPackets() {
    std::vector<std::vector<uint8_t>> packets;
    for (uint8_t i = 0; i < 8; ++i) {
        // The seeds run from 0 to 112 in steps of 16, so the packets differ from their first byte
        // and a mix-up of order shows.
        packets.push_back(PatternPacket(255, static_cast<uint8_t>(i * 16)));
    }
    return packets;
}

}  // namespace

TEST(CicDevRingTest, LargestPacketCountsItsWholeLength) {
    CCicDevHarness rig;
    rig.Inject({PatternPacket(255)});
    const CRingState ring = rig.Ring();
    EXPECT_EQ(ring.m_nCount, 1);
    EXPECT_EQ(ring.m_nWrite, 255);
    EXPECT_EQ(ring.m_nFree, 2048 - 255);
}

TEST(CicDevRingTest, PacketWrapsAtTheEndOfTheRing) {
    CCicDevHarness rig;
    const auto eight = EightFullPackets();
    // Filling and emptying the ring moves both indexes to 8 * 255 = 2040. They stay there when the
    // ring runs empty, which puts the next packet 8 bytes before the end.
    rig.Inject(eight);
    for (const auto& packet : eight) {
        ASSERT_EQ(rig.Read()->m_output, packet);
    }
    CRingState ring = rig.Ring();
    ASSERT_EQ(ring.m_nWrite, 2040);
    ASSERT_EQ(ring.m_nRead, 2040);
    ASSERT_EQ(ring.m_nFree, 2048);

    const auto packet = PatternPacket(20, 0xA0);
    rig.Inject({packet});
    ring = rig.Ring();
    // 2040 + 20 = 2060, which wraps to 2060 - 2048 = 12.
    EXPECT_EQ(ring.m_nWrite, 12);
    EXPECT_EQ(ring.m_nCount, 1);
    // 8 bytes at the end of the ring, 12 at its start.
    const uint8_t* bytes = rig.Extension()->m_pRxRing.get();
    EXPECT_TRUE(std::equal(packet.begin(), packet.begin() + 8, bytes + 2040));
    EXPECT_TRUE(std::equal(packet.begin() + 8, packet.end(), bytes));

    auto read = rig.Read();
    EXPECT_EQ(read->m_nInformation, 20u);
    EXPECT_EQ(read->m_output, packet);
    EXPECT_EQ(rig.Ring().m_nRead, 12);
}

TEST(CicDevRingTest, FullRingDropsThePacketButTheCardIsAcknowledged) {
    CCicDevHarness rig;
    const auto eight = EightFullPackets();
    rig.Inject(eight);
    // The whole ring is copied, so the comparison below also catches a dropped packet that was
    // written in part into the 8 free bytes.
    const std::vector<uint8_t> before(rig.Extension()->m_pRxRing.get(),
                                      rig.Extension()->m_pRxRing.get() + 2048);

    // Twenty bytes do not fit into the 8 left, so the packet is dropped whole and the write index
    // and count stay as they were.
    rig.Inject({PatternPacket(20, 0xEE)});
    const CRingState ring = rig.Ring();
    EXPECT_EQ(ring.m_nCount, 8);
    EXPECT_EQ(ring.m_nWrite, 2040);
    EXPECT_EQ(ring.m_nFree, 8);
    EXPECT_EQ(std::vector<uint8_t>(rig.Extension()->m_pRxRing.get(), rig.Extension()->m_pRxRing.get() + 2048),
              before);
    // Eight stored packets and the dropped one make nine. The acknowledgement is given for a
    // dropped packet too, because it frees the receive area for the next one.
    EXPECT_EQ(rig.m_card.PacketsAcknowledged(), 9u);
    EXPECT_EQ(CicDevGetRxErrors(rig.m_kernel.Driver()->m_pDeviceObject).m_nRingOverflow, 1u);

    // The ring's packets are all intact and later packets still arrive.
    for (const auto& packet : eight) {
        ASSERT_EQ(rig.Read()->m_output, packet);
    }
    rig.Inject({PatternPacket(20, 0x01)});
    EXPECT_EQ(rig.Read()->m_output, PatternPacket(20, 0x01));
}

TEST(CicDevRingTest, EqualIndexesMeanFullWhenTheCountSaysSo) {
    CCicDevHarness rig;
    auto packets = EightFullPackets();
    packets.push_back(PatternPacket(8, 0x77));  // 2040 + 8 = 2048 bytes
    rig.Inject(packets);
    CRingState ring = rig.Ring();
    // The write index has gone round to 0 and equals the read index, just as in an empty ring. The
    // count of 9 is what marks the ring as full.
    EXPECT_EQ(ring.m_nWrite, 0);
    EXPECT_EQ(ring.m_nRead, 0);
    EXPECT_EQ(ring.m_nCount, 9);
    EXPECT_EQ(ring.m_nFree, 0);

    rig.Inject({PatternPacket(7)});  // no room even for the smallest packet
    EXPECT_EQ(rig.Ring().m_nCount, 9);

    for (const auto& packet : packets) {
        ASSERT_EQ(rig.Read()->m_output, packet);
    }
    ring = rig.Ring();
    // The indexes are equal again, but now the count is 0, so the same position means 2048 free
    // bytes.
    EXPECT_EQ(ring.m_nWrite, ring.m_nRead);
    EXPECT_EQ(ring.m_nCount, 0);
    EXPECT_EQ(ring.m_nFree, 2048);
}

TEST(CicDevRingTest, BadLengthInTheReceiveAreaIsDroppedCountedAndAcknowledged) {
    CCicDevHarness rig;
    std::vector<uint8_t> bad = PatternPacket(20);
    // The length byte counts what follows the packet's fixed part. Added to the 7 bytes of the
    // smallest packet, 249 gives 256, one more than the largest packet of 255.
    bad[CardPacket::kLengthByte] = 249;
    rig.Inject({bad});
    EXPECT_EQ(rig.Ring().m_nCount, 0);
    EXPECT_EQ(rig.m_card.PacketsAcknowledged(), 1u);
    EXPECT_EQ(CicDevGetRxErrors(rig.m_kernel.Driver()->m_pDeviceObject).m_nBadLength, 1u);

    // The receive area is free again: the next packet arrives.
    const auto good = PatternPacket(30, 3);
    rig.Inject({good});
    EXPECT_EQ(rig.Read()->m_output, good);
}

TEST(CicDevRingTest, CorruptLengthInTheRingEmptiesIt) {
    CCicDevHarness rig;
    rig.Inject({PatternPacket(10), PatternPacket(20)});
    // The callback takes a plain pointer and captures nothing, so the extension is handed over
    // inside this struct.
    struct Context {
        CCicDevExtension* m_pExtension;
    } context{rig.Extension()};
    // The ring is changed under the interrupt's synchronization, so the write cannot run at the
    // same time as the interrupt routine that uses the same memory.
    rig.m_kernel.SynchronizeExecution(
        context.m_pExtension->m_pInterrupt,
        [](void* raw) {
            auto* ext = static_cast<Context*>(raw)->m_pExtension;
            // Offset 6 from the read index is the length byte of the oldest packet. The ring was
            // empty before the two packets, so this one starts at 0 and the sum needs no wrap.
            ext->m_pRxRing[static_cast<size_t>(ext->m_nRxRead + 6)] = 250;
            return true;
        },
        &context);
    auto read = rig.Read();
    // With a bad length the start of the following packet cannot be found, so the intact packet of
    // 20 bytes is given up too. The read then stays pending as on an empty ring.
    EXPECT_FALSE(read->Done());
    const CRingState ring = rig.Ring();
    EXPECT_EQ(ring.m_nCount, 0);
    EXPECT_EQ(ring.m_nRead, ring.m_nWrite);
}

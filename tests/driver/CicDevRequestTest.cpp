// Device requests of the card driver against the simulated card: opening,
// the control byte, sends and their handshake with the card, reads, cancel
// and cleanup.
#include "tests/driver/CCicDevHarness.h"

#include <gtest/gtest.h>

#include <string>

TEST(CicDevOpenTest, OpenWritesOneToTheControlPortAndIsExclusive) {
    CCicDevHarness rig;
    // The harness has opened the device by the time its constructor returns, so the one write seen
    // here belongs to that open.
    EXPECT_EQ(rig.m_card.PortWrites(), std::vector<uint8_t>{1});
    EXPECT_EQ(rig.Ring().m_state, kCicDevStateReady);

    std::shared_ptr<CFileObject> second;
    // The second open goes to the kernel directly with a file object of its own, so the harness
    // keeps its handle and can close it below. That close ends the exclusive use, and the open
    // after it succeeds.
    EXPECT_EQ(rig.m_kernel.CreateFile(kCicDevLinkName, &second), STATUS_ACCESS_DENIED);
    rig.Close();
    EXPECT_EQ(rig.Ring().m_state, kCicDevStateClosed);
    EXPECT_EQ(rig.Open(), STATUS_SUCCESS);
}

TEST(CicDevControlTest, ControlByteGoesToThePort) {
    CCicDevHarness rig;
    auto done = rig.Ioctl(IOCTL_CICDEV_WRITE_CONTROL, {0x05}, 0);
    ASSERT_TRUE(done->Done());
    EXPECT_EQ(done->m_status, STATUS_SUCCESS);
    EXPECT_EQ(done->m_nInformation, 1u);
    // The leading 1 was written by the open in the harness's constructor; the control byte follows
    // it.
    EXPECT_EQ(rig.m_card.PortWrites(), (std::vector<uint8_t>{1, 0x05}));

    // An empty input is refused and writes nothing.
    auto empty = rig.Ioctl(IOCTL_CICDEV_WRITE_CONTROL, {}, 0);
    EXPECT_EQ(empty->m_status, STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(empty->m_nInformation, 0u);
    EXPECT_EQ(rig.m_card.PortWrites().size(), 2u);
}

TEST(CicDevControlTest, UnknownControlsAreNotImplemented) {
    CCicDevHarness rig;
    for (const uint32_t code : {0u, 0x222EE0u, 0x222EE8u, 0x222F0Cu, 0x222F14u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(code);
        // Three input bytes and room for 255 output bytes are passed, so the refusal comes from
        // the code and not from a buffer that is too small.
        auto done = rig.Ioctl(code, {1, 2, 3}, 255);
        ASSERT_TRUE(done->Done());
        EXPECT_EQ(done->m_status, STATUS_NOT_IMPLEMENTED);
        EXPECT_EQ(done->m_nInformation, 0u);
    }
}

TEST(CicDevSendTest, SecondSendBeforeTheCardsAcknowledgementOverflows) {
    CCicDevHarness rig;
    // With transmit held, the simulated card leaves the packet in the window. That keeps the
    // driver in its pending state long enough to look at the window and to try a second send.
    rig.m_card.HoldTransmit(true);
    const std::vector<uint8_t> packet = PatternPacket(12, 0x40);
    auto first = rig.Ioctl(IOCTL_CICDEV_SEND_PACKET, packet, 0);
    EXPECT_EQ(first->m_status, STATUS_SUCCESS);
    EXPECT_EQ(first->m_nInformation, 12u);

    // The packet sits at offsets 0..n-1 and the host's flag says so.
    const auto window = rig.m_card.WindowSnapshot();
    EXPECT_TRUE(std::equal(packet.begin(), packet.end(), window.begin()));
    // Offset 1023 is the host-to-card flag. The host sets it to 2 when a packet is ready, and the
    // card's 1 later marks it as taken.
    EXPECT_EQ(window[1023], 2);
    EXPECT_EQ(rig.Ring().m_state, kCicDevStateTxPending);

    // Nine bytes are an acceptable length, as the last send of this test shows, so this refusal is
    // due to the packet still pending.
    auto second = rig.Ioctl(IOCTL_CICDEV_SEND_PACKET, PatternPacket(9), 0);
    EXPECT_EQ(second->m_status, STATUS_BUFFER_OVERFLOW);
    EXPECT_EQ(second->m_nInformation, 0u);
    EXPECT_EQ(rig.m_farSide.Waiting(), 0u);

    // The card takes the packet (flag 1): the next send succeeds.
    rig.m_card.HoldTransmit(false);
    // The card takes the packet in its own time, so the test waits for it to be idle before it
    // looks at the far side and at the driver's state.
    ASSERT_TRUE(rig.m_card.WaitIdle());
    EXPECT_EQ(rig.m_farSide.Receive(), packet);
    EXPECT_EQ(rig.Ring().m_state, kCicDevStateReady);
    EXPECT_EQ(rig.Send(PatternPacket(9)), STATUS_SUCCESS);
}

TEST(CicDevSendTest, LengthsAcceptedAndRefused) {
    struct Case {
        size_t m_nLength;
        NTSTATUS m_status;
        uint32_t m_nInformation;
    };
    // A send accepts 1 to 255 bytes. An empty packet gets the same overflow status as one that is
    // too long, and a single byte passes although it is shorter than a whole card packet, so a
    // length below that minimum is no reason for refusal.
    const Case cases[] = {
        {0, STATUS_BUFFER_OVERFLOW, 0}, {1, STATUS_SUCCESS, 1},           {7, STATUS_SUCCESS, 7},
        {255, STATUS_SUCCESS, 255},     {256, STATUS_BUFFER_OVERFLOW, 0}, {1000, STATUS_BUFFER_OVERFLOW, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_nLength);
        // A new harness for each length starts the card's count at zero, so exactly one packet
        // taken means that this send went out.
        CCicDevHarness rig;
        std::vector<uint8_t> packet(c.m_nLength, 0x11);
        auto done = rig.Ioctl(IOCTL_CICDEV_SEND_PACKET, packet, 0);
        EXPECT_EQ(done->m_status, c.m_status);
        EXPECT_EQ(done->m_nInformation, c.m_nInformation);
        // A refused send leaves the device ready and the card untouched.
        ASSERT_TRUE(rig.m_card.WaitIdle());
        EXPECT_EQ(rig.m_card.PacketsTaken(), c.m_status == STATUS_SUCCESS ? 1u : 0u);
        EXPECT_EQ(rig.Ring().m_state, kCicDevStateReady);
    }
}

TEST(CicDevSendTest, CardThatNeverAcknowledgesBlocksSendsUntilReopened) {
    CCicDevHarness rig;
    rig.m_card.HoldTransmit(true);
    EXPECT_EQ(rig.Send(PatternPacket(10)), STATUS_SUCCESS);
    // Repeated tries change nothing: the refusal depends on the pending state, which lasts until
    // the card acknowledges or the device is opened again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.Send(PatternPacket(10)), STATUS_BUFFER_OVERFLOW);
    }
    rig.Close();
    EXPECT_EQ(rig.Open(), STATUS_SUCCESS);
    // The card is still held here. The send succeeds because reopening put the driver back to
    // ready, not because the earlier packet was acknowledged.
    EXPECT_EQ(rig.Send(PatternPacket(10)), STATUS_SUCCESS);
}

TEST(CicDevReadTest, WaitingPacketsAreReadOldestFirstWithTheirLengths) {
    CCicDevHarness rig;
    // The shortest and the longest packet are both among these, and the different seeds would
    // expose packets delivered in the wrong order.
    const std::vector<std::vector<uint8_t>> packets = {PatternPacket(7, 1), PatternPacket(255, 2),
                                                       PatternPacket(30, 3)};
    // Inject returns once the packets have been received, which is why the reads below are
    // complete as soon as they are issued.
    rig.Inject(packets);
    for (const auto& packet : packets) {
        auto done = rig.Read();
        ASSERT_TRUE(done->Done());
        EXPECT_EQ(done->m_status, STATUS_SUCCESS);
        EXPECT_EQ(done->m_nInformation, packet.size());
        EXPECT_EQ(done->m_output, packet);
    }
    EXPECT_EQ(rig.Ring().m_nCount, 0);
}

TEST(CicDevReadTest, ShortOutputBuffersAreRefusedAndThePacketStays) {
    CCicDevHarness rig;
    const auto packet = PatternPacket(100, 5);
    rig.Inject({packet});

    auto none = rig.Read(0);
    EXPECT_EQ(none->m_status, STATUS_BUFFER_TOO_SMALL);
    // One byte short of the packet's 100 is refused outright. Nothing is cut off and delivered in
    // part, and the count of 1 below shows that the packet is still in the ring.
    auto shorter = rig.Read(99);
    EXPECT_EQ(shorter->m_status, STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(shorter->m_nInformation, 0u);
    EXPECT_EQ(rig.Ring().m_nCount, 1);

    auto exact = rig.Read(100);
    EXPECT_EQ(exact->m_status, STATUS_SUCCESS);
    EXPECT_EQ(exact->m_output, packet);

    // A pending read too short for the packet that comes is refused too.
    auto pending = rig.Read(20);
    EXPECT_FALSE(pending->Done());
    // The read is completed when the packet arrives, after Send was called, so the test waits for
    // it instead of checking at once.
    rig.m_farSide.Send(packet);
    ASSERT_TRUE(pending->Wait());
    EXPECT_EQ(pending->m_status, STATUS_BUFFER_TOO_SMALL);
    // The refused read has ended but the packet has been kept, so the next read, with the
    // harness's default buffer, gets it whole.
    EXPECT_EQ(rig.Ring().m_nCount, 1);
    EXPECT_EQ(rig.Read()->m_output, packet);
}

TEST(CicDevReadTest, ClosingCompletesThePendingReadAsCancelledOnce) {
    CCicDevHarness rig;
    auto read = rig.Read();
    EXPECT_FALSE(read->Done());
    rig.Close();
    // No wait is needed, because Close completes the pending read before it returns.
    ASSERT_TRUE(read->Done());
    EXPECT_EQ(read->m_status, STATUS_CANCELLED);
    EXPECT_EQ(read->m_nInformation, 0u);

    // A packet after the close finds no read to complete a second time.
    rig.Inject({PatternPacket(10)});
    // Completions counts for this one request and DoubleCompletions for the whole kernel. Together
    // with no outstanding request they show that the read ended once and was not lost.
    EXPECT_EQ(read->Completions(), 1);
    EXPECT_EQ(rig.m_kernel.DoubleCompletions(), 0u);
    EXPECT_EQ(rig.m_kernel.OutstandingRequests(), 0u);
}

TEST(CicDevReadTest, CancelCompletesThePendingReadOnce) {
    CCicDevHarness rig;
    auto read = rig.Read();
    // Cancel returns true when it found the read still pending. The second call below returns
    // false because the read is already complete.
    EXPECT_TRUE(rig.Cancel(read));
    ASSERT_TRUE(read->Done());
    EXPECT_EQ(read->m_status, STATUS_CANCELLED);
    EXPECT_FALSE(rig.Cancel(read));
    rig.Inject({PatternPacket(10)});
    EXPECT_EQ(read->Completions(), 1);
    // The packet stays for the next read.
    EXPECT_EQ(rig.Read()->m_nInformation, 10u);
}

TEST(CicDevReadTest, ASecondReadWhileOneIsPendingIsRefused) {
    CCicDevHarness rig;
    auto first = rig.Read();
    // One read at a time can be pending. The newcomer is refused immediately and does not displace
    // the first, which still gets the next packet.
    auto second = rig.Read();
    ASSERT_TRUE(second->Done());
    EXPECT_EQ(second->m_status, STATUS_DEVICE_BUSY);
    EXPECT_FALSE(first->Done());
    rig.m_farSide.Send(PatternPacket(8));
    ASSERT_TRUE(first->Wait());
    EXPECT_EQ(first->m_status, STATUS_SUCCESS);
}

TEST(CicDevReadTest, ReceivingGoesOnWhileClosedAndOpenEmptiesTheRing) {
    CCicDevHarness rig;
    rig.Close();
    // The driver goes on storing and acknowledging packets with no file open, so the card is not
    // held up. The next open discards them, and a new client does not see packets from before its
    // time.
    rig.Inject({PatternPacket(10), PatternPacket(11)});
    EXPECT_EQ(rig.Ring().m_nCount, 2);
    EXPECT_EQ(rig.m_card.PacketsAcknowledged(), 2u);
    EXPECT_EQ(rig.Open(), STATUS_SUCCESS);
    EXPECT_EQ(rig.Ring().m_nCount, 0);
    // A read left pending confirms that the ring is empty, beyond what its count says.
    EXPECT_FALSE(rig.Read()->Done());
}

// The position's card device end to end: CCICard, the daemon's socket, the
// driver and the simulated card, with the test as the card's far side.
#include "cicdev/DeviceSpinTime.h"
#include "platform/CardPacket.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CTxPcktNQThread.h"
#include "tests/support/CardPacketBuilder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/driver/CCicDevTestDaemon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

std::vector<uint8_t> CardBytes(uint8_t payloadLength, uint8_t seed) {
    return PatternPacket(payloadLength + CardPacket::kHeaderSize, seed, 3);
}

class CCICardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_daemon.Started());
        m_card.SetDevicePath(m_daemon.SocketPath());
    }

    CCicDevTestDaemon m_daemon;
    CCICard m_card;
};

}  // namespace

TEST_F(CCICardTest, OpenShakesHandsOnceAndIsNotACam) {
    EXPECT_EQ(m_card.IsOpen(), 0);
    ASSERT_EQ(m_card.Open(), 1);
    EXPECT_EQ(m_card.IsOpen(), 1);
    // Open writes 1 to the control port, then the handshake writes 1.
    EXPECT_EQ(m_daemon.Card().PortWrites(), (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(m_card.Open(), 1);
    EXPECT_EQ(m_daemon.Card().PortWrites().size(), 2u);
    EXPECT_EQ(m_card.IsCam(), 0);
    EXPECT_EQ(m_card.IsDisconnected(), 0);
    EXPECT_EQ(m_card.Write(nullptr, 0), 1);
    EXPECT_EQ(m_card.Close(), 1);
    EXPECT_EQ(m_card.IsOpen(), 0);
    EXPECT_EQ(m_card.Close(), 0);
}

TEST_F(CCICardTest, OpenFailsWithoutADaemon) {
    CCICard card;
    card.SetDevicePath(m_daemon.SocketPath() + ".none");
    EXPECT_EQ(card.Open(), 0);
    EXPECT_EQ(card.IsOpen(), 0);
}

TEST_F(CCICardTest, SecondClientIsRefusedUntilTheFirstCloses) {
    ASSERT_EQ(m_card.Open(), 1);
    CCICard second;
    second.SetDevicePath(m_daemon.SocketPath());
    EXPECT_EQ(second.Open(), 0);
    m_card.Close();
    EXPECT_TRUE(WaitFor([&] { return second.Open() == 1; }));
}

TEST_F(CCICardTest, SentPacketReachesTheFarSideByteForByte) {
    ASSERT_EQ(m_card.Open(), 1);
    for (const uint8_t payload : {uint8_t{0}, uint8_t{20}, uint8_t{248}}) {
        const std::vector<uint8_t> packet = CardBytes(payload, payload);
        ASSERT_TRUE(WaitFor([&] { return m_card.SendPacket(packet.data(), 100) == 1; }));
        EXPECT_EQ(m_daemon.FarSide().Receive(), packet);
    }
    // A length byte above 248 would exceed 255 bytes: refused by the device object.
    std::vector<uint8_t> tooLong = CardBytes(248, 1);
    tooLong[CardPacket::kLengthByte] = 249;
    tooLong.resize(256);
    EXPECT_EQ(m_card.SendPacket(tooLong.data(), 100), 0);
}

TEST_F(CCICardTest, SendWhileTheCardHasNotTakenThePreviousPacketFails) {
    ASSERT_EQ(m_card.Open(), 1);
    m_daemon.Card().HoldTransmit(true);
    const std::vector<uint8_t> packet = CardBytes(10, 1);
    EXPECT_EQ(m_card.SendPacket(packet.data(), 100), 1);
    EXPECT_EQ(m_card.SendPacket(packet.data(), 100), 0);
    m_daemon.Card().HoldTransmit(false);
    EXPECT_TRUE(WaitFor([&] { return m_card.SendPacket(packet.data(), 100) == 1; }));
}

// The device tells a refused sender when the card has taken the packet
// before: the wait ends then, not after its time.
TEST_F(CCICardTest, WaitForSendRoomEndsWhenTheCardTakesThePacketBefore) {
    ASSERT_EQ(m_card.Open(), 1);
    m_daemon.Card().HoldTransmit(true);
    const std::vector<uint8_t> packet = CardBytes(10, 1);
    ASSERT_EQ(m_card.SendPacket(packet.data(), 100), 1);
    ASSERT_EQ(m_card.SendPacket(packet.data(), 100), 0);
    // While the card holds the packet there is no room.
    EXPECT_EQ(m_card.WaitForSendRoom(std::chrono::milliseconds(20)), 0);
    auto waiter =
        std::async(std::launch::async, [&] { return m_card.WaitForSendRoom(std::chrono::minutes(2)); });
    m_daemon.Card().HoldTransmit(false);
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(waiter.get(), 1);
    EXPECT_EQ(m_card.SendPacket(packet.data(), 100), 1);
    EXPECT_EQ(m_card.WaitForSendRoom(std::chrono::minutes(2)), 1);
}

// A sender waiting for room holds nothing another sender needs: a send on
// the same card is answered meanwhile, not after the wait.
TEST_F(CCICardTest, ASendIsAnsweredWhileAnotherSenderWaitsForRoom) {
    ASSERT_EQ(m_card.Open(), 1);
    m_daemon.Card().HoldTransmit(true);
    const std::vector<uint8_t> packet = CardBytes(10, 1);
    ASSERT_EQ(m_card.SendPacket(packet.data(), 100), 1);
    auto waiter =
        std::async(std::launch::async, [&] { return m_card.WaitForSendRoom(std::chrono::minutes(2)); });
    ASSERT_TRUE(WaitFor([&] { return m_daemon.Daemon().SendRoomWaits() == 1; }));
    auto sender = std::async(std::launch::async, [&] { return m_card.SendPacket(packet.data(), 100); });
    const bool answered = sender.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    const bool stillWaiting = waiter.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
    m_daemon.Card().HoldTransmit(false);
    EXPECT_TRUE(answered) << "the send waited behind the wait for room";
    EXPECT_TRUE(stillWaiting);
    const int sent = sender.get();
    if (answered) {
        EXPECT_EQ(sent, 0);  // the card still held the packet before
    }
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(waiter.get(), 1);
}

// The device answers one wait for room at a time and ends an older one when
// a newer comes. Senders waiting together share one wait: none ends
// another's, a sender whose own time runs out leaves the others waiting,
// and all see the room when the card takes its packet.
TEST_F(CCICardTest, SendersWaitingForRoomTogetherShareOneWaitOfTheDevice) {
    ASSERT_EQ(m_card.Open(), 1);
    m_daemon.Card().HoldTransmit(true);
    const std::vector<uint8_t> packet = CardBytes(10, 1);
    ASSERT_EQ(m_card.SendPacket(packet.data(), 100), 1);
    const auto wait = [this] { return m_card.WaitForSendRoom(std::chrono::minutes(2)); };
    auto first = std::async(std::launch::async, wait);
    ASSERT_TRUE(WaitFor([&] { return m_daemon.Daemon().SendRoomWaits() == 1; }));
    auto second = std::async(std::launch::async, wait);
    ASSERT_TRUE(WaitFor([&] { return m_card.SendRoomWaiters() == 2; }));
    EXPECT_EQ(m_card.WaitForSendRoom(std::chrono::milliseconds(20)), 0);
    EXPECT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_EQ(second.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    m_daemon.Card().HoldTransmit(false);
    ASSERT_EQ(first.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    ASSERT_EQ(second.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(first.get(), 1);
    EXPECT_EQ(second.get(), 1);
    EXPECT_EQ(m_daemon.Daemon().SendRoomWaits(), 1u);
    EXPECT_EQ(m_card.SendRoomWaiters(), 0);
}

// A transmit thread whose send the driver refused tries again as soon as the
// card has room, not after its pause between tries (here two minutes).
TEST_F(CCICardTest, TransmitThreadRetriesARefusedSendOnceTheCardHasRoom) {
    ASSERT_EQ(m_card.Open(), 1);
    m_daemon.Card().HoldTransmit(true);
    auto tx = MakeWorker<CTxPcktNQThread>(&m_card);
    tx->SetRetryWait(std::chrono::minutes(1));
    ASSERT_TRUE(tx->CreateThread());
    const std::vector<uint8_t> first = CardBytes(10, 1);
    const std::vector<uint8_t> second = CardBytes(12, 2);
    tx->SendPacket(first, 10);
    tx->SendPacket(second, 10);
    // The first is with the card, the second refused: the thread waits.
    ASSERT_TRUE(WaitFor([&] { return tx->IsTransmitQueueEmpty(); }));
    m_daemon.Card().HoldTransmit(false);
    EXPECT_EQ(m_daemon.FarSide().Receive(std::chrono::seconds(30)), first);
    EXPECT_EQ(m_daemon.FarSide().Receive(std::chrono::seconds(30)), second);
    EXPECT_TRUE(tx->Stop(std::chrono::seconds(30)));
}

TEST_F(CCICardTest, ReadsAPacketTheFarSideInjects) {
    ASSERT_EQ(m_card.Open(), 1);
    const std::vector<uint8_t> packet = CardBytes(40, 9);
    auto reader = std::async(std::launch::async, [&] {
        CardPacket::Buffer buffer{};
        const int result = m_card.ReadPacket(buffer.data(), CCICard::kInfinite);
        return std::make_pair(result, std::vector<uint8_t>(buffer.begin(), buffer.begin() + 47));
    });
    m_daemon.FarSide().Send(packet);
    const auto [result, bytes] = reader.get();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bytes, packet);
}

TEST_F(CCICardTest, TimedOutReadStaysOutstandingForTheNextCall) {
    ASSERT_EQ(m_card.Open(), 1);
    CardPacket::Buffer buffer{};
    EXPECT_EQ(m_card.ReadPacket(buffer.data(), 30), 0);
    const std::vector<uint8_t> packet = CardBytes(5, 2);
    m_daemon.FarSide().Send(packet);
    EXPECT_EQ(m_card.ReadPacket(buffer.data(), 5000), 1);
    EXPECT_TRUE(std::equal(packet.begin(), packet.end(), buffer.begin()));
    // No second read was left waiting in the daemon, and the driver holds
    // only the daemon's own read of its ring.
    EXPECT_FALSE(m_daemon.Daemon().ClientReadWaiting());
    EXPECT_EQ(m_daemon.Kernel().OutstandingRequests(), 1u);
}

TEST_F(CCICardTest, SendToAClosedDeviceFailsAtOnceForEverySender) {
    const std::vector<uint8_t> packet = CardBytes(10, 1);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::future<int>> senders;
    for (int t = 0; t < 4; ++t) {
        senders.push_back(std::async(std::launch::async, [&] {
            int sent = 0;
            for (int i = 0; i < 200; ++i) {
                sent += m_card.SendPacket(packet.data(), 100);
            }
            return sent;
        }));
    }
    for (auto& sender : senders) {
        EXPECT_EQ(sender.get(), 0);
    }
    // Each send would otherwise wait up to 1000 ms for its answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // Once open, another thread sends at once.
    ASSERT_EQ(m_card.Open(), 1);
    EXPECT_EQ(std::async(std::launch::async, [&] { return m_card.SendPacket(packet.data(), 100); }).get(), 1);
}

TEST_F(CCICardTest, ClosingWakesTheReaderAndTheDaemonCancelsItsRead) {
    ASSERT_EQ(m_card.Open(), 1);
    auto reader = std::async(std::launch::async, [&] {
        CardPacket::Buffer buffer{};
        return m_card.ReadPacket(buffer.data(), CCICard::kInfinite);
    });
    ASSERT_TRUE(WaitFor([&] { return m_daemon.Daemon().ClientReadWaiting(); }));
    m_card.Close();
    EXPECT_EQ(reader.get(), 0);
    EXPECT_TRUE(WaitFor([&] { return m_daemon.Kernel().OutstandingRequests() == 0; }));
    EXPECT_FALSE(m_daemon.Daemon().ClientReadWaiting());
    EXPECT_EQ(m_daemon.Kernel().DoubleCompletions(), 0u);

    // The device is free again and packets flow to the next client.
    CCICard next;
    next.SetDevicePath(m_daemon.SocketPath());
    ASSERT_TRUE(WaitFor([&] { return next.Open() == 1; }));
    const std::vector<uint8_t> packet = CardBytes(3, 3);
    m_daemon.FarSide().Send(packet);
    CardPacket::Buffer buffer{};
    EXPECT_EQ(next.ReadPacket(buffer.data(), 5000), 1);
    EXPECT_TRUE(std::equal(packet.begin(), packet.end(), buffer.begin()));
}

TEST_F(CCICardTest, DroppedPacketsAreReportedAsReceiveErrors) {
    ASSERT_EQ(m_card.Open(), 1);
    std::vector<uint8_t> bad = CardBytes(10, 0);
    bad[CardPacket::kLengthByte] = 250;
    m_daemon.FarSide().Send(bad);
    const std::vector<uint8_t> good = CardBytes(10, 4);
    m_daemon.FarSide().Send(good);
    CardPacket::Buffer buffer{};
    ASSERT_EQ(m_card.ReadPacket(buffer.data(), 5000), 1);
    EXPECT_TRUE(std::equal(good.begin(), good.end(), buffer.begin()));
    EXPECT_EQ(m_card.GetReceiveErrors().m_nBadLength, 1u);
    EXPECT_EQ(m_card.GetReceiveErrors().m_nRingOverflow, 0u);
}

TEST_F(CCICardTest, ReadAndSendWaitingTogetherEachGetTheirAnswerPromptly) {
    // The far side echoes every packet inside the send, so the read's answer
    // reaches the socket while the sender waits for its own: whichever
    // thread reads the socket must hand the other its answer at once, not
    // leave it until a 200 ms poll slice ends.
    ASSERT_EQ(m_card.Open(), 1);
    CSimulatedCicCard& card = m_daemon.Card();
    m_daemon.FarSide().SetHandler([&card](std::span<const uint8_t> packet) { card.InjectPacket(packet); });
    std::vector<std::chrono::steady_clock::duration> rounds;
    for (uint8_t i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<uint8_t> packet = CardBytes(static_cast<uint8_t>(i * 10), i);
        auto reader = std::async(std::launch::async, [&] {
            CardPacket::Buffer buffer{};
            const int result = m_card.ReadPacket(buffer.data(), 5000);
            return std::make_pair(result,
                                  std::vector<uint8_t>(buffer.begin(), buffer.begin() + packet.size()));
        });
        ASSERT_TRUE(WaitFor([&] { return m_daemon.Daemon().ClientReadWaiting(); }));
        ASSERT_EQ(m_card.SendPacket(packet.data(), 100), 1);
        const auto [result, bytes] = reader.get();
        ASSERT_EQ(result, 1);
        EXPECT_EQ(bytes, packet);
        rounds.push_back(std::chrono::steady_clock::now() - start);
    }
    // Left to a poll slice, every round would last at least 200 ms. A busy
    // machine may hold up some rounds as long, never most of them: the
    // median round stays far below a slice.
    std::nth_element(rounds.begin(), rounds.begin() + rounds.size() / 2, rounds.end());
    EXPECT_LT(rounds[rounds.size() / 2], std::chrono::milliseconds(100));
}

TEST_F(CCICardTest, PacketsReadAheadComeOutInOrderAndNotAfterAReopen) {
    ASSERT_EQ(m_card.Open(), 1);
    std::vector<std::vector<uint8_t>> packets;
    for (uint8_t i = 0; i < 12; ++i) {
        packets.push_back(CardBytes(static_cast<uint8_t>(i * 20), i));
        m_daemon.FarSide().Send(packets.back());
    }
    // More than one read's worth: every packet once, in order.
    CardPacket::Buffer buffer{};
    for (const auto& packet : packets) {
        ASSERT_EQ(m_card.ReadPacket(buffer.data(), 5000), 1);
        EXPECT_TRUE(std::equal(packet.begin(), packet.end(), buffer.begin()));
    }

    // Packets read ahead before a close are gone with the driver's ring,
    // which the next open empties, and so are those still waiting in the
    // daemon's receive queue.
    for (const auto& packet : {CardBytes(1, 1), CardBytes(2, 2), CardBytes(3, 3)}) {
        m_daemon.FarSide().Send(packet);
    }
    ASSERT_EQ(m_card.ReadPacket(buffer.data(), 5000), 1);
    for (const auto& packet : {CardBytes(4, 4), CardBytes(5, 5), CardBytes(6, 6)}) {
        m_daemon.FarSide().Send(packet);
    }
    m_card.Close();
    ASSERT_TRUE(WaitFor([&] { return m_card.Open() == 1; }));
    const std::vector<uint8_t> fresh = CardBytes(9, 9);
    m_daemon.FarSide().Send(fresh);
    ASSERT_EQ(m_card.ReadPacket(buffer.data(), 5000), 1);
    EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), buffer.begin()));
}

TEST_F(CCICardTest, PacketsOutlastAReaderThatDoesNotReadAndComeOutInOrder) {
    // Two hundred packets of 255 bytes, twenty-five times what the driver's
    // ring holds, arrive while nothing reads: the daemon keeps every one.
    ASSERT_EQ(m_card.Open(), 1);
    std::vector<std::vector<uint8_t>> packets;
    for (int i = 0; i < 200; ++i) {
        packets.push_back(CardBytes(248, static_cast<uint8_t>(i)));
        packets.back()[7] = static_cast<uint8_t>(i);
        m_daemon.FarSide().Send(packets.back());
    }
    CardPacket::Buffer buffer{};
    for (const auto& packet : packets) {
        ASSERT_EQ(m_card.ReadPacket(buffer.data(), 5000), 1);
        ASSERT_TRUE(std::equal(packet.begin(), packet.end(), buffer.begin()))
            << "expected packet " << int{packet[7]} << ", got " << int{buffer[7]};
    }
    EXPECT_EQ(m_card.GetReceiveErrors().m_nRingOverflow, 0u);
    EXPECT_EQ(m_card.GetReceiveErrors().m_nQueueOverflow, 0u);
}

TEST(CCICardQueueTest, AFullReceiveQueueDropsTheNewPacketsAndSaysHowMany) {
    CCicDevTestDaemon daemon(4);
    ASSERT_TRUE(daemon.Started());
    CCICard card;
    card.SetDevicePath(daemon.SocketPath());
    ASSERT_EQ(card.Open(), 1);
    std::vector<std::vector<uint8_t>> packets;
    for (uint8_t i = 0; i < 6; ++i) {
        packets.push_back(CardBytes(30, i));
        daemon.FarSide().Send(packets.back());
    }
    CardPacket::Buffer buffer{};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(card.ReadPacket(buffer.data(), 5000), 1);
        EXPECT_TRUE(std::equal(packets[i].begin(), packets[i].end(), buffer.begin())) << i;
    }
    EXPECT_EQ(card.GetReceiveErrors().m_nQueueOverflow, 2u);
    EXPECT_EQ(card.GetReceiveErrors().m_nRingOverflow, 0u);
    // The queue takes packets again once read.
    const std::vector<uint8_t> next = CardBytes(5, 7);
    daemon.FarSide().Send(next);
    ASSERT_EQ(card.ReadPacket(buffer.data(), 5000), 1);
    EXPECT_TRUE(std::equal(next.begin(), next.end(), buffer.begin()));
}

TEST_F(CCICardTest, SendsWorkWithPollingOffOrAtItsLimitOnEitherSide) {
    const std::vector<uint8_t> packet = CardBytes(40, 9);
    std::atomic<int> arrived{0};
    m_daemon.FarSide().SetHandler([&](std::span<const uint8_t>) { arrived += 1; });
    const std::chrono::microseconds spins[] = {std::chrono::microseconds(0), kDeviceSpinLimit};
    int sent = 0;
    for (const auto client : spins) {
        for (const auto daemon : spins) {
            m_card.SetSpinTime(client);
            m_daemon.Daemon().SetSpinTime(daemon);
            ASSERT_EQ(m_card.Open(), 1);
            for (int i = 0; i < 20; ++i) {
                ASSERT_EQ(m_card.SendPacket(packet.data(), 100), 1);
                ++sent;
            }
            m_card.Close();
        }
    }
    EXPECT_TRUE(WaitFor([&] { return arrived.load() == sent; }));
}

TEST_F(CCICardTest, NeitherSideKeepsPollingOnceTheRoadIsIdle) {
    // Polling at its limit on both sides; a read then waits without time
    // limit. Waiting must not burn CPU: the daemon's serving thread goes to
    // sleep once its polling time is over, and the read never polls, not
    // while it waits nor when the packet comes (which wakes no thread of the
    // daemon either).
    m_card.SetSpinTime(kDeviceSpinLimit);
    m_daemon.Daemon().SetSpinTime(kDeviceSpinLimit);
    ASSERT_EQ(m_card.Open(), 1);
    const std::vector<uint8_t> packet = CardBytes(10, 2);
    ASSERT_EQ(m_card.SendPacket(packet.data(), 100), 1);
    auto reader = std::async(std::launch::async, [&] {
        const uint64_t before = DeviceSpinLooksOnThisThread();
        CardPacket::Buffer buffer{};
        const int result = m_card.ReadPacket(buffer.data(), CCICard::kInfinite);
        return std::make_pair(result, DeviceSpinLooksOnThisThread() - before);
    });
    ASSERT_TRUE(WaitFor([&] { return m_daemon.Daemon().ClientReadWaiting(); }));
    ASSERT_TRUE(WaitFor([&] { return m_daemon.Daemon().ServingThreadAsleep(); }));
    m_daemon.FarSide().Send(CardBytes(4, 4));
    const auto [result, looks] = reader.get();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(looks, 0u);
    EXPECT_TRUE(m_daemon.Daemon().ServingThreadAsleep());
    m_card.Close();
}

/*
 * Runs the status thread with real transmit and receive threads over a card device connected to a
 * test daemon, where the other tests call the handler directly. Packets go in at the daemon's far
 * side, posts are collected in the fixture, and the answers are read back at the far side.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CRxPcktDQThread.h"
#include "runtime/core/device/CTxPcktNQThread.h"
#include "runtime/core/status/CStatusThread.h"
#include "tests/runtime_core_status/StatusTestFixture.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardPacketBuilder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/driver/CCicDevTestDaemon.h"

// Packets the card's far side injects travel through the driver daemon,
// the card device and the receive thread to the status thread, which posts
// them in order; the mute list and the E911 acknowledgement it sends reach
// the far side.
TEST_F(CStatusTest, InjectedPacketsPostInOrderAndItsAnswersReachTheRack) {
    // Declared before the card and the workers, so it is destroyed after them and the socket
    // outlives its users.
    CCicDevTestDaemon daemon;
    ASSERT_TRUE(daemon.Started());
    CCICard card;
    card.SetDevicePath(daemon.SocketPath());
    ASSERT_EQ(card.Open(), 1);
    // Without this role the position would not acknowledge the E911 ANI below, and the second
    // answer would never come.
    ThePositionState().SetTemporaryScp();
    CTempDir dir;

    CStatusServices services;
    services.notifications = &m_posts;
    services.localCic = &m_localCic;
    services.clock = &m_clock;
    services.positionState = &ThePositionState();
    auto tx = MakeWorker<CTxPcktNQThread>(&card);
    auto status = MakeWorker<CStatusThread>(&card, services);
    auto receive = MakeWorker<CRxPcktDQThread>(&card, (dir.Path() / "Messages.txt").string());
    // The threads are linked through plain pointers before any of them is created, so none can run
    // with a missing route.
    status->SetTransmitThread(tx.get());
    receive->SetRoutes(nullptr, status.get(), nullptr);
    receive->SetRaiseScheduling(false);
    ASSERT_TRUE(tx->CreateThread());
    ASSERT_TRUE(status->CreateThread());
    ASSERT_TRUE(receive->CreateThread());
    tx->ResumeThread();
    receive->ResumeThread();

    std::vector<std::string> expected;
    for (uint8_t i = 0; i < 20; ++i) {
        daemon.FarSide().Send(StatusPacket(0xFFFD, 0x2E, 0, {i}));
        char post[16];
        // The parameter has no leading zeros: packet 10 is expected as "32811:A".
        std::snprintf(post, sizeof post, "32811:%X", i);
        expected.emplace_back(post);
    }
    daemon.FarSide().Send(StatusPacket(5, 0x21, 1, {0x00, 0x00, 0x03, 0x00}));
    expected.insert(expected.end(), {"32797:5", "32890:80000005"});
    daemon.FarSide().Send(StatusPacket(8, 0x32, 6, {0x11, 0x22, 0x01, 0x01, 'A'}));
    expected.insert(expected.end(), {"32883:10108", "32908:10108"});

    // The posts are made on another thread, so the test waits for the full count before it takes
    // and compares them.
    ASSERT_TRUE(WaitFor([&] { return m_posts.Count() == expected.size(); }));
    EXPECT_EQ(m_posts.Take(), expected);

    std::vector<uint8_t> opcodes;
    for (int i = 0; i < 2; ++i) {
        const std::optional<std::vector<uint8_t>> packet = daemon.FarSide().Receive();
        ASSERT_TRUE(packet.has_value());
        opcodes.push_back((*packet)[4]);
        // 163 is 0xA3, the acknowledgement, which returns the first two payload bytes of the
        // report, 11 22.
        if ((*packet)[4] == 163) {
            EXPECT_EQ(HexBytes(*packet), "00 08 00 02 A3 00 02 11 22");
        } else {
            // Only the meaningful start is compared: two slots, start 1, then 1F and 32, which are
            // 31 and 50.
            EXPECT_EQ(HexBytes(std::span(*packet).first(11)), "FF FD 00 02 5B 00 F0 02 01 1F 32");
        }
    }
    EXPECT_EQ(opcodes, (std::vector<uint8_t>{91, 163}));

    // The order follows the pointers: receive uses status, status uses tx, and all three use the
    // card, so each is gone before what it points to.
    receive.reset();
    status.reset();
    tx.reset();
    card.Close();
}

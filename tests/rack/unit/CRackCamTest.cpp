/*
 * Tests the simulated module from the host's side, through a real CCam that talks to it over the
 * module's own transport. Send and Read carry packets, while CCam's Write carries raw images after
 * a request has been accepted. Setters on m_cam choose revisions, audio results and the point
 * where the module falls silent, and its counters and stored images show what arrived. The device
 * must be opened before anything is sent.
 */
#include "tests/rack/sim/CRackCam.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

#include "runtime/core/device/CCam.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A bare seven-byte header: its last byte is the payload length, here zero.
const Bytes kLogon = {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00};

// A CCam on the module, as the position opens it.
class RackCamTest : public ::testing::Test {
protected:
    RackCamTest() : m_device(m_cam.MakeTransport(), CCamUsbSettings{}) {}

    void Send(const Bytes& packet) { ASSERT_EQ(m_device.SendPacket(packet.data(), 0), 1); }

    // The next packet for the host, or an empty one after the time (a read
    // that times out leaves the device counting the module as lost).
    Bytes Read(uint32_t ms = 2000) {
        std::array<uint8_t, 255> buffer{};
        if (m_device.ReadPacket(buffer.data(), ms) != 1) {
            return {};
        }
        // The buffer is larger than the packet, so it is cut to the header and the length in byte
        // 6: a length of 6 gives 13 bytes.
        return Bytes(buffer.begin(), buffer.begin() + 7 + buffer[6]);
    }

    // Declared before the device, whose transport is made from it, so the module is built first
    // and destroyed last.
    CRackCam m_cam;
    CCam m_device;
};

// Loads the CPLD image and then the program, and checks that the module reports the new revision
// only after the second.
TEST_F(RackCamTest, TakesBothImagesAndRebootsIntoTheProgram) {
    m_cam.SetProgram(false, "100");
    m_cam.SetLoadedRevision("2B3");
    ASSERT_EQ(m_device.Open(), 1);

    Send(kLogon);
    EXPECT_EQ(Read(), (Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x08, 0x06, '1', '0', '0', 0x01, 0x1F, 0x3C}));

    // The payload is the kind of image, 0 for CPLD and 1 for program, and its size with the high
    // byte first: 00 00 80 00 is 0x8000 bytes.
    Send({0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x10, 0x05, 0x00, 0x00, 0x00, 0x80, 0x00});
    EXPECT_EQ(Read(), (Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x18, 0x00}));
    Bytes cpld(0x8000);
    for (size_t i = 0; i < cpld.size(); ++i) {
        // Neighbouring bytes differ, so a lost or shifted byte would show in the comparison.
        cpld[i] = static_cast<uint8_t>(i * 7);
    }
    ASSERT_EQ(m_device.Write(cpld.data(), static_cast<int>(cpld.size())), 1);
    EXPECT_EQ(Read(), (Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x20, 0x00}));
    EXPECT_EQ(m_cam.CpldImage(), cpld);

    // A program image of 128000 bytes, which starts like a packet.
    Send({0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x10, 0x05, 0x01, 0x00, 0x01, 0xF4, 0x00});
    EXPECT_EQ(Read(), (Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x18, 0x00}));
    Bytes program(128000, 0x8E);
    // With a logon at its start, the image would draw an answer if the module looked for packets
    // in it; it has to count off the announced bytes instead.
    std::copy(kLogon.begin(), kLogon.end(), program.begin());
    ASSERT_EQ(m_device.Write(program.data(), static_cast<int>(program.size())), 1);
    EXPECT_EQ(m_cam.PendingToHost(), 0u) << "the module reboots without a word";
    EXPECT_EQ(m_cam.ProgramImage(), program);
    EXPECT_EQ(m_cam.LoadCount(), 1);

    Send(kLogon);
    EXPECT_EQ(Read(), (Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x08, 0x06, '2', 'B', '3', 0x01, 0x1F, 0x3D}));
    // The two logons and the two image requests.
    EXPECT_EQ(m_cam.PacketsFromHost().size(), 4u) << "the images are not packets";
}

// Each step names another point of the load and checks that the module works up to it and says
// nothing from there on.
TEST_F(RackCamTest, FallsSilentWhereTheLoadIsToFail) {
    const Bytes cpldRequest = {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x10, 0x05, 0x00, 0x00, 0x00, 0x00, 0x04};
    const Bytes programRequest = {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x10, 0x05, 0x01, 0x00, 0x00, 0x00, 0x02};
    const Bytes image = {1, 2, 3, 4};
    ASSERT_EQ(m_device.Open(), 1);

    m_cam.SetSilentAt(CRackCam::ESilentAt::cpldRequest);
    Send(cpldRequest);
    // Looks at the module's own queue, because a Read that times out would leave the device
    // counting the module as lost.
    EXPECT_EQ(m_cam.PendingToHost(), 0u);

    m_cam.SetSilentAt(CRackCam::ESilentAt::cpldTaken);
    Send(cpldRequest);
    EXPECT_EQ(Read()[5], 0x18);
    ASSERT_EQ(m_device.Write(image.data(), 4), 1);
    EXPECT_EQ(m_cam.PendingToHost(), 0u);

    m_cam.SetSilentAt(CRackCam::ESilentAt::programRequest);
    Send(programRequest);
    EXPECT_EQ(m_cam.PendingToHost(), 0u);

    m_cam.SetSilentAt(CRackCam::ESilentAt::reboot);
    Send(programRequest);
    EXPECT_EQ(Read()[5], 0x18);
    ASSERT_EQ(m_device.Write(image.data(), 2), 1);
    // The image was taken whole, but the module does not come back from its reboot, so even a
    // logon gets no answer.
    Send(kLogon);
    EXPECT_EQ(m_cam.PendingToHost(), 0u);
}

TEST_F(RackCamTest, HandsOtherPacketsOnAndCarriesPacketsToTheHost) {
    std::vector<Bytes> handled;
    // The handler keeps a copy of each packet, as a span does not own its bytes.
    m_cam.SetPacketHandler(
        [&](std::span<const uint8_t> packet) { handled.emplace_back(packet.begin(), packet.end()); });
    ASSERT_EQ(m_device.Open(), 1);
    const Bytes damMask = {0xFF, 0xFE, 0x00, 0x02, 0x58, 0x00, 0x02, 0x80, 0x00};
    const Bytes bid = {0x80, 0x00, 0x00, 0x02, 0x85, 0x18, 0x01, 0x00};
    Send(damMask);
    Send(bid);
    EXPECT_EQ(handled, (std::vector<Bytes>{damMask, bid}));

    // Its own configuration it keeps itself.
    Send({0xFF, 0xFE, 0xFF, 0xFE, 0x8B, 0x00, 0x02, 0x00, 0xC6});
    EXPECT_EQ(Read(), (Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x8B, 0x08, 0x00}));
    Send({0xFF, 0xFE, 0xFF, 0xFE, 0x8B, 0x08, 0x00});
    EXPECT_EQ(Read(), (Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x8B, 0x10, 0x02, 0x00, 0xC6}));
    EXPECT_EQ(handled.size(), 2u);

    m_cam.SendToHost(Bytes{0x00, 0x02, 0x10, 0x05, 0x8E, 0x08, 0x00});
    EXPECT_EQ(Read(), (Bytes{0x00, 0x02, 0x10, 0x05, 0x8E, 0x08, 0x00}));

    m_cam.SetPresent(false);
    // The device is still open from before, so it is closed first to make Open look for the module
    // again.
    m_device.Close();
    EXPECT_EQ(m_device.Open(), 0) << "a module that is not plugged in does not open";
}

// The position reads on its receive thread while its transmit threads send.
TEST_F(RackCamTest, AnswersItsAudioTestWithTheTestedPathsResults) {
    ASSERT_EQ(m_device.Open(), 1);
    std::array<bool, CRackCam::kAudioPaths> passed{};
    passed.fill(true);
    // Path 3 is tested and fails, while path 4 is also left out of the request below, so the two
    // must be reported differently.
    passed[3] = false;
    passed[4] = false;
    m_cam.SetAudioResults(passed);
    Bytes request{0xFF, 0xFE, 0x00, 0x15, 0x95, 0x20, 0x26};
    for (size_t path = 0; path < CRackCam::kAudioPaths; ++path) {
        request.push_back(path == 4 ? 0 : 1);
    }
    Send(request);
    const Bytes answer = Read();
    // Seven header bytes and two for each of 38 paths: 7 + 76 = 83. The first of a pair tells
    // whether the path was tested, the second whether it passed.
    ASSERT_EQ(answer.size(), 83u);
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 7), (Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x95, 0x28, 0x4C}));
    for (size_t path = 0; path < CRackCam::kAudioPaths; ++path) {
        EXPECT_EQ(answer[7 + 2 * path], path == 4 ? 0 : 1) << path;
        EXPECT_EQ(answer[8 + 2 * path], path == 3 || path == 4 ? 0 : 1) << path;
    }
}

TEST_F(RackCamTest, ServesAReaderAndSendersOnTheirOwnThreads) {
    constexpr int kSenders = 2;
    constexpr int kLogons = 200;
    ASSERT_EQ(m_device.Open(), 1);
    std::atomic<int> replies{0};
    std::thread reader([&] {
        std::array<uint8_t, 255> buffer{};
        // Stops at 400 replies, or when a read brings nothing for five seconds, so a lost reply
        // fails the test and does not hang it.
        while (replies.load() < kSenders * kLogons && m_device.ReadPacket(buffer.data(), 5000) == 1) {
            if (buffer[4] == 0x8E && buffer[5] == 0x08) {
                ++replies;
            }
        }
    });
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&] {
            for (int n = 0; n < kLogons; ++n) {
                EXPECT_EQ(m_device.SendPacket(kLogon.data(), 0), 1);
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    // The reader is joined before the counts are compared, since replies may still be on their way
    // when the last sender ends.
    reader.join();
    EXPECT_EQ(replies.load(), kSenders * kLogons);
    EXPECT_EQ(m_cam.PacketsFromHost().size(), static_cast<size_t>(kSenders * kLogons));
}

}  // namespace

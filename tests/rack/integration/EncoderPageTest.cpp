// Pages typed on the encoder keys and sent at a position against the rack:
// each paging packet reaches the channel's card byte for byte, and the
// card's answers (busy with the position's transmit, then free once the
// page has played, or the talk-delay report of a page another follows),
// back through the status thread and the main frame's dispatch, move the
// stack's rows on: "Stacked", "SENDING", "Sent". A companion program
// drives the same keys through the position's local control socket.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/rack/integration/RackRoot.h"
#include "tests/support/LoopbackUdp.h"

namespace {

using namespace std::chrono_literals;

// The control commands a companion program sends.
constexpr int32_t kUdpSendPressed = 14;
constexpr int32_t kUdpSingleButton = 15;
constexpr int32_t kUdpSendReleased = 16;

// Sends a control command to 127.0.0.1 `port`, as a program on the same
// computer does: type and size (32-bit, low byte first), then a caption in
// a 24-byte text field for the commands that carry one.
bool SendControl(uint16_t port, int32_t type, std::optional<std::string_view> caption = std::nullopt) {
    std::vector<uint8_t> datagram(caption ? 32 : 8, 0);
    const auto put = [&datagram](size_t at, int32_t value) {
        for (size_t i = 0; i < 4; ++i) {
            datagram[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        }
    };
    put(0, type);
    put(4, static_cast<int32_t>(datagram.size()));
    if (caption) {
        std::copy_n(caption->begin(), std::min<size_t>(caption->size(), 23), datagram.begin() + 8);
    }
    return SendLoopbackDatagram(port, datagram);
}

// The command port the probe's control socket bound (0 when it reported none).
uint16_t ControlPort(const CChildProcess& probe) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<std::string> ports = CProbeLines(probe).After("udp port ");
        if (!ports.empty()) {
            return static_cast<uint16_t>(std::stoi(ports.front()));
        }
        std::this_thread::sleep_for(20ms);
    }
    return 0;
}

// The rack's clock (ms) at each page that reached the card at `card`.
std::vector<uint64_t> PageTimes(const CRackSession& session, const std::string& card) {
    const std::string prefix = "# page " + card + " at ";
    std::vector<uint64_t> times;
    for (const std::string& line : session.Transcript()) {
        if (line.rfind(prefix, 0) == 0) {
            times.push_back(std::stoull(line.substr(prefix.size())));
        }
    }
    return times;
}

// The stack rows the probe reported, in order ("N TEXT").
std::vector<std::string> EncoderRows(const CChildProcess& probe) {
    std::vector<std::string> rows;
    const CProbeLines lines(probe);
    for (const std::string& line : lines.Lines()) {
        if (line.rfind("encoder row ", 0) == 0) {
            rows.push_back(line.substr(12));
        }
    }
    return rows;
}

// The 1+1 page "012" in plan 0 at -10 dBm from the PIC at 0:1 to FIRE (0:5),
// up to its talk-delay byte; the audio slot the rack gave follows.
std::string Page012(const char* talkDelay) {
    return std::string("00 05 00 01 02 08 15 00 00 00 00 00 13 3A 20 86 03 E8 00 00 0B 7A 20 86 0B B8 ") +
           talkDelay;
}

const char* const kStacked = "Fire Tones         012            Stacked";
const char* const kSending = "Fire Tones         012            SENDING";
const char* const kSent = "Fire Tones         012            Sent";
const char* const kAborted = "Fire Tones         012            Aborted";

class RackEncoder : public testing::Test {
protected:
    // Starts the position with its encoder keys, room for `pages` pages,
    // and further probe options.
    CChildProcess& Start(int pages, const std::vector<std::string>& options = {}) {
        EXPECT_TRUE(m_session.StartRack({"0:1"})) << m_session.Describe();
        std::vector<std::string> all{"--status", "on", "--encoder", "5:" + std::to_string(pages)};
        all.insert(all.end(), options.begin(), options.end());
        CChildProcess& probe = m_session.StartProbe(0, all);
        EXPECT_TRUE(WaitForProbeLine(probe, "state 10")) << m_session.Describe();
        return probe;
    }
    // Starts the position with its encoder keys, `pages` pages stacked.
    CChildProcess& StartWithPages(int pages, const std::vector<std::string>& options = {}) {
        CChildProcess& probe = Start(pages, options);
        probe.Signal(SIGUSR1);  // Format, then 0 1 2 Enter for each page
        EXPECT_TRUE(WaitForProbeLine(probe, "encoder stacked " + std::to_string(pages)))
            << m_session.Describe();
        return probe;
    }

    CRackSession m_session{{{"POS 1", kCardTypePic, 0, 1}, {"FIRE", kCardTypeTrc, 0, 5}}, ""};
};

TEST_F(RackEncoder, APageTypedAndSentGoesOutByteForByteAndEndsSent) {
    CChildProcess& probe = StartWithPages(1);
    probe.Signal(SIGUSR1);  // Send pressed
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("encoder row 0 ") + kSent)) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("00"))) << m_session.Describe();
    EXPECT_EQ(EncoderRows(probe),
              (std::vector<std::string>{std::string("0 ") + kStacked, std::string("0 ") + kSending,
                                        std::string("0 ") + kSent}))
        << m_session.Describe();
    probe.Signal(SIGUSR1);  // Send released
    ASSERT_TRUE(WaitForProbeLine(probe, "encoder send release 1")) << m_session.Describe();
    EXPECT_TRUE(CProbeLines(probe).Has("encoder send press 1")) << m_session.Describe();
}

// Two stacked pages: the first keeps the channel for the next (talk delay
// 0x82) and is confirmed by the card's talk-delay report; the second then
// goes with the format's own talk delay and ends when the channel is free.
TEST_F(RackEncoder, StackedPagesGoOneAfterTheOther) {
    CChildProcess& probe = StartWithPages(2);
    probe.Signal(SIGUSR1);  // Send pressed
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("encoder row 1 ") + kSent)) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("82"))) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("00"))) << m_session.Describe();
    EXPECT_EQ(EncoderRows(probe),
              (std::vector<std::string>{std::string("0 ") + kStacked, std::string("1 ") + kStacked,
                                        std::string("0 ") + kSending, std::string("0 ") + kSent,
                                        std::string("1 ") + kSending, std::string("1 ") + kSent}))
        << m_session.Describe();
    const CProbeLines lines(probe);
    ASSERT_EQ(lines.TimesOf(std::string("encoder row 0 ") + kSent).size(), 1U);
    ASSERT_EQ(lines.TimesOf(std::string("encoder row 1 ") + kSent).size(), 1U);
    EXPECT_LE(lines.TimesOf(std::string("encoder row 0 ") + kSent)[0],
              lines.TimesOf(std::string("encoder row 1 ") + kSending)[0])
        << m_session.Describe();
}

// The channel asks for a pause between two pages: the second page reaches
// the card no sooner than that after the first (a slow machine only makes
// the gap longer).
TEST_F(RackEncoder, StackedPagesKeepTheChannelsInterPageDelay) {
    constexpr int kDelayMs = 1500;
    std::string error;
    ASSERT_TRUE(SetRackInterPageDelay(m_session.Root(), "FIRE", kDelayMs, error)) << error;
    CChildProcess& probe = StartWithPages(2);
    probe.Signal(SIGUSR1);  // Send pressed
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("encoder row 1 ") + kSent)) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("82"))) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("00"))) << m_session.Describe();
    const std::vector<uint64_t> times = PageTimes(m_session, "0:5");
    ASSERT_EQ(times.size(), 2U) << m_session.Describe();
    EXPECT_GE(times[1] - times[0], static_cast<uint64_t>(kDelayMs)) << m_session.Describe();
}

// Send pressed and released from the control socket (commands 14 and 16)
// act as the Send key: the press starts the stack, the release while it
// sends aborts the pages not yet sent.
TEST_F(RackEncoder, ControlSocketSendPressAndReleaseDriveTheStack) {
    // Eight pages give the release a few seconds to come while the stack sends.
    CChildProcess& probe = StartWithPages(8, {"--udp", "0"});
    const uint16_t port = ControlPort(probe);
    ASSERT_NE(port, 0) << m_session.Describe();
    ASSERT_TRUE(SendControl(port, kUdpSendPressed));
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("encoder row 0 ") + kSending)) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("82"))) << m_session.Describe();
    ASSERT_TRUE(SendControl(port, kUdpSendReleased));
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("encoder row 7 ") + kAborted)) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("encoder row 0 ") + kSent)) << m_session.Describe();
    // The page under way ends and leaves the channel unkeyed.
    EXPECT_TRUE(WaitForProbeLine(probe, "encoder channel state 0")) << m_session.Describe();
    const CProbeLines lines(probe);
    EXPECT_EQ(lines.Count(std::string("encoder row 7 ") + kSending), 0U) << m_session.Describe();
    EXPECT_TRUE(lines.Has("udp read 2")) << m_session.Describe();
}

// A single button pressed by caption from the control socket (command 15)
// pages at once; a caption no key has does nothing.
TEST_F(RackEncoder, ControlSocketPressesASingleButtonByCaption) {
    CChildProcess& probe = Start(1, {"--udp", "0"});
    const uint16_t port = ControlPort(probe);
    ASSERT_NE(port, 0) << m_session.Describe();
    ASSERT_TRUE(SendControl(port, kUdpSingleButton, "Engine 9"));
    ASSERT_TRUE(WaitForProbeLine(probe, "udp read 1")) << m_session.Describe();
    EXPECT_TRUE(EncoderRows(probe).empty()) << m_session.Describe();
    ASSERT_TRUE(SendControl(port, kUdpSingleButton, "Engine 1"));
    ASSERT_TRUE(WaitForProbeLine(probe, "encoder row 0 Engine 1           012            Sent"))
        << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("00"))) << m_session.Describe();
    EXPECT_EQ(EncoderRows(probe).front(), "0 Engine 1           012            Stacked")
        << m_session.Describe();
}

// The road's end: the page the channel confirmed is in the position's
// encoder history, listed and kept in EncHist.his, and the channel's busy
// with the position's transmit counts in the statistics as a transmission
// of the channel and of the position.
TEST_F(RackEncoder, ASentPageIsInTheHistoryAndCountsAsTransmit) {
    // Mid-hour: a transmission that spans the end of an hour is not counted.
    CChildProcess& probe = StartWithPages(1, {"--history", "on", "--wall-clock", "10:20"});
    probe.Signal(SIGUSR1);  // Send pressed
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("encoder row 0 ") + kSent)) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "history end")) << m_session.Describe();
    // Date and time (20 columns), then name, format, code, group, channel.
    const std::string row = "Fire Tones      1+1             012                             FIRE";
    std::vector<std::string> rows;
    for (const std::string& line : CProbeLines(probe).After("history ")) {
        if (line.size() > 20 && line.compare(20, row.size(), row) == 0) {
            rows.push_back(line);
        }
    }
    EXPECT_EQ(rows.size(), 1U) << m_session.Describe();

    const std::filesystem::path file = m_session.Root() / "PROGRAM" / "EncHist.his";
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size(), 96036U) << file;
    EXPECT_NE(bytes.find(std::string("Fire Tones\0", 11)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("012\0", 4)), std::string::npos);
    EXPECT_NE(bytes.find(std::string("FIRE\0", 5)), std::string::npos);

    // The channel is free again once the page played.
    ASSERT_TRUE(WaitForProbeLine(probe, "encoder channel state 0")) << m_session.Describe();
    probe.Signal(SIGUSR2);
    ASSERT_TRUE(WaitForProbeLine(probe, "statistics end")) << m_session.Describe();
    const std::vector<std::string> report = CProbeLines(probe).After("statistics ");
    const auto starting = [&report](const std::string& start) {
        return std::ranges::any_of(report, [&](const std::string& line) { return line.starts_with(start); });
    };
    EXPECT_TRUE(starting("FIRE          Rx        0")) << m_session.Describe();
    EXPECT_TRUE(starting("              Tx        1")) << m_session.Describe();
    EXPECT_TRUE(starting("POS 1         Tx        1")) << m_session.Describe();
}

}  // namespace

// The vexl-rack program behind a card driver daemon, as the integration
// tests run it: a position's card device reaches the rack through the
// daemon, and the control socket changes the rack while it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/device/CCICard.h"
#include "tests/rack/sim/RackControl.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// Turns a missing answer into text, so a failed exchange shows up as a readable mismatch instead
// of an empty optional.
std::string Control(const std::string& path, const std::string& lines) {
    return SendRackControl(path, lines).value_or("no answer");
}

// A file that cannot be opened gives an empty list, which the caller's comparison then reports.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(RackProgram, AnswersAPositionThroughTheDaemonAndTakesLiveCommands) {
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(dir / "root", error)) << error;
    const std::string device = (dir / "cicdev").string();
    const std::string rackSocket = (dir / "rack").string();
    const std::string control = (dir / "control").string();

    // The daemon has to serve its sockets before the rack starts, and the rack has to report ready
    // before the card opens. Each wait is on a line of output, with 10 s as the limit, and prints
    // the output so far when it fails.
    CChildProcess daemon(OVANDRA_PROGRAM, {"--socket", device, "--rack", rackSocket});
    ASSERT_TRUE(daemon.WaitForLine("ovandra: serving", 10s)) << JoinedLines(daemon.Lines());
    CChildProcess rack(
        VEXL_RACK_PROGRAM,
        {"--root", (dir / "root").string(), "--position", "POS 1=" + rackSocket, "--transcript",
         (dir / "transcript.txt").string(), "--control", control, "--command", "delay cic 1"});
    ASSERT_TRUE(rack.WaitForLine("vexl-rack: ready, 1 position(s)", 10s)) << JoinedLines(rack.Lines());

    CCICard card;
    card.SetDevicePath(device);
    ASSERT_EQ(card.Open(), 1);
    const Bytes logon = {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00};
    ASSERT_EQ(card.SendPacket(logon.data(), 0), 1);
    // 2500 ms late on the rack's clock, fifty times faster than the real one.
    std::array<uint8_t, 255> buffer{};
    // 2500 ms at fifty times the speed are about 50 ms of real time, far below the limit given
    // here.
    ASSERT_EQ(card.ReadPacket(buffer.data(), 2000), 1);
    // Compares the seven header bytes alone; the payloads are covered by the transcript at the
    // end.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 7), (Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x08, 0x06}));

    // The PIC of "POS 1" answers the logon to the own position.
    const Bytes picLogon = {0xFF, 0xFD, 0xFF, 0xFD, 0x8E, 0x00, 0x00};
    ASSERT_EQ(card.SendPacket(picLogon.data(), 0), 1);
    ASSERT_EQ(card.ReadPacket(buffer.data(), 5000), 1);
    // Bytes 2 and 3 of the answer are 30 01, not the FF FD that the request carried there.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 7), (Bytes{0xFF, 0xFD, 0x30, 0x01, 0x8E, 0x08, 0x06}));

    // Two commands in one message are answered by a single "ok".
    EXPECT_EQ(Control(control, "silent cic\nfault 0:3"), "ok");
    // A refused command is answered with its reason, and the rack goes on serving: the steps below
    // still get their answers.
    EXPECT_EQ(Control(control, "silent 9:9"), "error: the system map has no card at 9:9");
    ASSERT_EQ(card.SendPacket(logon.data(), 0), 1);
    // The send still succeeds, since the packet reaches the rack; the silenced card just gives no
    // answer, so the read ends with 0 after its limit.
    EXPECT_EQ(card.ReadPacket(buffer.data(), 300), 0);
    EXPECT_EQ(Control(control, "inject 00 01 00 03 20 00 00"), "ok");
    ASSERT_EQ(card.ReadPacket(buffer.data(), 5000), 1);
    // Byte 4 is the opcode. 0x20 shows that this is the injected packet and not a late logon
    // answer, which would carry 0x8E.
    EXPECT_EQ(buffer[4], 0x20);
    card.Close();

    rack.Signal(SIGTERM);
    // The transcript is read after the rack has ended, so that the file is complete. A SIGTERM
    // counts as a normal end, with status 0.
    EXPECT_EQ(rack.WaitForExit(10s), 0);
    const auto lines = ReadLines(dir / "transcript.txt");
    // Three logons and two answers, then the injected packet. The third logon is listed although
    // the silent card did not answer it, and the control commands leave no lines of their own.
    const std::vector<std::string> expected = {
        "0:1 -> FF FE FF FE 8E 00 00", "0:1 <- FF FE FF FE 8E 08 06 31 30 30 01 1F FF",
        "0:1 -> FF FD FF FD 8E 00 00", "0:1 <- FF FD 30 01 8E 08 06 31 30 30 01 1F FF",
        "0:1 -> FF FE FF FE 8E 00 00", "0:1 <- 00 01 00 03 20 00 00",
    };
    EXPECT_EQ(lines, expected);
}

// Starts the rack without a daemon: each case must end by itself, before any position is served.
TEST(RackProgram, RefusesWhatItCannotServe) {
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(dir / "root", error)) << error;
    const std::string root = (dir / "root").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string line;
    };
    // Status 2 goes with arguments that are incomplete or do not fit the map, status 1 with a root
    // whose map cannot be read. "NOBODY" is well formed and fails only once the map has been read,
    // so it gets its own message instead of the usage line.
    const Case cases[] = {
        {{"--root", root}, 2, "usage: vexl-rack"},
        {{"--root", root, "--position", "0:1"}, 2, "usage: vexl-rack"},
        {{"--root", root, "--position", "0:1=x", "--speed", "0"}, 2, "usage: vexl-rack"},
        {{"--root", (dir / "none").string(), "--position", "0:1=x"},
         1,
         "vexl-rack: cannot read the system map"},
        {{"--root", root, "--position", "NOBODY=x"},
         2,
         "\"NOBODY\" is no cage and slot and no card of the map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CChildProcess rack(VEXL_RACK_PROGRAM, c.arguments);
        EXPECT_EQ(rack.WaitForExit(10s), c.status);
        const auto lines = rack.Lines();
        // Searches the joined output for a fragment, because the usage line and the messages may
        // go on after the text given in the case.
        EXPECT_NE(JoinedLines(lines).find(c.line), std::string::npos) << JoinedLines(lines);
    }
}

}  // namespace

// A page typed on the encoder keys and sent at a position against the rack:
// the paging packet reaches the channel's card byte for byte, and the
// card's busy and free reports, back through the status thread and the
// main frame's dispatch, end the page: the stack's row goes "Stacked",
// "SENDING", "Sent".
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

// The stack rows the probe reported, in order.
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

// FIRE answers a page (02/1) as a channel card does: busy with this
// position's transmit; the test makes it free once the page is out.
const std::vector<std::string> kPageScript{"every 0:5 02/1 inject 00 01 10 05 21 08 04 00 00 01 00"};
const char* const kFree = "inject to 0:1 00 01 10 05 21 00 04 00 00 01 00";

TEST(RackEncoder, APageTypedAndSentGoesOutByteForByteAndEndsSent) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 1}, {"FIRE", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.StartRack({"0:1"}, kPageScript)) << session.Describe();
    CChildProcess& probe = session.StartProbe(0, {"--status", "on", "--encoder", "5"});
    ASSERT_TRUE(WaitForProbeLine(probe, "state 10")) << session.Describe();

    probe.Signal(SIGUSR1);  // Format, 0 1 2, Enter
    ASSERT_TRUE(WaitForProbeLine(probe, "encoder stacked 1")) << session.Describe();
    probe.Signal(SIGUSR1);  // Send pressed
    // The channel in encoder transmit, its busy report taken (the probe
    // runs what it was posted every 20 ms): the page goes out, then ends.
    ASSERT_TRUE(WaitForProbeLine(probe, "encoder channel state 32")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 32797 5")) << session.Describe();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(session.Command(kFree), "ok") << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "encoder row 0 Fire Tones         012            Sent"))
        << session.Describe();
    // The 1+1 page "012" in plan 0 at -10 dBm from the PIC at 0:1 to FIRE,
    // the format's own talk delay; the audio slot the rack gave follows.
    EXPECT_TRUE(session.SentStarting(
        "0:1", "00 05 00 01 02 08 15 00 00 00 00 00 13 3A 20 86 03 E8 00 00 0B 7A 20 86 0B B8 00"))
        << session.Describe();
    EXPECT_EQ(EncoderRows(probe), (std::vector<std::string>{"0 Fire Tones         012            Stacked",
                                                            "0 Fire Tones         012            SENDING",
                                                            "0 Fire Tones         012            Sent"}))
        << session.Describe();
    probe.Signal(SIGUSR1);  // Send released
    ASSERT_TRUE(WaitForProbeLine(probe, "encoder send release 1")) << session.Describe();
    EXPECT_TRUE(CProbeLines(probe).Has("encoder send press 1")) << session.Describe();
}

}  // namespace

// A telephone line taken and released from a position against the rack:
// the phone cell's release takes the line on its card (opcode 94, sub-type
// 0), the card's line report lights the cell "On Line", and Phone Release
// lets the line go (sub-type 1). Another position's cell of the line shows
// it busy meanwhile.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/rack/integration/RackRoot.h"

namespace {

// What the probe's phone cell showed in its first status line, in order.
std::vector<std::string> CellStatus(const CChildProcess& probe) {
    return CProbeLines(probe).After("cell status 1 ");
}

TEST(RackPhoneLine, ACellTakesTheLineTheReportLightsItAndPhoneReleaseLetsItGo) {
    CRackSession session(
        {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"QTI", kCardTypeQti, 0, 5}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    std::string error;
    ASSERT_TRUE(NameRackLine(session.Root(), "QTI", 3, "911 LINE 3", error)) << error;
    // The QTI (hardware id 9) reports line 3 (index 2) to both positions, on
    // line at POS 1 once it is taken, and idle once it is let go: opcode
    // 0x32, sub-type 1, line, state, 0, position.
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    const std::vector<std::string> keys{"--status", "on", "--phone", "911 LINE 3"};
    CChildProcess& probe = session.StartProbe(0, keys, CRackSession::kFeatureSpeed);
    CChildProcess& other = session.StartProbe(1, keys, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(probe, "state 10")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "state 10")) << session.Describe();
    // The phone cell's line is set up once the screens are ready (1041).
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "notify 1041 0")) << session.Describe();

    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, "cell press 1")) << session.Describe();
    // Take line index 2, with the position's telephone audio slot.
    EXPECT_TRUE(session.SentStarting("0:1", "00 05 00 01 5E 00 02 02")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "cell status 1 On Line")) << session.Describe();
    EXPECT_TRUE(CProbeLines(probe).Has("notify 32884 16843269")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "cell status 1 Busy")) << session.Describe();

    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, "release press 1")) << session.Describe();
    EXPECT_TRUE(session.Sent("0:1", "00 05 00 01 5E 08 02 02 00")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "cell status 1 clear")) << session.Describe();
    EXPECT_EQ(CellStatus(probe), (std::vector<std::string>{"On Line", "clear"})) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "cell status 1 clear")) << session.Describe();
    EXPECT_EQ(CellStatus(other), (std::vector<std::string>{"Busy", "clear"})) << session.Describe();
    // The other position took and let go of nothing.
    EXPECT_EQ(session.SentCount("0:2", "00 05 00 02 5E 08 02 02 00"), 0U) << session.Describe();
}

}  // namespace

// A dropped E911 call cleared at one position against the rack: each row of
// the caller removed there sends one clear to every position, and each clear
// removes one row of that caller from the other position's queue.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/rack/integration/RackRoot.h"

namespace {

TEST(RackDroppedCall, ACallClearedAtOnePositionLeavesTheOthersQueue) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}}, "");
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    CChildProcess& clearing = session.StartProbe(
        0, {"--status", "on", "--dropped", "4065551212,4065559999,4065551212"}, CRackSession::kFeatureSpeed);
    CChildProcess& other = session.StartProbe(
        1, {"--status", "on", "--dropped", "4065559999,4065551212,4065551212"}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(clearing, "state 10")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "state 10")) << session.Describe();
    ASSERT_TRUE(CProbeLines(other).Has("dropped rows 3")) << session.Describe();

    clearing.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(clearing, "dropped rows 1")) << session.Describe();
    // To every position, group 1, "(406)555-1212": once per row removed.
    const std::string clear = "80 00 00 01 5E 70 11 01 28 34 30 36 29 35 35 35 2D 31 32 31 32 00 00 00";
    EXPECT_TRUE(session.Sent("0:1", clear)) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "dropped rows 1")) << session.Describe();
    EXPECT_EQ(session.SentCount("0:1", clear), 2U) << session.Describe();
    EXPECT_EQ(session.SentCount("0:2", "80 00 00 02" + clear.substr(11)), 0U)
        << "the other position sends nothing back\n"
        << session.Describe();
}

// The QTI's abandoned call on a line both positions have a phone cell of
// fills both dropped queues with the caller; cleared at one, it leaves the
// other's queue too.
TEST(RackDroppedCall, TheRacksAbandonedCallJoinsBothQueuesAndOneClearEmptiesBoth) {
    CRackSession session(
        {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"QTI", kCardTypeQti, 0, 5}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    std::string error;
    ASSERT_TRUE(NameRackLine(session.Root(), "QTI", 3, "911 LINE 3", error)) << error;
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    const std::vector<std::string> keys{"--status", "on", "--phone", "911 LINE 3", "--dropped", ""};
    CChildProcess& clearing = session.StartProbe(0, keys, CRackSession::kFeatureSpeed);
    CChildProcess& other = session.StartProbe(1, keys, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(clearing, "state 10")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "state 10")) << session.Describe();
    // The phone cell's line is set up once the screens are ready (1041).
    ASSERT_TRUE(WaitForProbeLine(clearing, "notify 1041 0")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "notify 1041 0")) << session.Describe();

    // The QTI (hardware id 9) reports line 3 (index 2) to both positions:
    // the ANI spill of 4065551212 (opcode 0x32, sub-type 6: two acknowledge
    // bytes, line, spill length, spill), then the call abandoned (sub-type
    // 11: two acknowledge bytes, line).
    for (const std::string pic : {"01", "02"}) {
        EXPECT_EQ(session.Command("inject to 0:" + pic.substr(1) + " 00 " + pic +
                                  " 90 05 32 30 12 00 00 02 0E 00 00 00 04 00 06 05 05 05 01 02 01 02 00\n"
                                  "inject to 0:" +
                                  pic.substr(1) + " 00 " + pic + " 90 05 32 58 03 00 00 02"),
                  "ok");
    }
    ASSERT_TRUE(WaitForProbeLine(clearing, "dropped rows 1")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "dropped rows 1")) << session.Describe();

    clearing.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(clearing, "dropped rows 0")) << session.Describe();
    EXPECT_TRUE(
        session.Sent("0:1", "80 00 00 01 5E 70 11 01 28 34 30 36 29 35 35 35 2D 31 32 31 32 00 00 00"))
        << session.Describe();
    EXPECT_TRUE(WaitForProbeLine(other, "dropped rows 0")) << session.Describe();
}

}  // namespace

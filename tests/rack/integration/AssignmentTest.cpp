// A channel assignment between two positions against one rack: the change
// one position makes goes to every position (opcode 89), and the other's
// place holder of that number latches with the channel's caption.
#include <gtest/gtest.h>

#include <signal.h>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

TEST(RackAssignment, AnAssignmentFromOnePositionLatchesTheOthersPlaceHolder) {
    CRackSession session(
        {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"FIRE", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    // Both show place holder 5 of POS 2 (card index 2) and have an
    // Assignable Channel key on FIRE (card index 5); POS 1 assigns.
    const std::vector<std::string> keys{"--status", "on", "--place-holder", "2:5", "--assign", "5"};
    CChildProcess& assigner = session.StartProbe(0, keys, CRackSession::kFeatureSpeed);
    CChildProcess& other = session.StartProbe(1, keys, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(assigner, "state 10")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "state 10")) << session.Describe();

    assigner.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(assigner, "assign 1")) << session.Describe();
    // To every position: n - 1 = 4, channel 5, position 2, assigned.
    EXPECT_TRUE(session.Sent("0:1", "80 00 00 01 59 08 0A 04 00 05 00 02 00 01 00 00 00"))
        << session.Describe();
    EXPECT_TRUE(CProbeLines(assigner).Has("holder state 1")) << session.Describe();
    EXPECT_TRUE(CProbeLines(assigner).Has("holder caption FIRE")) << session.Describe();

    // The place holder's caption and its latch are written one after the
    // other while the notification runs: wait for each.
    ASSERT_TRUE(WaitForProbeLine(other, "holder caption FIRE")) << session.Describe();
    EXPECT_TRUE(WaitForProbeLine(other, "holder state 1")) << session.Describe();
    EXPECT_TRUE(CProbeLines(other).Has("notify 32825 0")) << session.Describe();
    // The other position only follows: it sends no assignment of its own.
    EXPECT_EQ(session.SentCount("0:2", "80 00 00 02 59 08 0A 04 00 05 00 02 00 01 00 00 00"), 0U)
        << session.Describe();
}

}  // namespace

// A channel position takeover between two positions against one rack: the
// table one position publishes reaches the other through the rack, which
// marks and mutes the channel it names there.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

TEST(RackTakeover, ATakeoverFromOnePositionMarksAndMutesAtTheOther) {
    CRackSession session(
        {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"FIRE", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    // The supervisor at POS 1 blocks FIRE (card index 5) at POS 2 (index 2).
    CChildProcess& supervisor = session.StartProbe(0, {"--takeover", "2=5"}, CRackSession::kFeatureSpeed);
    CChildProcess& other = session.StartProbe(1, {"--status", "on"}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(supervisor, "state 10")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "state 10")) << session.Describe();

    supervisor.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(supervisor, "takeover published 1")) << session.Describe();
    // To every position: Multiple, muted, one entry (POS 2: FIRE).
    EXPECT_TRUE(session.Sent("0:1", "80 00 00 01 5A 00 0C 01 00 01 00 01 00 02 00 01 00 05 00"))
        << session.Describe();
    // POS 2 marks FIRE taken over, mutes it at its own position, and its
    // takeover keys are told a takeover is in force; so are POS 1's.
    ASSERT_TRUE(WaitForProbeLine(other, "notify 32853 1")) << session.Describe();
    EXPECT_TRUE(CProbeLines(other).Has("notify 32854 65541")) << session.Describe();
    EXPECT_TRUE(session.Sent("0:2", "FF FD 00 02 51 00 04 00 05 00 00")) << session.Describe();
    EXPECT_TRUE(CProbeLines(supervisor).Has("notify 32853 1")) << session.Describe();
    EXPECT_FALSE(CProbeLines(supervisor).Has("notify 32854 65541")) << session.Describe();
    EXPECT_EQ(session.SentCount("0:1", "FF FD 00 01 51 00 04 00 05 00 00"), 0U) << session.Describe();
}

}  // namespace

// A latched, cross-indicating auxiliary input seen at two positions against
// one rack: the acknowledgement at one goes to every position (opcode 34,
// sub-type 1) and stops the other's alarm.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

TEST(RackAuxiliaryInput, ACrossAcknowledgeFromOnePositionStopsTheOthersFlashWith602) {
    CRackSession session(
        {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"FIRE", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    const std::vector<std::string> keys{"--status", "on", "--aux-input", "5:0"};
    CChildProcess& first = session.StartProbe(0, keys, CRackSession::kFeatureSpeed);
    CChildProcess& second = session.StartProbe(1, keys, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(first, "state 10")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(second, "state 10")) << session.Describe();

    // FIRE reports its input 0 active (bit 0 clear) to both positions.
    ASSERT_EQ(session.Command("inject to 0:1 00 01 10 05 22 00 01 3E\n"
                              "inject to 0:2 00 02 10 05 22 00 01 3E"),
              "ok")
        << session.Describe();
    for (CChildProcess* probe : {&first, &second}) {
        ASSERT_TRUE(WaitForProbeLine(*probe, "input flashing 1")) << session.Describe();
        EXPECT_TRUE(CProbeLines(*probe).Has("input state 1")) << session.Describe();
    }

    first.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(first, "input press 1")) << session.Describe();
    // To every position: port 0, 0, FIRE's card index.
    EXPECT_TRUE(session.Sent("0:1", "80 00 00 01 22 08 03 00 00 05")) << session.Describe();
    const CProbeLines acknowledged(first);
    EXPECT_TRUE(acknowledged.Has("operator message 601")) << session.Describe();
    EXPECT_TRUE(acknowledged.Has("input flashing 0")) << session.Describe();

    ASSERT_TRUE(WaitForProbeLine(second, "operator message 602")) << session.Describe();
    const CProbeLines told(second);
    EXPECT_TRUE(told.Has("notify 32876 5")) << session.Describe();
    EXPECT_TRUE(told.Has("input flashing 0")) << session.Describe();
    // Still active there: the key stays lit, and nothing is sent back.
    EXPECT_FALSE(told.Has("input state 0")) << session.Describe();
    EXPECT_EQ(session.SentCount("0:2", "80 00 00 02 22 08 03 00 00 05"), 0U) << session.Describe();
}

}  // namespace

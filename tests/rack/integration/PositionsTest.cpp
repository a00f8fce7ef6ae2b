// Two positions started against one rack: which one controls the system,
// and how it initializes the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

std::vector<RackCardSpec> TwoPositionsAndTrc() {
    return {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"FIRE", kCardTypeTrc, 0, 5}};
}

TEST(RackPositions, WithoutAnScpTheLowerAddressInitializesTheOther) {
    CRackSession session(TwoPositionsAndTrc(), "");
    const std::filesystem::path assignments = session.Root() / "lassign.set";
    ASSERT_TRUE(WriteLineAssignments(assignments, 2));
    // Both PICs stay silent until both positions have asked theirs, so that
    // the two bid at the same time however late either process starts (one
    // that starts after the other runs is rightly initialized by it).
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"}, {"silent 0:1", "silent 0:2"})) << session.Describe();
    CChildProcess& first =
        session.StartProbe(0, {"--line-assignments", assignments.string()}, CRackSession::kFeatureSpeed);
    CChildProcess& second = session.StartProbe(1, {}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(first, "state 3")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(second, "state 3")) << session.Describe();
    ASSERT_EQ(session.Command("answer 0:1\nanswer 0:2"), "ok") << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(first, "notify 1041 0")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(second, "state 10")) << session.Describe();

    EXPECT_TRUE(CProbeLines(first).TookInOrder({4, 6, 7, 8, 10})) << session.Describe();
    // The other waits to be initialized and never starts the system.
    const std::vector<int> secondStates = CProbeLines(second).States();
    EXPECT_TRUE(CProbeLines(second).TookInOrder({4, 5, 7, 10})) << session.Describe();
    EXPECT_EQ(std::count(secondStates.begin(), secondStates.end(), 8), 0) << session.Describe();

    // The temporary SCP asks for the other's system map time and hands it the
    // line assignments, card records, diagnostics password and settings and
    // statistics shifts, then says its initialization is complete.
    for (const char* start :
         {"00 02 00 01 94 30", "00 02 00 01 99 00 1A 02", "00 02 00 01 94 00", "00 02 00 01 80 00",
          "00 02 00 01 81 00", "80 00 00 01 94 40", "00 02 00 01 82 08 00"}) {
        EXPECT_TRUE(session.SentStarting("0:1", start)) << start << "\n" << session.Describe();
    }
}

TEST(RackPositions, AnScpThatJoinsARunningSystemTakesOver) {
    CRackSession session(TwoPositionsAndTrc(), "POS 2");
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    CChildProcess& first = session.StartProbe(0);
    ASSERT_TRUE(WaitForProbeLine(first, "notify 1041 0")) << session.Describe();

    CChildProcess& scp = session.StartProbe(1);
    ASSERT_TRUE(WaitForProbeLine(scp, "notify 1041 0")) << session.Describe();
    // The running temporary SCP answers the SCP's bid with value 2; the SCP
    // waits to be initialized, then takes over and says so to every position.
    EXPECT_TRUE(session.Sent("0:1", "00 02 00 01 85 10 01 02")) << session.Describe();
    EXPECT_TRUE(CProbeLines(scp).TookInOrder({4, 5, 7, 8, 10})) << session.Describe();
    EXPECT_TRUE(session.Sent("0:2", "80 00 00 02 88 08 00")) << session.Describe();
    // Taking over, it gives its own PIC the audio slot tables again and each
    // position card its audio slots.
    EXPECT_TRUE(session.SentStarting("0:2", "FF FD 00 02 84 10")) << session.Describe();
    EXPECT_TRUE(session.SentStarting("0:2", "00 01 00 02 84 00 04")) << session.Describe();
}

}  // namespace

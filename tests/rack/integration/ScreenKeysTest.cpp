// Keys loaded from a screen file, as the editor writes it, pressed at a
// position against the rack: each press sends the command its fields give.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

#include "model/cards/CCardDef.h"
#include "model/functions/CAlert.h"
#include "model/functions/CChannelCell.h"
#include "model/screens/CScreenFile.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

// The screen file the editor's function pages write for an Alert (1200/800 Hz
// for 0.5 s each, 3 cycles, -10 dBm on "CH1") and a Channel Cell ("CH1" with
// "  Above" and a single burst of 1500 Hz); the editor's test checks these
// are its bytes.
const std::filesystem::path kPagesScreen = std::filesystem::path(VEXL_RACK_DATA_DIR) / "PAGES.SCN";

// One position presses the Alert of the pages' screen, the other its Channel
// Cell (each position one key: an Alert's press leaves a mode pending that
// takes the next key's press at the same position).
TEST(RackScreenKeys, KeysOfAScreenFileSendWhatTheirFieldsGive) {
    CRackSession session(
        {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"CH1", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    // The file holds the Alert first and the Channel Cell second.
    CScreenFile screen;
    ASSERT_TRUE(screen.LoadFile(kPagesScreen)) << kPagesScreen;
    ASSERT_EQ(screen.Keys().size(), 2U);
    ASSERT_NE(dynamic_cast<const CAlert*>(screen.Keys()[0]->GetFunction()), nullptr);
    ASSERT_NE(dynamic_cast<const CChannelCell*>(screen.Keys()[1]->GetFunction()), nullptr);
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    CChildProcess& first =
        session.StartProbe(0, {"--status", "on", "--screen", kPagesScreen.string(), "--screen-key", "1"},
                           CRackSession::kFeatureSpeed);
    CChildProcess& second =
        session.StartProbe(1, {"--status", "on", "--screen", kPagesScreen.string(), "--screen-key", "2"},
                           CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(first, "state 10")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(second, "state 10")) << session.Describe();

    first.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(first, "screen press 1 1")) << session.Describe();
    // The alert keys CH1 (card index 5): opcode 4, sub-type 1, 19 bytes:
    // no priority, no burst, then each tone as its code, its amplitude for
    // -10 dBm and 500 ms (1200 Hz, 800 Hz), 3 cycles, keying not inhibited.
    EXPECT_TRUE(
        session.Sent("0:1", "00 05 00 01 04 08 13 00 00 00 00 00 26 66 20 86 01 F4 19 99 20 86 01 F4 03 00"))
        << session.Describe();

    second.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(second, "screen press 2 1")) << session.Describe();
    // The cell keys CH1 on "  Above" with its single burst of 1500 Hz (the
    // burst field: its flag and the tone code).
    EXPECT_TRUE(session.SentStarting("0:2", "00 05 00 02 01 08 07 00 10 2F FF")) << session.Describe();
}

}  // namespace

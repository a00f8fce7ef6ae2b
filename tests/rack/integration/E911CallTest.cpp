// The live console's E911 call, answered: the sample position against the
// rack, the rack playing the scenario of scripts/run --rack one part at a
// time (the parts between its pauses). The call comes in on trunk E1 with
// the caller's number and location; a press on the E911 screen's "911
// LINE 1" takes it, the QTI answers the take itself, the screen's ALI
// display shows the caller's location, RELEASE lets the call go, and the
// scenario goes on.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/support/WaitFor.h"
#include "tools/SampleConfig.h"

namespace {

// The scenario's parts: the script lines between its pauses, each part's
// lines joined for one control message.
std::vector<std::string> E911ScenarioParts(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> parts(1);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("pause ", 0) == 0) {
            parts.emplace_back();
        } else if (!line.empty() && line[0] != '#') {
            parts.back() += line + "\n";
        }
    }
    if (parts.back().empty()) {
        parts.pop_back();
    }
    return parts;
}

// The E911 screen's keys in the sample's order: the trunk cells, the ANI
// display, ANSWER CALL, RELEASE, the call queue, the ALI display.
constexpr const char* kE911TrunkCell = "1";
constexpr const char* kE911Release = "5";
// E1 is line 0 of the QTI at 0:8: "E911 ANI Received" and "ALI Data
// Received" carry its line key.
constexpr const char* kE1AniReceived = "notify 32908 65544";
constexpr const char* kE1AliReceived = "notify 32909 8";

// The caller's location record the scenario sends for E1: 382 characters,
// the header and the number, time and date, then fixed-width fields; as the
// probe reports it (a line break as \n).
std::string E1LocationShown() {
    static constexpr std::pair<size_t, std::string_view> kFields[] = {
        {0, "    (406)555-1212 14:25 12/15\\n"},
        {31, "100"},
        {39, "MAIN ST"},
        {71, "HELENA"},
        {90, "MT"},
        {135, "HELENA DINER"},
        {167, "KITCHEN"},
        {287, "HELENA POLICE"},
        {319, "HELENA FIRE"},
        {351, "ST JOHNS AMB"},
    };
    // One more character than the record: its carriage return shows as two.
    std::string record(383, ' ');
    for (const auto& [offset, text] : kFields) {
        record.replace(offset, text.size(), text);
    }
    return "ali shown " + record;
}

TEST(RackE911Call, TheScenariosCallIsTakenByItsKeyShowsTheLocationAndReleaseEndsIt) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 1}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(session.Root(), error)) << error;
    const std::vector<std::string> parts =
        E911ScenarioParts(std::filesystem::path(VEXL_SOURCE_DIR) / "scripts" / "rack-scenario");
    // FIRE busy, LINE 1 ringing, the E911 call, the callers hanging up.
    ASSERT_EQ(parts.size(), 4U);
    ASSERT_TRUE(session.StartRack({"0:1"})) << session.Describe();
    const std::string screen = (session.Root() / "GROUPS" / "SAMPLE" / "E911.SCN").string();
    CChildProcess& probe = session.StartProbe(0,
                                              {"--status", "on", "--screen", screen, "--screen-press",
                                               std::string(kE911TrunkCell) + "," + kE911Release},
                                              CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();

    for (size_t part = 0; part < 3; ++part) {
        ASSERT_EQ(session.Command(parts[part]), "ok") << session.Describe();
    }
    ASSERT_TRUE(WaitForProbeLine(probe, kE1AniReceived)) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, kE1AliReceived)) << session.Describe();

    // The press takes line 0 of the QTI; the card reports it on line here.
    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("screen press ") + kE911TrunkCell + " 1"))
        << session.Describe();
    EXPECT_TRUE(session.SentStarting("0:1", "00 08 00 01 5E 00 02 00")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "screen1 status 1 On Line")) << session.Describe();
    // The location that came with the call shows once it is taken.
    ASSERT_TRUE(WaitForProbeLine(probe, E1LocationShown())) << session.Describe();
    EXPECT_EQ(CProbeLines(probe).After("operator message "), std::vector<std::string>{})
        << session.Describe();

    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("screen press ") + kE911Release + " 1"))
        << session.Describe();
    EXPECT_TRUE(session.Sent("0:1", "00 08 00 01 5E 08 02 00 00")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "screen1 status 1 clear")) << session.Describe();

    // The callers hang up (E1 is idle already), and the next round's call
    // comes in on E1 again.
    ASSERT_EQ(session.Command(parts[3]), "ok") << session.Describe();
    ASSERT_EQ(session.Command(parts[2]), "ok") << session.Describe();
    EXPECT_TRUE(
        WaitFor([&probe] { return CProbeLines(probe).Count(kE1AniReceived) == 2; }, std::chrono::seconds(20)))
        << session.Describe();
    EXPECT_EQ(CProbeLines(probe).Count(E1LocationShown()), 1U) << session.Describe();
}

}  // namespace

// One position started against the rack: the whole road from the probe's
// worker threads through the card driver daemon to the rack's cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

constexpr const char* kOwnPic = "0:2";

// The SCP's PIC at cage 0 slot 2 and a TRC at slot 5.
std::vector<RackCardSpec> ScpAndTrc() {
    return {{"POS 1", kCardTypePic, 0, 2}, {"FIRE", kCardTypeTrc, 0, 5}};
}

// The states, the bottom status bar updates (32841) and the screens-ready
// notice (1041) in the order the probe reported them.
std::vector<std::string> Progress(const CChildProcess& probe) {
    std::vector<std::string> progress;
    const CProbeLines lines(probe);
    for (const std::string& line : lines.Lines()) {
        if (line.rfind("state ", 0) == 0 || line == "notify 32841 0" || line == "notify 1041 0") {
            progress.push_back(line);
        }
    }
    return progress;
}

TEST(RackStartUp, TheScpReachesRunningAndConfiguresItsCards) {
    CRackSession session(ScpAndTrc(), "POS 1");
    ASSERT_TRUE(session.StartRack({kOwnPic})) << session.Describe();
    CChildProcess& probe = session.StartProbe(0);
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();

    const std::vector<std::string> expected = {"state 0", "state 1",        "state 2",  "notify 32841 0",
                                               "state 4", "notify 32841 0", "state 6",  "state 7",
                                               "state 8", "notify 32841 0", "state 10", "notify 1041 0"};
    EXPECT_EQ(Progress(probe), expected) << session.Describe();

    // Logons of the CIC and the own PIC, the SCP's bid, the PIC's audio slot
    // table, the TRC's audio slot and its coming on line.
    for (const char* bytes :
         {"FF FE FF FE 8E 00 00", "FF FD FF FD 8E 00 00", "80 00 00 02 85 18 01 00",
          "00 02 00 02 84 10 12 00 03 00 00 00 02 40 02 1E 00 50 02 03 00 00 05 06 00",
          "00 05 00 02 84 00 04 06 00 00 00", "00 05 00 02 86 00 02 05 00", "00 05 00 02 82 10 00"}) {
        EXPECT_TRUE(session.Sent(kOwnPic, bytes)) << bytes << "\n" << session.Describe();
    }
    EXPECT_EQ(CProbeLines(probe).Count("notify 1041 0"), 1u) << session.Describe();
}

TEST(RackStartUp, ARackOfEveryCardTypeReachesRunning) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 2},
                          {"FIRE", kCardTypeTrc, 0, 3},
                          {"NORTH", kCardTypeTri, 0, 4},
                          {"LOGGER", kCardTypeAdc, 0, 6},
                          {"PHONE PATCH", kCardTypeTrTel, 0, 7},
                          {"LINES", kCardTypeQpl, 0, 8},
                          {"E911", kCardTypeQti, 0, 9}},
                         "POS 1");
    ASSERT_TRUE(session.StartRack({kOwnPic})) << session.Describe();
    CChildProcess& probe = session.StartProbe(0);
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();

    const CProbeLines lines(probe);
    EXPECT_TRUE(lines.Has("state 10")) << session.Describe();
    // No card timed out, failed its configuration or answered as another
    // type, and each came on line.
    for (const char* location : {"0x0003", "0x0004", "0x0006", "0x0007", "0x0008", "0x0009"}) {
        for (const int code : {124, 125, 126, 127, 136, 137, 138}) {
            const std::string line = "error raise " + std::to_string(code) + " " + location;
            EXPECT_FALSE(lines.Has(line)) << line << "\n" << session.Describe();
        }
    }
    for (const char* card : {"00 03", "00 04", "00 06", "00 07", "00 08", "00 09"}) {
        EXPECT_TRUE(session.Sent(kOwnPic, std::string(card) + " 00 02 82 10 00")) << card << "\n"
                                                                                  << session.Describe();
    }
}

// The own PIC stays silent until the rack is told, while the position runs,
// to let it answer: the notice goes up once and comes down when it answers.
TEST(RackStartUp, APicThatAnswersLateBringsThePositionOnLine) {
    CRackSession session(ScpAndTrc(), "POS 1");
    ASSERT_TRUE(session.StartRack({kOwnPic}, {"silent 0:2"})) << session.Describe();
    CChildProcess& probe = session.StartProbe(0);
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 32801 0")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "state 3")) << session.Describe();
    ASSERT_EQ(session.Command("answer 0:2"), "ok");
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();

    const CProbeLines lines(probe);
    EXPECT_EQ(lines.Count("notify 32801 0"), 1u) << session.Describe();
    EXPECT_EQ(lines.Count("error raise 134 0xFFFE"), 1u) << session.Describe();
    EXPECT_EQ(lines.Count("notify 32802 0"), 1u) << session.Describe();
    EXPECT_TRUE(lines.TookInOrder({3, 2, 4, 6, 7, 8, 10})) << session.Describe();
}

// A rack script that makes the start-up go wrong, what the position must do.
struct FailureCase {
    const char* name;  // the test's name
    std::vector<RackCardSpec> cards;
    std::vector<std::string> script;
    std::vector<std::string> probeOptions;
    std::string until;                                   // the probe line that ends the wait
    std::vector<std::pair<std::string, size_t>> counts;  // probe lines and how often they came
    std::vector<int> states;                             // states taken in this order
    std::vector<std::string> sent;                       // starts of packets the position sent
    // The time on the position's clock from each line `from` to the next
    // line `to` lies between `least` and `most` ms (one gap at least). State
    // 6 comes as the arbitration starts: its two windows of 3000 ms and the
    // 200 ms after it are over before the first card is started, and the own
    // PIC is started before the TRC.
    struct Gap {
        std::string from;
        std::string to;
        uint32_t least = 0;
        uint32_t most = 0;
    };
    std::vector<Gap> gaps = {};
};

std::vector<RackCardSpec> ScpTrcAndTri() {
    return {{"POS 1", kCardTypePic, 0, 2}, {"FIRE", kCardTypeTrc, 0, 5}, {"NORTH", kCardTypeTri, 0, 7}};
}

// A logon reply to the own PIC's address from the card at a slot.
std::string PicReplyFrom(const char* slot) {
    return std::string("on 0:2 8e/0 inject FF FD 30 ") + slot + " 8E 08 04 31 30 30 01";
}

// How the position goes on when the rack's cards fail it, one test a case.
const std::vector<FailureCase>& FailureCases() {
    static const std::vector<FailureCase> cases = {
        {"NoCicDemoMode",
         ScpAndTrc(),
         {"silent cic"},
         {"--cic-dialog", "demo"},
         "notify 1041 0",
         {{"dialog 138 1", 1}, {"error raise 131 0xFFFE", 1}, {"notify 1041 0", 1}, {"notify 32791 0", 0}},
         {0, 1, 9},
         {}},
        {"NoCicExit",
         ScpAndTrc(),
         {"silent cic"},
         {"--cic-dialog", "exit"},
         "notify 32791 0",
         {{"dialog 138 2", 1}, {"notify 32791 0", 1}, {"notify 1041 0", 0}, {"notify 32773 0", 0}},
         {0, 1},
         {}},
        {"NoCicDiagnostics",
         ScpAndTrc(),
         {"silent cic"},
         {"--cic-dialog", "diagnostics"},
         "notify 1041 0",
         {{"dialog 138 1002", 1}, {"notify 32773 0", 1}, {"notify 32791 0", 0}},
         {0, 1, 9},
         {}},
        // The start-up thread gets only a logon reply of another card.
        {"UnrelatedPacketsOnly",
         ScpAndTrc(),
         {"silent cic", "on cic 8e/0 inject FF FE 10 05 8E 08 04 31 30 30 01"},
         {"--cic-dialog", "demo"},
         "notify 1041 0",
         {{"dialog 138 1", 1}, {"error raise 131 0xFFFE", 1}},
         {0, 1, 9},
         {}},
        {"PicReplyToAnotherDestination",
         ScpAndTrc(),
         {"reply-to 0:2 0002", "on 0:2 8e/0 4 answer 0:2"},
         {},
         "notify 1041 0",
         {{"notify 32801 0", 1}, {"error raise 134 0xFFFE", 1}, {"notify 32802 0", 1}},
         {2, 3, 2, 3, 2, 3, 2, 4, 10},
         {"FF FD FF FD 8E 00 00"},
         {{"state 3", "state 3", 1000, 3000}}},
        {"UnknownPic",
         ScpAndTrc(),
         {"silent 0:2", PicReplyFrom("03")},
         {},
         "state 3",
         {{"error raise 132 0x0003", 1}, {"notify 32801 0", 1}},
         {0, 1, 2, 3},
         {}},
        {"OwnPicAddressHoldsAnotherCard",
         ScpAndTrc(),
         {"silent 0:2", PicReplyFrom("05")},
         {},
         "state 3",
         {{"error raise 133 0x0005", 1}, {"notify 32801 0", 1}},
         {0, 1, 2, 3},
         {}},
        // The walk goes on to the TRI after the silent TRC.
        {"SilentTrc",
         ScpTrcAndTri(),
         {"silent 0:5"},
         {},
         "notify 1041 0",
         {{"error raise 124 0x0005", 1}},
         {6, 7, 8, 10},
         {"00 05 00 02 8E 00 00", "00 07 00 02 8A 08 00"},
         {{"state 6", "error raise 124 0x0005", 7700, 10500}}},
        {"ConfigurationRequestUnanswered",
         ScpTrcAndTri(),
         {"on 0:5 89/1 silent 0:5"},
         {},
         "notify 1041 0",
         {{"error raise 125 0x0005", 1}},
         {6, 7, 8, 10},
         {"00 07 00 02 8A 08 00"},
         {{"state 6", "error raise 125 0x0005", 7700, 10500}}},
        {"ConfigurationBlockUnanswered",
         ScpTrcAndTri(),
         {"on 0:5 89/0 silent 0:5"},
         {},
         "notify 1041 0",
         {{"error raise 126 0x0005", 1}},
         {6, 7, 8, 10},
         {"00 05 00 02 89 00", "00 07 00 02 8A 08 00"},
         {{"state 6", "error raise 126 0x0005", 11200, 14000}}},
        {"ConfigurationProgrammingFailed",
         ScpTrcAndTri(),
         {"config-fail 0:5"},
         {},
         "notify 1041 0",
         {{"error raise 127 0x0005", 1}},
         {6, 7, 8, 10},
         {"00 07 00 02 8A 08 00"}},
        {"TrcAnsweringAsATri",
         ScpTrcAndTri(),
         {"hwid 0:5 2"},
         {},
         "notify 1041 0",
         {{"error raise 136 0x0005", 1}},
         {6, 7, 8, 10},
         {"00 07 00 02 8A 08 00"}},
        // The audio distribution card answers with the PIC's hardware id and is
        // given its settings.
        {"AdcAnsweringWithThePicId",
         {{"POS 1", kCardTypePic, 0, 2},
          {"FIRE", kCardTypeTrc, 0, 5},
          {"NORTH", kCardTypeTri, 0, 6},
          {"LOGGER", kCardTypeAdc, 0, 7}},
         {},
         {},
         "notify 1041 0",
         {{"error raise 136 0x0007", 0}, {"error raise 137 0x0007", 0}},
         {6, 7, 8, 10},
         {"00 07 00 02 8D 00 06", "00 07 00 02 82 10 00"}},
    };
    return cases;
}

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class RackFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RackFailure, ThePositionGoesOnAsItMust) {
    const FailureCase& c = GetParam();
    CRackSession session(c.cards, "POS 1");
    ASSERT_TRUE(session.StartRack({kOwnPic}, c.script)) << session.Describe();
    // A case that bounds the time between two lines runs the position's
    // clock at the slower speed: at 5 a bound's 2000 ms of room were only
    // 400 ms of real time for a loaded machine to keep the position waiting.
    CChildProcess& probe = session.StartProbe(
        0, c.probeOptions, c.gaps.empty() ? CRackSession::kSpeed : CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(probe, c.until)) << session.Describe();
    const CProbeLines lines(probe);
    for (const auto& [line, count] : c.counts) {
        EXPECT_EQ(lines.Count(line), count) << line << "\n" << session.Describe();
    }
    EXPECT_TRUE(lines.TookInOrder(c.states)) << session.Describe();
    for (const std::string& bytes : c.sent) {
        EXPECT_TRUE(session.SentStarting(kOwnPic, bytes)) << bytes << "\n" << session.Describe();
    }
    for (const FailureCase::Gap& gap : c.gaps) {
        const std::vector<uint32_t> times = lines.Gaps(gap.from, gap.to);
        EXPECT_FALSE(times.empty()) << gap.from << " .. " << gap.to << "\n" << session.Describe();
        for (const uint32_t ms : times) {
            EXPECT_GE(ms, gap.least) << gap.from << " .. " << gap.to << "\n" << session.Describe();
            EXPECT_LE(ms, gap.most) << gap.from << " .. " << gap.to << "\n" << session.Describe();
        }
    }
    if (c.until == "notify 32791 0") {
        EXPECT_EQ(probe.WaitForExit(std::chrono::seconds(10)), 0) << session.Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RackFailure, ::testing::ValuesIn(FailureCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// Two positions supervising the rack through their background diagnostics:
// the controlling position polls every card and position, reports a card
// that falls silent and hands its channel to the redundant partner, and the
// other position follows what it is told.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

// POS 1 (the configured SCP) and POS 2, and the redundant pair FIRE A (0:5,
// active) and FIRE B (0:6, standby).
std::vector<RackCardSpec> BackgroundDiagnosticsCards() {
    return {{"POS 1", kCardTypePic, 0, 1},
            {"POS 2", kCardTypePic, 0, 2},
            {"FIRE A", kCardTypeTrc, 0, 5},
            {"FIRE B", kCardTypeTrc, 0, 6}};
}

// (failed card << 16) | new active card, as the switch notifications carry.
const std::string kSwitchToFireB = "notify 32830 " + std::to_string(0x0005 << 16 | 0x0006);

// The errors a probe raised and did not clear since, as "CODE 0xLOCATION".
std::set<std::string> StandingErrors(const CChildProcess& probe) {
    std::set<std::string> standing;
    const CProbeLines lines(probe);
    for (const std::string& line : lines.Lines()) {
        std::istringstream words(line);
        std::string error;
        std::string verb;
        std::string first;
        std::string second;
        words >> error >> verb >> first >> second;
        if (error != "error") {
            continue;
        }
        if (verb == "raise") {
            standing.insert(first + " " + second);
        } else if (verb == "clear") {
            standing.erase(first + " " + second);
        } else if (verb == "clear-all") {
            // Self-test errors stay; the rack's cards report none.
            std::erase_if(standing, [&](const std::string& entry) { return entry.ends_with(" " + first); });
        }
    }
    return standing;
}

// Waits up to `limit` until the probe has no standing error.
bool WaitForNoStandingError(const CChildProcess& probe, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!StandingErrors(probe).empty()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

class RackBackgroundDiagnostics : public ::testing::Test {
protected:
    RackBackgroundDiagnostics() : m_session(BackgroundDiagnosticsCards(), "POS 1") {}

    // Starts both positions with card polling on; true once both run and the
    // SCP polls FIRE A.
    bool StartBoth(const RackDiagSettings& settings, const std::vector<std::string>& firstOptions = {},
                   const std::vector<std::string>& otherOptions = {},
                   const std::vector<std::string>& script = {}) {
        std::string error;
        if (!m_session.Ready() || !PairRackCards(m_session.Root(), "FIRE A", "FIRE B", error) ||
            !WriteRackDiagSettings(m_session.Root(), settings) ||
            !m_session.StartRack({"0:1", "0:2"}, script)) {
            return false;
        }
        m_scp = &m_session.StartProbe(0, firstOptions, CRackSession::kFeatureSpeed);
        m_other = &m_session.StartProbe(1, otherOptions, CRackSession::kFeatureSpeed);
        if (!WaitForProbeLine(*m_scp, "state 10") || !WaitForProbeLine(*m_other, "state 10")) {
            return false;
        }
        // The first cycle starts 10 s after supervision resumed.
        return SentWithin("0:1", "00 05 00 01 91 00 00", 4);
    }

    // Whether the position sent the packet, waiting `tries` times the
    // session's transcript wait.
    bool SentWithin(const std::string& pic, const std::string& bytes, int tries) const {
        for (int n = 0; n < tries; ++n) {
            if (m_session.Sent(pic, bytes)) {
                return true;
            }
        }
        return false;
    }

    CRackSession m_session;
    CChildProcess* m_scp = nullptr;
    CChildProcess* m_other = nullptr;
};

TEST_F(RackBackgroundDiagnostics, ASilentTrcIsReportedAndItsPartnerTakesOverEverywhere) {
    ASSERT_TRUE(StartBoth({.cardPolling = true})) << m_session.Describe();
    // The SCP also polls the other position, which answers every position.
    EXPECT_TRUE(m_session.Sent("0:1", "00 02 00 01 92 00 00")) << m_session.Describe();
    EXPECT_TRUE(m_session.Sent("0:2", "80 00 00 02 92 08 00")) << m_session.Describe();

    ASSERT_EQ(m_session.Command("silent 0:5"), "ok");
    ASSERT_TRUE(WaitForProbeLine(*m_scp, "error raise 201 0x0005")) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(*m_scp, kSwitchToFireB)) << m_session.Describe();
    EXPECT_TRUE(CProbeLines(*m_scp).Has("notify 32828 5")) << m_session.Describe();
    // Every position hears that the card is lost (with its hardware id) ...
    EXPECT_TRUE(m_session.SentStarting("0:1", "80 00 00 01 94 08 07 00 05 10")) << m_session.Describe();
    // ... the failed card goes standby and its partner active, on the cards
    // and at every position ...
    for (const char* order : {"00 05 00 01 86 08 02 05 00", "80 00 00 01 86 08 02 05 00",
                              "00 06 00 01 86 00 02 06 00", "80 00 00 01 86 00 02 06 00"}) {
        EXPECT_TRUE(m_session.Sent("0:1", order)) << order << "\n" << m_session.Describe();
    }
    // ... and the own PIC learns the new card's select and volume state.
    EXPECT_TRUE(m_session.SentStarting("0:1", "FF FD 00 01 51 00 04 00 06")) << m_session.Describe();
    // The other position records the loss and follows the order.
    ASSERT_TRUE(WaitForProbeLine(*m_other, kSwitchToFireB)) << m_session.Describe();
    EXPECT_TRUE(CProbeLines(*m_other).Has("error raise 201 0x0005")) << m_session.Describe();
    EXPECT_TRUE(CProbeLines(*m_other).Has("notify 32828 5")) << m_session.Describe();

    // The card answers again: ready, every position told, its errors cleared
    // (its self-test ones kept at the SCP).
    ASSERT_EQ(m_session.Command("answer 0:5"), "ok");
    ASSERT_TRUE(WaitForProbeLine(*m_scp, "notify 32834 5")) << m_session.Describe();
    // The clearing is logged a moment after the notification.
    EXPECT_TRUE(WaitForProbeLine(*m_scp, "error clear-all 0x0005 keep-self-test 1")) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", "80 00 00 01 94 08 07 01 05 00")) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(*m_other, "notify 32834 5")) << m_session.Describe();
    EXPECT_TRUE(WaitForProbeLine(*m_other, "error clear-all 0x0005 keep-self-test 0"))
        << m_session.Describe();
    // It stays the standby card: no switch back.
    EXPECT_EQ(CProbeLines(*m_scp).Count(kSwitchToFireB), 1u) << m_session.Describe();
}

// How often the transcript holds a packet that the position at `pic` sent
// and that starts with `bytes`.
size_t SentStartingCount(const CRackSession& session, const std::string& pic, const std::string& bytes) {
    const std::string start = pic + " -> " + bytes;
    size_t count = 0;
    for (const std::string& line : session.Transcript()) {
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    }
    return count;
}

// A Transmit key held on FIRE A at the SCP (0) or at the other position (1).
class RackHeldTransmit : public RackBackgroundDiagnostics, public ::testing::WithParamInterface<int> {};

TEST_P(RackHeldTransmit, OnAFailingTrcEndsIdleAndKeysThePartnerOnlyWhenPressed) {
    const int holder = GetParam();
    const std::string pic = holder == 0 ? "0:1" : "0:2";
    const std::string own = holder == 0 ? "00 01" : "00 02";
    // Each card of the pair answers a key from that position with a busy
    // report of its transmit, and an unkey with a free report.
    std::vector<std::string> script;
    for (const std::string card : {"05", "06"}) {
        script.push_back("every 0:" + card.substr(1) + " 01/1 inject " + own + " 10 " + card +
                         " 21 08 04 00 " + own + " 00");
        script.push_back("every 0:" + card.substr(1) + " 00/0 inject " + own + " 10 " + card +
                         " 21 00 04 00 " + own + " 00");
    }
    const std::vector<std::string> transmit{"--status", "on", "--transmit", "5"};
    ASSERT_TRUE(StartBoth({.cardPolling = true}, holder == 0 ? transmit : std::vector<std::string>{},
                          holder == 1 ? transmit : std::vector<std::string>{}, script))
        << m_session.Describe();
    CChildProcess& probe = holder == 0 ? *m_scp : *m_other;
    const std::string keyFireA = "00 05 " + own + " 01 08 07";
    const std::string unkeyFireA = "00 05 " + own + " 00 00 03";
    const std::string keyFireB = "00 06 " + own + " 01 08 07";
    const std::string unkeyFireB = "00 06 " + own + " 00 00 03";

    // Transmit held on FIRE A.
    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, "transmit state 4")) << m_session.Describe();
    ASSERT_TRUE(m_session.SentStarting(pic, keyFireA)) << m_session.Describe();

    // FIRE A falls silent: FIRE B takes the channel over, and the channel's
    // transmit starts again from idle there.
    ASSERT_EQ(m_session.Command("silent 0:5"), "ok");
    ASSERT_TRUE(WaitForProbeLine(probe, kSwitchToFireB)) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "transmit state 0")) << m_session.Describe();

    // Let go, the key shows released and nothing is sent for it: FIRE B was
    // never keyed, FIRE A is gone.
    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, "transmit key shown 0")) << m_session.Describe();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(SentStartingCount(m_session, pic, keyFireB), 0u) << m_session.Describe();
    EXPECT_EQ(SentStartingCount(m_session, pic, unkeyFireB), 0u) << m_session.Describe();
    EXPECT_EQ(SentStartingCount(m_session, pic, unkeyFireA), 0u) << m_session.Describe();
    EXPECT_EQ(CProbeLines(probe).Count("transmit state 1"), 0u) << m_session.Describe();

    // Pressed again, the key keys FIRE B and its release unkeys it.
    probe.Signal(SIGUSR1);
    ASSERT_TRUE(m_session.SentStarting(pic, keyFireB)) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "transmit state 4")) << m_session.Describe();
    probe.Signal(SIGUSR1);
    ASSERT_TRUE(m_session.SentStarting(pic, unkeyFireB)) << m_session.Describe();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CProbeLines(probe).Count("transmit state 0") < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(CProbeLines(probe).Count("transmit state 0"), 2u) << m_session.Describe();
    EXPECT_EQ(SentStartingCount(m_session, pic, keyFireA), 1u) << m_session.Describe();
}

INSTANTIATE_TEST_SUITE_P(AtEitherPosition, RackHeldTransmit, ::testing::Values(0, 1));

TEST_F(RackBackgroundDiagnostics, EveryCardSilentThenBackLeavesNoError) {
    ASSERT_TRUE(StartBoth({.cardPolling = true})) << m_session.Describe();
    // The cards of the map first, then the SCP's own interface card and PIC
    // (while its CIC is silent the cycle goes no further than the CIC).
    ASSERT_EQ(m_session.Command("silent 0:2\nsilent 0:5\nsilent 0:6"), "ok");
    for (const char* line : {"error raise 201 0x0002", "error raise 201 0x0005", "error raise 201 0x0006"}) {
        ASSERT_TRUE(WaitForProbeLine(*m_scp, line)) << line << "\n" << m_session.Describe();
    }
    ASSERT_EQ(m_session.Command("silent cic@0:1"), "ok");
    ASSERT_TRUE(WaitForProbeLine(*m_scp, "error raise 131 0xFFFE")) << m_session.Describe();
    ASSERT_EQ(m_session.Command("answer cic@0:1\nsilent 0:1"), "ok");
    ASSERT_TRUE(WaitForProbeLine(*m_scp, "error raise 134 0x0001")) << m_session.Describe();

    ASSERT_EQ(m_session.Command("answer 0:1\nanswer 0:2\nanswer 0:5\nanswer 0:6"), "ok");
    for (const char* line : {"notify 32834 5", "notify 32834 6"}) {
        ASSERT_TRUE(WaitForProbeLine(*m_scp, line)) << line << "\n" << m_session.Describe();
        ASSERT_TRUE(WaitForProbeLine(*m_other, line)) << line << "\n" << m_session.Describe();
    }
    // The other position's PIC is announced back by that position itself.
    using namespace std::chrono_literals;
    EXPECT_TRUE(WaitForNoStandingError(*m_scp, 20s)) << m_session.Describe();
    EXPECT_TRUE(WaitForNoStandingError(*m_other, 20s)) << m_session.Describe();
}

TEST_F(RackBackgroundDiagnostics, AResetCardIsStartedAgainByTheScp) {
    ASSERT_TRUE(StartBoth({.cardPolling = true})) << m_session.Describe();
    const std::string logon = "00 05 00 01 8E 00 00";
    const size_t before = m_session.SentCount("0:1", logon);

    // FIRE A resets: its polls answer "not logged on" until it is logged on
    // again, which the SCP's start-up does while it runs.
    ASSERT_EQ(m_session.Command("reset 0:5"), "ok");
    ASSERT_TRUE(WaitForProbeLine(*m_scp, "error raise 502 0x0005")) << m_session.Describe();
    const auto deadline = std::chrono::steady_clock::now() + CRackSession::kTranscriptWait;
    while (m_session.SentCount("0:1", logon) == before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_GT(m_session.SentCount("0:1", logon), before) << m_session.Describe();
}

TEST_F(RackBackgroundDiagnostics, WithoutItsScpAnotherPositionSupervisesUntilTheScpIsBack) {
    using namespace std::chrono_literals;
    // The hand-over takes more than a minute of the positions' time, well
    // inside the probes' own time limit.
    ASSERT_TRUE(StartBoth({.cardPolling = true})) << m_session.Describe();
    // The SCP polls the other position, which may then contend.
    ASSERT_TRUE(m_session.Sent("0:2", "80 00 00 02 92 08 00")) << m_session.Describe();
    m_scp->Signal(SIGTERM);
    m_scp->WaitForExit(10s);

    // 30 s without a sign of the SCP: the other announces itself (not SCP,
    // not temporary), and 5 s later it is the temporary SCP.
    ASSERT_TRUE(SentWithin("0:2", "80 00 00 02 88 00 08 00 00 00 00 00 00 00 00", 6)) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(*m_other, "notify 32936 0", 30s)) << m_session.Describe();
    EXPECT_TRUE(CProbeLines(*m_other).Has("error raise 405 0x0002")) << m_session.Describe();
    // It supervises: polls the cards, keeps alive, finds the SCP gone.
    EXPECT_TRUE(m_session.Sent("0:2", "00 05 00 02 91 00 00")) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(*m_other, "error raise 410 0x0001", 30s)) << m_session.Describe();
    EXPECT_TRUE(SentWithin("0:2", "80 00 00 02 88 18 00", 3)) << m_session.Describe();

    // The SCP comes back and takes over: the temporary SCP gives the role up.
    CChildProcess& back = m_session.StartProbe(0, {}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(back, "state 10", 30s)) << m_session.Describe();
    ASSERT_TRUE(m_session.Sent("0:1", "80 00 00 01 88 08 00")) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(*m_other, "error clear 405 0x0002", 20s)) << m_session.Describe();
    EXPECT_GE(CProbeLines(*m_other).Count("notify 32841 0"), 1u) << m_session.Describe();
}

// How many bus tests the position at `pic` started on the TRC at 0:5.
size_t BusTestStarts(const CRackSession& session, const std::string& pic) {
    const std::string start = pic + " -> 00 05 00 01 90 00 02 01";
    size_t count = 0;
    for (const std::string& line : session.Transcript()) {
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    }
    return count;
}

// Waits up to `limit` for the position at 0:1 to start one more bus test
// than `before`.
bool WaitForBusTestStart(const CRackSession& session, size_t before, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (BusTestStarts(session, "0:1") <= before) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST_F(RackBackgroundDiagnostics, ADialWaitsForTheRunningBusTestToStop) {
    using namespace std::chrono_literals;
    ASSERT_TRUE(StartBoth({.cardPolling = true, .busTest = true}, {"--dial-hold", "on"}))
        << m_session.Describe();
    // Every bus of FIRE A fails, so each test runs its whole second, and the
    // card's answers (the "stopped" among them) come 600 ms late.
    ASSERT_EQ(m_session.Command("bus-fail 0:5 1\nbus-fail 0:5 2\nbus-fail 0:5 3\nbus-fail 0:5 4\n"
                                "bus-fail 0:5 5\nbus-fail 0:5 6\nbus-fail 0:5 7\nbus-fail 0:5 8\n"
                                "delay 0:5 600"),
              "ok");
    ASSERT_TRUE(WaitForBusTestStart(m_session, BusTestStarts(m_session, "0:1"), 20s)) << m_session.Describe();
    m_scp->Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(*m_scp, "dial hold")) << m_session.Describe();
    // The dial is not told "OK To Dial" at once but when the card says the
    // test stopped.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (CProbeLines(*m_scp).Gaps("dial hold", "notify 32856 0").empty() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    const auto gaps = CProbeLines(*m_scp).Gaps("dial hold", "notify 32856 0");
    ASSERT_EQ(gaps.size(), 1u) << m_session.Describe();
    EXPECT_GE(gaps[0], 800u) << m_session.Describe();

    // While held no test starts; released, they start again.
    const size_t held = BusTestStarts(m_session, "0:1");
    std::this_thread::sleep_for(6s);  // 12 s of the positions' time: more than the 8 s between tests
    EXPECT_EQ(BusTestStarts(m_session, "0:1"), held) << m_session.Describe();
    m_scp->Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(*m_scp, "dial release")) << m_session.Describe();
    EXPECT_TRUE(WaitForBusTestStart(m_session, held, 10s)) << m_session.Describe();
}

}  // namespace

// The statistics on the rack: the controlling position counts what a
// channel reports (its call light, and its busy while a position
// transmits) and prints the report on the statistics printer of a PIC; a
// position that starts later is handed the counts with its initialization
// and shows them in its own report.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

// POS 1 (the configured SCP, its PIC holding the statistics printer), POS 2
// and the channel FIRE A.
std::vector<RackCardSpec> StatisticsCards() {
    return {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"FIRE A", kCardTypeTrc, 0, 5}};
}

// FIRE A (hardware id 1, card 0:5) reports to the position at 0:1: its call
// light on, two seconds later off; then busy, transmitted by POS 1 (card
// index 1), and two seconds later free.
const char* const kFireAReports =
    "inject to 0:1 FF FD 10 05 20 08 01 00\n"
    "wait 2000\n"
    "inject to 0:1 FF FD 10 05 20 00 01 00\n"
    "inject to 0:1 FF FD 10 05 21 08 04 01 00 01 00\n"
    "wait 2000\n"
    "inject to 0:1 FF FD 10 05 21 00 04 01 00 01 00";

// The positions' clocks read mid-hour: the end of an hour clears the counts
// and drops an event running across it.
const char* const kMidHour = "10:20";

// The report lines counting one event in the HOUR column (the count right
// in five places; the time of about two seconds is not checked), as the
// store writes them: FIRE A's receive and transmit lines, and POS 1's
// transmit line.
const char* const kCountedOnce[] = {"FIRE A        Rx        1    0:00:0",
                                    "              Tx        1    0:00:0",
                                    "POS 1         Tx        1    0:00:0"};

// Whether one of `lines` starts with `start`.
bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines) {
        if (line.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

// What the rack's statistics printer at 0:1 printed so far.
std::vector<std::string> Printed(const CRackSession& session) {
    const std::string note = "# printer 0:1: ";
    std::vector<std::string> printed;
    for (const std::string& line : session.Transcript()) {
        if (line.rfind(note, 0) == 0) {
            printed.push_back(line.substr(note.size()));
        }
    }
    return printed;
}

TEST(RackStatistics, TheControllingPositionCountsAndPrintsAndALaterPositionGetsTheCounts) {
    using namespace std::chrono_literals;
    CRackSession session(StatisticsCards(), "POS 1");
    std::string error;
    ASSERT_TRUE(session.Ready()) << session.Error();
    ASSERT_TRUE(SetRackPrinters(session.Root(), "", "POS 1", error)) << error;
    ASSERT_TRUE(session.StartRack({"0:1", "0:2"})) << session.Describe();
    CChildProcess& scp =
        session.StartProbe(0, {"--status", "on", "--statistics", "print", "--wall-clock", kMidHour},
                           CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(scp, "state 10")) << session.Describe();

    ASSERT_EQ(session.Command(kFireAReports), "ok");
    const auto injected = std::chrono::steady_clock::now() + 10s;
    while (!HasLineStarting(session.Transcript(), "0:1 <- FF FD 10 05 21 00 04 01 00 01 00") &&
           std::chrono::steady_clock::now() < injected) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(HasLineStarting(session.Transcript(), "0:1 <- FF FD 10 05 21 00 04 01 00 01 00"))
        << session.Describe();
    // The receive thread hands the last report to the status thread a little
    // after the rack sent it.
    std::this_thread::sleep_for(500ms);

    // Print, as the statistics dialog asks for it: the controlling position
    // prints the report a line at a time on the PIC's printer.
    scp.Signal(SIGUSR1);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!HasLineStarting(Printed(session), "Total Tel") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    const std::vector<std::string> printed = Printed(session);
    ASSERT_TRUE(HasLineStarting(printed, "Statistics Report    ")) << session.Describe();
    for (const char* counted : kCountedOnce) {
        EXPECT_TRUE(HasLineStarting(printed, counted)) << counted << "\n" << session.Describe();
    }
    EXPECT_TRUE(HasLineStarting(printed, "Total Rx                1    0:00:0")) << session.Describe();
    // POS 2 has not transmitted.
    EXPECT_TRUE(HasLineStarting(printed, "POS 2         Tx        0        :00")) << session.Describe();
    // The report prints condensed: its lines keep every period, MONTH the last.
    EXPECT_TRUE(std::ranges::any_of(printed, [](const std::string& line) {
        return line.find("       MONTH") != std::string::npos;
    })) << session.Describe();
    for (const std::string& line : printed) {
        if (line.starts_with("POS 1         Tx        1")) {
            // Name, "Tx", then count and time for each of the five periods.
            std::istringstream fields(line.substr(14));
            const std::vector<std::string> words{std::istream_iterator<std::string>(fields),
                                                 std::istream_iterator<std::string>()};
            EXPECT_EQ(words.size(), 11U) << line;
        }
    }

    // POS 2 starts now: the controlling position hands it every record
    // (the statistics of its initialization), and its own report counts
    // what happened before it ran.
    CChildProcess& later = session.StartProbe(
        1, {"--status", "on", "--statistics", "show", "--wall-clock", kMidHour}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(later, "state 10")) << session.Describe();
    EXPECT_TRUE(session.SentStarting("0:1", "00 02 00 01 94 20")) << session.Describe();
    later.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(later, "statistics end")) << session.Describe();
    const std::vector<std::string> shown = CProbeLines(later).After("statistics ");
    for (const char* counted : kCountedOnce) {
        EXPECT_TRUE(HasLineStarting(shown, counted)) << counted << "\n" << session.Describe();
    }
}

}  // namespace

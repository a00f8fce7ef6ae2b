// A Transmit key pressed and released at a position against the rack: the
// key and unkey reach the channel's card, whose busy and free reports come
// back through the status thread and move the channel's request state.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

// The request states the probe reported, in order.
std::vector<std::string> TransmitStates(const CChildProcess& probe) {
    return CProbeLines(probe).After("transmit state ");
}

// FIRE answers a key (01/1) with a busy report of this position's transmit
// and an unkey (00/0) with a free report.
const std::vector<std::string> kBusyOnKeyScript{"every 0:5 01/1 inject 00 01 10 05 21 08 04 00 00 01 00",
                                                "every 0:5 00/0 inject 00 01 10 05 21 00 04 00 00 01 00"};

TEST(RackTransmit, AKeyedChannelFollowsItsCardsBusyAndFreeReports) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 1}, {"FIRE", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.StartRack({"0:1"}, kBusyOnKeyScript)) << session.Describe();
    CChildProcess& probe = session.StartProbe(0, {"--status", "on", "--transmit", "5"});
    ASSERT_TRUE(WaitForProbeLine(probe, "state 10")) << session.Describe();

    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, "transmit state 4")) << session.Describe();
    EXPECT_TRUE(session.SentStarting("0:1", "00 05 00 01 01 08 07 00 00 00 00 00 00")) << session.Describe();
    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, "transmit state 0")) << session.Describe();
    EXPECT_TRUE(session.SentStarting("0:1", "00 05 00 01 00 00 03 00 00")) << session.Describe();
    EXPECT_EQ(TransmitStates(probe), (std::vector<std::string>{"2", "4", "1", "0"})) << session.Describe();
    EXPECT_TRUE(CProbeLines(probe).Has("transmit press 1")) << session.Describe();
}

// The same road from a channel cell: its activity line shows "Xmit" (170)
// while the card reports the channel busy from this position, then blank.
TEST(RackTransmit, AChannelCellShowsXmitWhileItsChannelIsKeyedThenBlank) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 1}, {"FIRE", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.StartRack({"0:1"}, kBusyOnKeyScript)) << session.Describe();
    CChildProcess& probe = session.StartProbe(0, {"--status", "on", "--transmit", "5", "--key", "cell"});
    ASSERT_TRUE(WaitForProbeLine(probe, "state 10")) << session.Describe();

    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, "cell activity 170")) << session.Describe();
    EXPECT_TRUE(session.SentStarting("0:1", "00 05 00 01 01 08 07 00 00 00 00 00 00")) << session.Describe();
    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, "transmit state 0")) << session.Describe();
    EXPECT_TRUE(session.SentStarting("0:1", "00 05 00 01 00 00 03 00 00")) << session.Describe();
    EXPECT_EQ(TransmitStates(probe), (std::vector<std::string>{"2", "4", "1", "0"})) << session.Describe();
    EXPECT_EQ(CProbeLines(probe).After("cell activity "), (std::vector<std::string>{"170", "179"}))
        << session.Describe();
}

}  // namespace

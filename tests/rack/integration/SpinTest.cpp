// A position that waits (to be initialized, or for packets while it runs)
// sleeps on its queue: its process takes little processor time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

using namespace std::chrono_literals;

// A real second of watching; a thread that spins takes all of it, one that
// waits a few milliseconds.
constexpr auto kWatch = 1000ms;
constexpr long kMostCpuMs = 300;

// The processor time (user and system) the process took so far, in ms.
long CpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis: state is field 3,
    // utime 14 and stime 15.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) {
            utime = std::stol(field);
        } else if (n == 15) {
            stime = std::stol(field);
        }
    }
    return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

long CpuMsOver(const CChildProcess& probe) {
    const long before = CpuMs(probe.Pid());
    std::this_thread::sleep_for(kWatch);
    return CpuMs(probe.Pid()) - before;
}

TEST(RackWaiting, ARunningPositionDoesNotSpin) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 2}, {"FIRE", kCardTypeTrc, 0, 5}}, "POS 1");
    ASSERT_TRUE(session.StartRack({"0:2"})) << session.Describe();
    CChildProcess& probe = session.StartProbe(0);
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();
    EXPECT_LT(CpuMsOver(probe), kMostCpuMs) << session.Describe();
}

// A running system answers the position's bid with 2: it waits to be
// initialized, which here never comes.
TEST(RackWaiting, APositionWaitingToBeInitializedDoesNotSpin) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}}, "");
    ASSERT_TRUE(session.StartRack({"0:2"})) << session.Describe();
    CChildProcess& probe = session.StartProbe(0);
    ASSERT_TRUE(WaitForProbeLine(probe, "state 4")) << session.Describe();
    ASSERT_EQ(session.Command("inject to 0:2 00 02 00 01 85 10 01 02"), "ok") << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(probe, "state 5")) << session.Describe();
    EXPECT_LT(CpuMsOver(probe), kMostCpuMs) << session.Describe();
    EXPECT_FALSE(CProbeLines(probe).Has("state 7")) << session.Describe();
}

}  // namespace

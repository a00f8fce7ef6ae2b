// The scheduling the daemon's threads ask for: the best the process may
// have, and never a failure when nothing better is permitted.
#include "cicdev/CThreadScheduling.h"
#include "tests/support/CTempDir.h"
#include "tests/support/driver/CCicDevTestDaemon.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The unprivileged user the children below become.
constexpr uid_t kNobody = 65534;

// In a child: drops every privilege and leaves the process the given
// real-time priority and nice limits.
void BecomeUnprivileged(rlim_t realTimeLimit, rlim_t niceLimit) {
    const rlimit realTime{realTimeLimit, realTimeLimit};
    const rlimit nice{niceLimit, niceLimit};
    if (::setrlimit(RLIMIT_RTPRIO, &realTime) != 0 || ::setrlimit(RLIMIT_NICE, &nice) != 0 ||
        ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        std::fprintf(stderr, "could not drop privileges\n");
        std::_Exit(2);
    }
}

// Whether this process may raise a hard resource limit (CAP_SYS_RESOURCE).
bool CanRaiseLimits() {
    rlimit kept{};
    ::getrlimit(RLIMIT_NICE, &kept);
    if (kept.rlim_max == RLIM_INFINITY) {
        return true;
    }
    rlimit raised = kept;
    raised.rlim_max += 1;
    const bool raisedIt = ::setrlimit(RLIMIT_NICE, &raised) == 0;
    ::setrlimit(RLIMIT_NICE, &kept);
    return raisedIt;
}

// Whether the calling thread runs as the result says.
bool ThreadRunsAs(const CThreadScheduling& scheduling) {
    sched_param param{};
    int policy = 0;
    ::pthread_getschedparam(::pthread_self(), &policy, &param);
    if (scheduling.m_kind == CThreadScheduling::EKind::realTime) {
        return policy == SCHED_FIFO && param.sched_priority == scheduling.m_nValue;
    }
    return policy == SCHED_OTHER &&
           ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())) == scheduling.m_nValue;
}

// The nice value the suite was started with (`nice` may have raised it): an
// unprivileged thread can go no lower than its limit allows, and never
// needs to go higher than this.
int StartingNice() {
    errno = 0;
    const int value = ::getpriority(PRIO_PROCESS, 0);
    return value == -1 && errno != 0 ? 0 : value;
}

}  // namespace

TEST(CThreadSchedulingTest, TakesTheBestSchedulingTheProcessMayHave) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to set the limits and drop privileges";
    }
    using EKind = CThreadScheduling::EKind;
    struct CCase {
        const char* m_name;
        bool m_bDrop;
        rlim_t m_realTimeLimit;
        rlim_t m_niceLimit;
        EKind m_kind;
        int m_nValue;
        int m_nAsked = CThreadScheduling::kRealTimePriority;
    };
    // A nice limit of 25 permits nice -5: better than where the suite
    // started unless it already runs at -5 or lower.
    const int start = StartingNice();
    const bool niceHelps = start > -5;
    const CCase cases[] = {
        {"privileged", false, 0, 0, EKind::realTime, CThreadScheduling::kRealTimePriority},
        {"real-time up to its limit", true, 5, 0, EKind::realTime, 5},
        {"real-time limit above the priority asked", true, 50, 0, EKind::realTime,
         CThreadScheduling::kRealTimePriority},
        {"nice down to its limit", true, 0, 25, niceHelps ? EKind::nice : EKind::normal,
         niceHelps ? -5 : start},
        {"nothing better permitted", true, 0, 0, EKind::normal, start},
        {"a lower priority asked", false, 0, 0, EKind::realTime, CThreadScheduling::kReceiverPriority,
         CThreadScheduling::kReceiverPriority},
        {"real-time limit between the two", true, 7, 0, EKind::realTime, CThreadScheduling::kReceiverPriority,
         CThreadScheduling::kReceiverPriority},
    };
    // A limit above the hard one cannot be set without CAP_SYS_RESOURCE;
    // such a case is left out where the test runs without it.
    rlimit realTimeHard{};
    rlimit niceHard{};
    ::getrlimit(RLIMIT_RTPRIO, &realTimeHard);
    ::getrlimit(RLIMIT_NICE, &niceHard);
    const bool raiseLimits = CanRaiseLimits();
    for (const CCase& test : cases) {
        if (test.m_bDrop && !raiseLimits &&
            (test.m_realTimeLimit > realTimeHard.rlim_max || test.m_niceLimit > niceHard.rlim_max)) {
            std::printf("left out here (the limits cannot be raised): %s\n", test.m_name);
            continue;
        }
        EXPECT_EXIT(
            {
                if (test.m_bDrop) {
                    BecomeUnprivileged(test.m_realTimeLimit, test.m_niceLimit);
                }
                const CThreadScheduling got = CThreadScheduling::RaiseCallingThread(test.m_nAsked);
                const bool ok =
                    got.m_kind == test.m_kind && got.m_nValue == test.m_nValue && ThreadRunsAs(got);
                std::fprintf(stderr, "%s\n", got.Describe().c_str());
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << test.m_name;
    }
}

TEST(CThreadSchedulingTest, TheDaemonServesWithoutPermissionAndSaysHowItRuns) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to drop privileges";
    }
    // The child runs as nobody, and its daemon makes its folder under TMPDIR:
    // a folder nobody owns is given, whoever may write the suite's own.
    const CTempDir home;
    ASSERT_EQ(::chown(home.Path().c_str(), kNobody, kNobody), 0);
    EXPECT_EXIT(
        {
            ::setenv("TMPDIR", home.Path().c_str(), 1);
            BecomeUnprivileged(0, 0);
            CCicDevTestDaemon daemon(COvandraRxQueue::kDefaultCapacity,
                                     CCicDevTestDaemon::EScheduling::raised);
            const CThreadScheduling& scheduling = daemon.Daemon().Scheduling();
            std::fprintf(stderr, "%s\n", scheduling.Describe().c_str());
            std::_Exit(daemon.Started() && scheduling.m_kind == CThreadScheduling::EKind::normal ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "normal priority, nice " + std::to_string(StartingNice()) + " ");
}

TEST(CThreadSchedulingTest, TheDaemonRaisesItsServingThreadOnlyWhenAsked) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root for real-time scheduling";
    }
    using EScheduling = CCicDevTestDaemon::EScheduling;
    {
        CCicDevTestDaemon daemon;
        ASSERT_TRUE(daemon.Started());
        EXPECT_EQ(daemon.Daemon().Scheduling().m_kind, CThreadScheduling::EKind::inherited);
    }
    CCicDevTestDaemon daemon(COvandraRxQueue::kDefaultCapacity, EScheduling::raised);
    ASSERT_TRUE(daemon.Started());
    EXPECT_EQ(daemon.Daemon().Scheduling().m_kind, CThreadScheduling::EKind::realTime);
}

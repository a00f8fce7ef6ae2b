/*
 * Raises the calling thread by falling through ever weaker means: real-time at the priority asked
 * for, real-time at the process limit, then the lowest nice value granted. The first that succeeds
 * is returned with the value in force, which Describe turns into text for the log. A refusal only
 * leads to the next step.
 */
#include "cicdev/CThreadScheduling.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

bool TrySchedFifo(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param) == 0;
}

}  // namespace

CThreadScheduling CThreadScheduling::RaiseCallingThread(int priority) {
    if (TrySchedFifo(priority)) {
        return {EKind::realTime, priority};
    }
    // Without the privilege a process may still use real-time priorities up
    // to its RLIMIT_RTPRIO.
    rlimit limit{};
    // A limit at or above the priority is not tried, as the first attempt already covered it.
    // Asked for 10 with a limit of 5, the thread gets 5.
    if (::getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur >= 1 &&
        limit.rlim_cur < static_cast<rlim_t>(priority) && TrySchedFifo(static_cast<int>(limit.rlim_cur))) {
        return {EKind::realTime, static_cast<int>(limit.rlim_cur)};
    }
    // The nice value of this thread alone; the lowest one permitted wins.
    const auto thread = static_cast<id_t>(::gettid());
    // -1 is also a valid nice value, so only errno, cleared first, tells it from a failure.
    errno = 0;
    int current = ::getpriority(PRIO_PROCESS, thread);
    if (current == -1 && errno != 0) {
        current = 0;
    }
    // Stops short of the current value, so the thread is never made nicer than it was.
    for (int value = -20; value < current; ++value) {
        if (::setpriority(PRIO_PROCESS, thread, value) == 0) {
            return {EKind::nice, value};
        }
    }
    return {EKind::normal, current};
}

std::string CThreadScheduling::Describe() const {
    switch (m_kind) {
        case EKind::realTime:
            return "real-time (SCHED_FIFO priority " + std::to_string(m_nValue) + ")";
        case EKind::nice:
            return "nice " + std::to_string(m_nValue) + " (real-time scheduling not permitted)";
        case EKind::inherited:
            return "scheduling left as inherited";
        case EKind::normal:
            break;
    }
    return "normal priority, nice " + std::to_string(m_nValue) +
           " (neither real-time scheduling nor a lower nice value permitted)";
}

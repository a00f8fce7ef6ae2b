#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

// The nice value of the calling thread before this helper first changed it.
thread_local std::optional<int> t_baseNice;

}  // namespace

int CallingThreadNice() {
    errno = 0;
    const int value = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    return value == -1 && errno != 0 ? 0 : value;
}

bool SetCallingThreadPriority(EThreadPriority priority) {
    if (!t_baseNice) {
        t_baseNice = CallingThreadNice();
    }
    int target = *t_baseNice;
    if (priority == EThreadPriority::aboveNormal) {
        target -= kThreadPriorityNiceStep;
    } else if (priority == EThreadPriority::belowNormal) {
        target += kThreadPriorityNiceStep;
    }
    // On Linux PRIO_PROCESS with a thread id changes that thread alone.
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), target) == 0;
}

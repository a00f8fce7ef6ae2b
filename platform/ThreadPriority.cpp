#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Taken as the program loads, on its main thread, before anything raised it.
const int g_processBaseNice = CallingThreadNice();

}  // namespace

int CallingThreadNice() {
    errno = 0;
    const int value = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    return value == -1 && errno != 0 ? 0 : value;
}

bool SetCallingThreadPriority(EThreadPriority priority) {
    const int target =
        std::clamp(g_processBaseNice - kThreadPriorityNiceStep * static_cast<int>(priority), -20, 19);
    // On Linux PRIO_PROCESS with a thread id changes that thread alone.
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), target) == 0;
}

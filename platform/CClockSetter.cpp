/*
 * Reads the local time and sets the system's real-time clock from one, using mktime to turn local
 * fields into seconds since the epoch.
 */
#include "platform/CClockSetter.h"

#include <time.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Log.h"

std::tm CSystemClockSetter::LocalNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

bool CSystemClockSetter::SetLocalTime(const std::tm& local) {
    std::tm copy = local;
    // Lets mktime decide whether daylight saving applies on that date.
    copy.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&copy);
    if (seconds == static_cast<std::time_t>(-1)) {
        return false;
    }
    const timespec value{seconds, 0};
    if (clock_settime(CLOCK_REALTIME, &value) == 0) {
        return true;
    }
    // Saved before logging, which may overwrite errno.
    const int error = errno;
    // The exchange lets one caller log, even when several threads fail together.
    if (!m_bRefusalLogged.exchange(true)) {
        LogLine(std::string("kelvont: the clock was not set from the rack's date and time: ") +
                std::strerror(error) + (error == EPERM ? " (the program lacks CAP_SYS_TIME)" : ""));
    }
    return false;
}

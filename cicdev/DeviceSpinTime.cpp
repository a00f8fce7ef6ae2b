/*
 * Decides how long and whether a thread polls before it blocks. The time comes from a setting's
 * text, the worth of polling from the system's load, and DeviceSpinAgain paces a polling loop up
 * to an end time its caller computes. The load verdict and the count of looks are kept per thread,
 * so no locking is needed.
 */
#include "cicdev/DeviceSpinTime.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

std::chrono::microseconds DeviceSpinFromText(const char* text) {
    if (text == nullptr || *text == '\0') {
        return kDeviceSpinDefault;
    }
    long long value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') {
            return kDeviceSpinDefault;
        }
        value = value * 10 + (*p - '0');
        // Checked after each digit, so a long number cannot overflow. It also means 5000x gives
        // the limit, while 12x gives the default.
        if (value > kDeviceSpinLimit.count()) {
            return kDeviceSpinLimit;
        }
    }
    return std::chrono::microseconds(value);
}

std::chrono::microseconds DeviceSpinFromEnvironment() {
    return DeviceSpinFromText(std::getenv("VEXL_CICDEV_SPIN_US"));
}

bool DeviceSpinWorthwhile() {
    // Looked up again every 50 ms: the fourth field of /proc/loadavg counts
    // the threads running or ready to run now, this one included.
    thread_local std::chrono::steady_clock::time_point checked{};
    thread_local bool worthwhile = true;
    const auto now = std::chrono::steady_clock::now();
    if (now - checked < std::chrono::milliseconds(50)) {
        return worthwhile;
    }
    checked = now;
    // If the file cannot be opened or parsed, polling stays allowed.
    worthwhile = true;
    if (FILE* file = std::fopen("/proc/loadavg", "re")) {
        double averages[3] = {};
        int runnable = 0;
        if (std::fscanf(file, "%lf %lf %lf %d/", &averages[0], &averages[1], &averages[2], &runnable) == 4) {
            const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
            // With 4 processors, 3 runnable threads allow polling and 4 do not.
            worthwhile = processors <= 0 || runnable < processors;
        }
        std::fclose(file);
    }
    return worthwhile;
}

namespace {

thread_local uint64_t t_nSpinLooks = 0;

}  // namespace

bool DeviceSpinAgain(std::chrono::steady_clock::time_point end) {
    if (std::chrono::steady_clock::now() >= end) {
        return false;
    }
    ++t_nSpinLooks;
    ::sched_yield();
    return true;
}

uint64_t DeviceSpinLooksOnThisThread() {
    return t_nSpinLooks;
}

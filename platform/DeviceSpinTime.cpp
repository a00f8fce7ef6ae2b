#include "platform/DeviceSpinTime.h"

#include <sched.h>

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
        if (value > kDeviceSpinLimit.count()) {
            return kDeviceSpinLimit;
        }
    }
    return std::chrono::microseconds(value);
}

std::chrono::microseconds DeviceSpinFromEnvironment() {
    return DeviceSpinFromText(std::getenv("VEXL_CICDEV_SPIN_US"));
}

bool DeviceSpinAgain(std::chrono::steady_clock::time_point end) {
    if (std::chrono::steady_clock::now() >= end) {
        return false;
    }
    // A yield costs a system call, as much as a look: one in four looks
    // keeps the delay to notice an answer short on a quiet machine.
    thread_local unsigned looks = 0;
    if (++looks % 4 == 0) {
        ::sched_yield();
    }
    return true;
}

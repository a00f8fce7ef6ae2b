/*
 * Checks how a setting's text becomes a spin time, with a default and an upper limit, and that a
 * spin ends at its deadline.
 */
#include "cicdev/DeviceSpinTime.h"

#include <gtest/gtest.h>

#include <utility>

TEST(DeviceSpinTimeTest, SettingTextGivesABoundedTime) {
    using std::chrono::microseconds;
    // Digits alone count as a number; a sign, a unit or a leading space gives the default, and
    // 1001 is held to the limit of 1000.
    const std::pair<const char*, microseconds> cases[] = {
        {nullptr, kDeviceSpinDefault},
        {"", kDeviceSpinDefault},
        {"0", microseconds(0)},
        {"75", microseconds(75)},
        {"1000", kDeviceSpinLimit},
        {"1001", kDeviceSpinLimit},
        {"99999999999999999999999", kDeviceSpinLimit},
        {"-5", kDeviceSpinDefault},
        {"50us", kDeviceSpinDefault},
        {" 50", kDeviceSpinDefault},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(DeviceSpinFromText(text), expected) << (text != nullptr ? text : "(none)");
    }
}

TEST(DeviceSpinTimeTest, SpinEndsWhenItsTimeIsUp) {
    const auto start = std::chrono::steady_clock::now();
    while (DeviceSpinAgain(start + std::chrono::microseconds(200))) {
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(200));
    EXPECT_FALSE(DeviceSpinAgain(start));
}

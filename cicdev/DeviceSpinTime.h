#pragma once

#include <chrono>
#include <cstdint>

// How long a thread of the card device road polls without blocking for an
// answer or a request due within microseconds before it sleeps in the
// kernel: a sleeping thread costs a wake-up of tens of microseconds when
// the answer comes. 0 turns polling off. Set by $VEXL_CICDEV_SPIN_US, read
// by the client and the driver daemon alike.
inline constexpr std::chrono::microseconds kDeviceSpinDefault{100};
// No setting polls longer than this, whatever it asks for.
inline constexpr std::chrono::microseconds kDeviceSpinLimit{1000};

// The time a setting's text gives: a decimal count of microseconds, capped
// at the limit; the default when the text is absent, empty or not a number.
std::chrono::microseconds DeviceSpinFromText(const char* text);
// The time $VEXL_CICDEV_SPIN_US gives.
std::chrono::microseconds DeviceSpinFromEnvironment();
// Whether polling can pay now: not while every processor has a thread
// ready to run, when a polling thread only keeps the other side of the
// road from running. Checked at most every 50 ms per thread.
bool DeviceSpinWorthwhile();
// Whether to poll once more: while the time is not up. Gives the processor
// to any other thread ready to run before each look.
bool DeviceSpinAgain(std::chrono::steady_clock::time_point end);
// How many times the calling thread has polled once more: a thread that
// waits without polling leaves it as it is.
uint64_t DeviceSpinLooksOnThisThread();

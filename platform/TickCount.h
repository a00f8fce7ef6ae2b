#pragma once

#include <cstdint>

// The tick count: milliseconds from the monotonic clock since the program
// started, as a 32-bit value that wraps after about 49.7 days (time-outs
// measure the difference of two counts and allow for the wrap).
uint32_t GetTickCount();

// Replaces the clock behind GetTickCount (tests drive time by hand); null
// restores the monotonic clock.
void SetTickCountSource(uint32_t (*source)());

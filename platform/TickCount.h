#pragma once

#include <cstdint>
#include <functional>

// Milliseconds from the monotonic clock as a 32-bit count that wraps after
// about 49.7 days, as every time-out of the runtime expects (see TickDiff).
uint32_t GetTickCount32();

// Replaces the clock (null restores the monotonic clock); for tests.
void SetTickSource(std::function<uint32_t()> source);

// Milliseconds from `start` to `now`: now - start, or now - start - 1 when
// the counter wrapped in between.
uint32_t TickDiff(uint32_t start, uint32_t now);

#pragma once

#include <cstdint>

// The audio levels of the cards' level commands, 0 silent to 15 full, and
// how often a volume slider sends them.
namespace AudioLevel {
inline constexpr uint8_t Full = 15;
// Least time between two level commands while a volume slider moves.
inline constexpr uint32_t SliderIntervalMs = 100;
}  // namespace AudioLevel

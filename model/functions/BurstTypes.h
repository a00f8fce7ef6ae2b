#pragma once

#include <cstdint>

// The burst a transmit or encoder key sends before the audio (its data's
// m_wBurstType): a single tone or DTMF digits. 0, where a key has it, keeps
// the channel's current burst.
namespace BurstType {
inline constexpr uint16_t SingleTone = 1;
inline constexpr uint16_t Dtmf = 2;
}  // namespace BurstType

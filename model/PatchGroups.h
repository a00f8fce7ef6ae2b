#pragma once

#include <cstdint>

// A channel's patch group byte: 0 free, 1 to 64 a radio patch, else the
// letter of the position whose phone conference holds the channel.
namespace PatchGroup {
inline constexpr uint8_t Free = 0;
inline constexpr uint8_t LastRadioPatch = 64;
}  // namespace PatchGroup

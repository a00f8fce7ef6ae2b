#pragma once

#include <cstdint>

#include "platform/ColorRefValue.h"

// The colours of a key's status lines, as the key view takes them
// (0x00BBGGRR).
namespace KeyColour {

inline constexpr uint32_t Black = RGB(0, 0, 0);
inline constexpr uint32_t White = RGB(255, 255, 255);
inline constexpr uint32_t Red = RGB(255, 0, 0);
inline constexpr uint32_t Green = RGB(0, 192, 0);
inline constexpr uint32_t Cyan = RGB(0, 255, 255);
inline constexpr uint32_t Yellow = RGB(255, 255, 0);
inline constexpr uint32_t Navy = RGB(0, 0, 128);
inline constexpr uint32_t DarkBlue = RGB(0, 0, 192);

}  // namespace KeyColour

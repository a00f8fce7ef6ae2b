#pragma once

#include <cstdint>

// The colours of a key's status lines, as the key view takes them
// (0x00BBGGRR).
namespace KeyColour {

constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red | green << 8 | blue << 16;
}

inline constexpr uint32_t Black = Rgb(0, 0, 0);
inline constexpr uint32_t White = Rgb(255, 255, 255);
inline constexpr uint32_t Red = Rgb(255, 0, 0);
inline constexpr uint32_t Green = Rgb(0, 192, 0);
inline constexpr uint32_t Cyan = Rgb(0, 255, 255);
inline constexpr uint32_t Yellow = Rgb(255, 255, 0);
inline constexpr uint32_t Navy = Rgb(0, 0, 128);
inline constexpr uint32_t DarkBlue = Rgb(0, 0, 192);

}  // namespace KeyColour

#pragma once

#include <cstdint>

#include "runtime/core/cards/CKeyHandlerHost.h"

// The parts of a notification's parameter: byte n (0 = bits 0-7), the high
// word and the low word, which carries a line key or a card index.
namespace StatusParam {

inline uint8_t Byte(intptr_t param, int n) {
    return static_cast<uint8_t>((static_cast<uintptr_t>(param) >> (8 * n)) & 0xFF);
}

inline uint16_t LowWord(intptr_t param) {
    return static_cast<uint16_t>(static_cast<uintptr_t>(param) & 0xFFFF);
}

inline uint16_t HighWord(intptr_t param) {
    return static_cast<uint16_t>((static_cast<uintptr_t>(param) >> 16) & 0xFFFF);
}

// x in the high word and y in the low word, each a signed screen
// coordinate.
inline int SignedHighWord(intptr_t param) {
    return static_cast<int16_t>((static_cast<uintptr_t>(param) >> 16) & 0xFFFF);
}

inline int SignedLowWord(intptr_t param) {
    return static_cast<int16_t>(LowWord(param));
}

// Tells every handler of the function type the two values, no source.
inline void Notify(int type, intptr_t first, intptr_t second) {
    NotifyHandlers(type, first, second, nullptr);
}

}  // namespace StatusParam

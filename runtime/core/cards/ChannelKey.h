#pragma once

#include <cstdint>

// A 16-bit channel key (circuit address: channel << 12 | sub-index << 8 |
// card index, or a channel value in line-key form) kept as the
// pointer-sized value of a word list or word map entry, and back.
inline void* ChannelKeyItem(uint16_t key) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(key));
}
inline uint16_t ChannelKeyOf(const void* item) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(item));
}

#pragma once

#include <cstdint>

// The layout of the own fields of the two burst tone keys: the burst (a
// frequency or a DTMF digit string), its name and the auto hide flag.
// Version 3 is written and holds all three; version 1 holds a string that is
// no longer used, then the burst; every other version below 3 (0 and
// negative ones included) holds the burst alone (layout 2); a version above
// 3 holds none of them. The name and flag that an older layout lacks get
// their defaults.
inline uint32_t BurstToneLayout(uint32_t stored) {
    const auto version = static_cast<int32_t>(stored);
    if (version > 3) {
        return 0;
    }
    if (version == 3 || version == 1) {
        return stored;
    }
    return 2;
}

#pragma once

#include <array>
#include <cstdint>

// The constant tone and timing tables of the paging formats. Tones are the
// channel card's 16-bit tone codes (Hz * 65535 / 8000), times milliseconds.

// "1+1" code plans: one row per plan ("MOT B" .. "GENERAL ALTERNATE"),
// indexed by the value of the first code character (0 to 9, 10 for "A").
// The high nibble names the tone group of the first tone, the low nibble
// that of the second; kNotAllowed marks a first digit the plan refuses.
inline constexpr uint8_t kNotAllowed = 0xFF;
inline constexpr int kCodePlans = 28;
inline constexpr int kGeneralAlternatePlan = 27;
inline constexpr std::array<std::array<uint8_t, 11>, kCodePlans> kCodePlanTable = {{
    {0x13, 0x00, 0x11, 0x22, 0x01, 0x02, 0x10, 0x20, 0x12, 0x21, 0xFF},
    {0xFF, 0x00, 0x11, 0x01, 0x33, 0x03, 0x10, 0x30, 0x13, 0x31, 0xFF},
    {0xFF, 0x00, 0x11, 0x01, 0x04, 0x44, 0x10, 0x40, 0x14, 0x41, 0xFF},
    {0xFF, 0x00, 0x11, 0x01, 0x10, 0x05, 0x55, 0x50, 0x15, 0x51, 0xFF},
    {0xFF, 0x00, 0x02, 0x22, 0x33, 0x20, 0x03, 0x30, 0x23, 0x32, 0xFF},
    {0xFF, 0x00, 0x02, 0x22, 0x20, 0x44, 0x04, 0x40, 0x24, 0x42, 0xFF},
    {0xFF, 0x00, 0x02, 0x22, 0x20, 0x05, 0x55, 0x50, 0x25, 0x52, 0xFF},
    {0xFF, 0x00, 0x03, 0x30, 0x33, 0x44, 0x04, 0x34, 0x43, 0x40, 0xFF},
    {0xFF, 0x00, 0x03, 0x30, 0x33, 0x05, 0x55, 0x50, 0x35, 0x53, 0xFF},
    {0xFF, 0x00, 0x04, 0x40, 0x05, 0x44, 0x55, 0x50, 0x45, 0x54, 0xFF},
    {0x31, 0x12, 0x11, 0x22, 0x33, 0x21, 0x13, 0x31, 0x23, 0x32, 0xFF},
    {0x31, 0x12, 0x11, 0x22, 0x21, 0x44, 0x14, 0x41, 0x24, 0x42, 0xFF},
    {0x31, 0x12, 0x11, 0x22, 0x21, 0x15, 0x55, 0x51, 0x25, 0x52, 0xFF},
    {0x31, 0x13, 0x11, 0x31, 0x33, 0x44, 0x14, 0x34, 0x43, 0x41, 0xFF},
    {0x31, 0x13, 0x11, 0x31, 0x33, 0x15, 0x55, 0x51, 0x35, 0x53, 0xFF},
    {0x31, 0x14, 0x11, 0x41, 0x15, 0x44, 0x55, 0x51, 0x45, 0x54, 0xFF},
    {0x31, 0x23, 0x32, 0x22, 0x33, 0x44, 0x24, 0x34, 0x43, 0x42, 0xFF},
    {0x31, 0x23, 0x32, 0x22, 0x33, 0x25, 0x55, 0x52, 0x35, 0x53, 0xFF},
    {0x31, 0x24, 0x42, 0x22, 0x25, 0x44, 0x55, 0x52, 0x45, 0x54, 0xFF},
    {0x31, 0x35, 0x53, 0x45, 0x33, 0x44, 0x55, 0x34, 0x43, 0x54, 0xFF},
    {0xFF, 0x66, 0x77, 0x88, 0x67, 0x68, 0x76, 0x86, 0x78, 0x87, 0xFF},
    {0x31, 0x00, 0x11, 0x01, 0x33, 0x44, 0x10, 0x34, 0x43, 0x13, 0xFF},
    {0x99, 0xA9, 0xAA, 0x9A, 0xBB, 0xB9, 0xBA, 0x9B, 0xAB, 0xFF, 0xFF},
    {0xAA, 0xBA, 0xBB, 0xAB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x99, 0xB9, 0xBB, 0x9B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0x31, 0x00, 0x11, 0x01, 0x33, 0x44, 0x11, 0x34, 0x43, 0x13, 0x22},
    {0xFF, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xC0, 0xC1, 0xC1, 0xC3, 0xC4, 0xC0, 0xC4, 0xC3, 0xFF, 0xFF},
}};

// "1+1" tone groups: the tones of the digits 0 to 9, then the group's
// diagonal tone.
inline constexpr int kDiagonalTone = 10;
inline constexpr std::array<std::array<uint16_t, 11>, 13> kToneGroups = {{
    {2707, 2859, 3019, 3187, 3365, 3553, 3751, 3961, 4182, 4415, 4662},
    {4662, 4922, 5198, 5488, 5794, 6118, 6459, 6820, 7201, 7603, 8027},
    {8949, 2363, 2429, 2496, 2564, 7813, 8027, 8248, 8476, 8710, 4662},
    {2635, 2782, 2938, 3101, 3275, 3458, 3651, 3854, 4070, 4297, 4662},
    {4537, 4791, 5058, 5340, 5638, 5954, 6286, 6637, 7008, 7399, 8027},
    {9195, 9449, 9709, 9976, 10251, 10533, 10823, 11121, 11428, 11742, 8027},
    {2940, 3261, 3618, 4012, 4451, 4936, 5475, 6073, 6735, 7471, 8027},
    {3043, 3376, 3745, 4153, 4606, 5109, 5667, 6286, 6972, 7734, 8027},
    {2834, 3151, 3495, 3876, 4299, 4768, 5289, 5866, 6507, 7217, 8027},
    {5591, 4854, 6205, 6574, 6943, 7311, 7680, 4485, 5960, 5222, 6082},
    {5345, 4977, 6451, 6820, 7188, 7557, 7926, 4239, 4608, 5714, 6082},
    {5468, 5837, 6328, 6697, 7065, 7434, 7803, 4362, 4731, 5099, 6082},
    {0, 7813, 7813, 8027, 7813, 7813, 8027, 8027, 8027, 0, 8949},
}};
// "Diagonal CDF" sends this tone where the diagonal tone would be 8027.
inline constexpr uint16_t kCdfDiagonalFrom = 8027;
inline constexpr uint16_t kCdfDiagonalTo = 8949;

// "1+1" timings, one per timing choice.
struct C1Plus1Timing {
    uint16_t firstTone;
    uint16_t secondTone;
    uint16_t groupCallTone;
    uint16_t gap;
};
inline constexpr std::array<C1Plus1Timing, 9> k1Plus1Timings = {{
    {1000, 3000, 8000, 0},
    {400, 800, 8000, 0},
    {1000, 3000, 6000, 0},
    {1000, 3000, 6000, 250},
    {1000, 1000, 4000, 0},
    {400, 800, 4000, 0},
    {500, 500, 3000, 0},
    {400, 400, 3000, 0},
    {2700, 800, 8000, 0},
}};

// "2+2" code series A, B and Z: the tones of the characters 0 to 9, A, B.
inline constexpr std::array<std::array<uint16_t, 12>, 3> k2Plus2Series = {{
    {2940, 3261, 3618, 4012, 4451, 4936, 5475, 6073, 6735, 7471, 8287, 9192},
    {3043, 3376, 3745, 4153, 4606, 5109, 5667, 6286, 6972, 7734, 8578, 9514},
    {2840, 3151, 3495, 3876, 4299, 4768, 5289, 5866, 6507, 7217, 8005, 8880},
}};
// De-emphasis lowers the amplitude of every tone above this code in
// proportion to its code.
inline constexpr uint16_t kDeEmphasisCorner = 2840;

// "2+2" timings, one per timing choice.
struct C2Plus2Timing {
    uint16_t firstPair;
    uint16_t secondPair;
    uint16_t singleTone;
};
inline constexpr std::array<C2Plus2Timing, 2> k2Plus2Timings = {{
    {1250, 1000, 5000},
    {1500, 3000, 5000},
}};

// "5/6" tone series EIA, CCIR and ZVEI: the digits 0 to 9, the
// dual-function tone, and the repeat tone sent in place of a digit equal to
// the one before it.
inline constexpr int kDualFunctionTone = 10;
inline constexpr int kRepeatTone = 11;
inline constexpr std::array<std::array<uint16_t, 12>, 3> k56Series = {{
    {4915, 6070, 7225, 8380, 9535, 10690, 11845, 13001, 14156, 15311, 16466, 3760},
    {16228, 9208, 9806, 10445, 11125, 11845, 12615, 13435, 14311, 15237, 19661, 17285},
    {19661, 8683, 9503, 10404, 11469, 12534, 13680, 14991, 16384, 18022, 22937, 21299},
}};

// "5/6" timings, one per tone series; the fixed word is sent as it is.
struct C56Timing {
    uint16_t preamble;
    uint16_t unused;
    uint16_t digit;
    uint16_t fixedWord;
    uint16_t dualFunction;
};
inline constexpr std::array<C56Timing, 3> k56Timings = {{
    {690, 0, 33, 65, 33},
    {690, 0, 100, 65, 100},
    {690, 0, 100, 65, 100},
}};

// "Rotary": the tone of each tone frequency choice (1500 and 2805 Hz) and
// the five fixed timing words, sent in this order.
inline constexpr std::array<uint16_t, 2> kRotaryTones = {12288, 22978};
inline constexpr std::array<uint16_t, 5> kRotaryTimings = {750, 62, 40, 510, 4000};

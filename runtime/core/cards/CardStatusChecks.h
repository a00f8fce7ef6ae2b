#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/cards/CRtCardDef.h"

// Status and self-test checks that several runtime card types share.

// Whether a card's self-test shows a fault: the RAM, CPLD and DSP download
// bits (1 to 3) of self-test byte 1 are not all set.
bool SelfTestShowsFault(const CRtCardDef& card);

// A card's StatusChanged: the base test, or a bit of status byte A (packet
// byte 7) in `statusAMask` that differs from fault byte 1 while the masked
// byte is not 0, or the same for status byte B (byte 8), `statusBMask` and
// fault byte 2.
bool StatusBitsChanged(const CRtCardDef& card, std::span<const uint8_t> packet, uint8_t statusAMask,
                       uint8_t statusBMask);

// Whether the card builds a configuration block and the reported block
// starts with it (bytes after it do not count).
bool ConfigBlockMatches(const CRtCardDef& card, std::span<const uint8_t> reported);

// The loop tests a TRC reports in self-test byte 2 (bit 3 transmit, bit 4
// receive, bit 5 logging recorder): the loop-test bits they leave (bit 0
// transmit, bit 1 receive, bit 3 logging recorder; 0x0B when all passed)
// and the error of each failed test (109, 110, 111) in that order.
struct CLoopTestResult {
    uint8_t m_byBits = 0;
    std::array<int, 3> m_errors{};
    size_t m_nErrors = 0;
};
CLoopTestResult CheckLoopTests(uint8_t selfTest2);

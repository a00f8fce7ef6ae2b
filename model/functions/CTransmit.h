#pragma once

#include <cstdint>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Transmit: keys a channel, optionally on another of its frequencies and with
// a burst.
// Block: DWORD 2, the fields in order, the CData block. Version 1 lacks the
// burst digits (loaded empty); any other version reads none of the own
// fields.
class CTransmit : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CTransmit)
    // 0 the channel's current frequency, 1 to 16 its frequency 1 to 16.
    uint16_t m_wTransmitFrequency = 0;
    // 0 "Current Burst", 1 "Single", 2 "DTMF".
    uint16_t m_wBurstType = 0;
    // Burst frequency in Hz (burst type 1), 0 to 3000.
    float m_fBurstFrequency = 0.0f;
    // Burst digits (burst type 2): at most 6 DTMF symbols; absent in version 1.
    std::string m_strBurstDigits;
};

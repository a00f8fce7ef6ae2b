#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// EIP Alert: a repeating alert tone on a channel.
class CEIPAlert : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEIPAlert)
    // Tone frequency in Hz, 0 to 3200.
    float m_fToneFrequency = 1000.0f;
    // Duration in seconds, 0 to 60.
    float m_fDuration = 0.0f;
    // Interval in seconds, 1 to 255.
    uint16_t m_wInterval = 1;
    // Repetitions, 1 to 65535.
    uint16_t m_wRepetitions = 65535;
    // Level in dBm, -35 to 0.
    float m_fLevel = 0.0f;
};

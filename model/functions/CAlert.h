#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Alert: a two-tone alert on a channel.
// Block: DWORD 2, the fields in order, the CData block. Version 1 lacks the
// button operation (loaded as 0); any other version reads none of the own
// fields.
class CAlert : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CAlert)
    // Inhibit keying (flag, archived as a WORD).
    int32_t m_bInhibitKeying = 0;
    // First tone frequency in Hz, 0 to 3200.
    float m_fFirstToneFrequency = 1000.0f;
    // First tone duration in seconds, 0 to 60.
    float m_fFirstToneDuration = 0.0f;
    // Second tone frequency in Hz, 0 to 3200.
    float m_fSecondToneFrequency = 1000.0f;
    // Second tone duration in seconds, 0 to 60.
    float m_fSecondToneDuration = 0.0f;
    // Number of cycles, 1 to 255.
    uint16_t m_wCycles = 1;
    // Level in dBm, -35 to 0.
    float m_fLevel = 0.0f;
    // 0 "Timed-Toggle", 1 "Momentary"; absent in version 1.
    uint16_t m_wButtonOperation = 0;
};

#pragma once

#include <cstdint>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Burst Tone Key: sets the single-frequency burst tone a channel sends when it
// is keyed.
// Block: DWORD 3, the fields in order, the CData block (older layouts:
// BurstToneLayout).
class CBurstToneKey : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CBurstToneKey)
    // Burst frequency in Hz, 0 to 3000.
    float m_fBurstFrequency = 0.0f;
    // Burst name (the page asks for 12 characters at most).
    std::string m_strBurstName;
    // Auto hide: the pop-up screen holding the key is hidden after a press.
    int32_t m_bAutoHide = 0;
};

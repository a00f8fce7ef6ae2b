#pragma once

#include <cstdint>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// DTMF Burst Tone: sets the DTMF burst a channel sends when it is keyed.
// Block: DWORD 3, the fields in order, the CData block (older layouts:
// BurstToneLayout).
class CDTMFBurstTone : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CDTMFBurstTone)
    // Burst digits: at most 6 DTMF symbols (0 to 9, *, #, A to D).
    std::string m_strBurstDigits;
    // Burst name (the page asks for 12 characters at most).
    std::string m_strBurstName;
    // Auto hide: the pop-up screen holding the key is hidden after a press.
    int32_t m_bAutoHide = 0;
};

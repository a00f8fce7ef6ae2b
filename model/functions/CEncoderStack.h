#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// "Encoder Stack": the list of pending paging calls.
// Block: DWORD 1 (unchecked), WORD time-out, WORD display cap-code flag (held
// as 32 bits), then the CData block.
class CEncoderStack : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEncoderStack)

    uint16_t m_wTimeout = 0;        // seconds, 0 to 3600
    int32_t m_bDisplayCapCode = 0;  // flag "Display Cap-Code"; archived as a WORD
};

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// "Encoder Clear": clears the entry line or part of the encoder stack.
// Block: DWORD 1 (unchecked), WORD clear type, then the CData block.
class CEncoderClear : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEncoderClear)

    // Index into EncoderClearTypeTexts(): 0 "Backspace" .. 4 "Encoder Stack Item".
    uint16_t m_wClearType = 0;
};

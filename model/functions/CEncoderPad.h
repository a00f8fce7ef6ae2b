#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// "Encoder Pad": one key of the encoder keypad.
// Block: DWORD 1 (unchecked), WORD digit, then the CData block.
class CEncoderPad : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEncoderPad)

    // Index into EncoderPadDigitTexts(): 0 to 9 the digits, 10 to 13 "A" to
    // "D", 14 "*", 15 "#", 16 "Enter".
    uint16_t m_wDigit = 0;
};

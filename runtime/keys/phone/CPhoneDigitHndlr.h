#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Keypad Digit key: dials its digit on the line on line.
class CPhoneDigitHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneDigitHndlr)
public:
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// An Encoder Pad key: a digit (0 to 9, A to D, *, #) goes to the entry
// display and, while a DTMF Live format is chosen, is sent live for as long
// as the key is held; "Enter" stacks the code shown.
class CEncoderPadHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEncoderPadHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EncoderPad;
    static constexpr int kEnter = 16;

    CEncoderPadHndlr();
    // A key that goes while its live digit is held lets the digit go and
    // ends the live sequence, so no channel is left keyed.
    ~CEncoderPadHndlr() override;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

private:
    int Digit() const;

    bool m_bHeld = false;
};

#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Encoder Send key: stacks the code shown (even on a full stack) and
// sends every page of the stack, one after the other, while it is held;
// letting it go aborts the pages not started yet. It holds the position's
// transmit while the stack runs.
class CEncoderSendHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEncoderSendHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EncoderSend;

    CEncoderSendHndlr();
    ~CEncoderSendHndlr() override;

    // A press while another key holds the transmit: message 210, refused.
    // A macro's latching press becomes a press when the stack is idle.
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

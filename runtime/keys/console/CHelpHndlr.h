#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Help key: a latching key that only shows its state.
class CHelpHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CHelpHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::Help;

    CHelpHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

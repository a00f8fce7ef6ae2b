#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Message Box Receive key: shows the text stored under its box and is
// drawn again whenever that box receives a text, here or from another
// position.
class CMessageBoxReceiveHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CMessageBoxReceiveHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::MessageBoxReceive;

    CMessageBoxReceiveHndlr();

    void InitHandler() override;
    // Function type 71 with a box id: the key of that box is drawn again.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;
};

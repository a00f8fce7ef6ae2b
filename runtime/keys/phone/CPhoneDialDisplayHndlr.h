#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Dial Display key: shows the digits dialled on the current call
// (type 106: 0 a whole number, 1 one more digit, 2 cleared).
class CPhoneDialDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneDialDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneDisplay;
    int CanPress(int& event) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;
};

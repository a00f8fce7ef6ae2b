#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Caller ID Display key: shows the caller number and name that
// arrive on its line or on the line's backup partner (type 121: 1 arrived,
// 0 clear).
class CCallerIDDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CCallerIDDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::CallerIDDisplay;
    int CanPress(int& event) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;
};

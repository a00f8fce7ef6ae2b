#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Audio Dist. Display key: lists the names of the channels and TRI
// receivers selected at this position while a Select distribution runs
// (type 118: event 0 fill, 1 clear).
class CAudioDistDispHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAudioDistDispHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AudioDistDisp;

    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;
};

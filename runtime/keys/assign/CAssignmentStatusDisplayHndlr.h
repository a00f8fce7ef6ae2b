#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Assignment Status Display key: lists every position's assignments
// (position, number, channel caption) in its list key view, refilled on
// every event of its function type.
class CAssignmentStatusDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAssignmentStatusDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AssignmentStatusDisplay;

    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;
};

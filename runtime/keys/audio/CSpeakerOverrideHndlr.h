#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Speaker Override key: holds the position's speaker override on while
// pressed (opcode 82 to the local CIC, sub-type 0, one byte: 1 on the press,
// 0 otherwise).
class CSpeakerOverrideHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CSpeakerOverrideHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::SpeakerOverride;

    CSpeakerOverrideHndlr() = default;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

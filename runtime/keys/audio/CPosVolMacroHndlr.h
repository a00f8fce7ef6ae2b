#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CSustainKeyPressHndlr.h"

// The Position Volume Macro key: a short press recalls the stored position
// volumes, a long press stores the current ones.
class CPosVolMacroHndlr : public CSustainKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPosVolMacroHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PosVolMacro;

    CPosVolMacroHndlr() = default;

    int OnShortPress(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    void OnLongPress() override;
};

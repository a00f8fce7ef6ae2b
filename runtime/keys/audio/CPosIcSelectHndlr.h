#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Position Intercom Select key: a press shows the Position Intercom
// dialog at the place the key holds.
class CPosIcSelectHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPosIcSelectHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PosIcSelect;

    CPosIcSelectHndlr() = default;

    // 1 when the position volume store exists.
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Date Time Set key: the operator sets the clock in the "Set Date And
// Time" dialog; the pop-ups it covered are drawn again.
class CDateTimeSetHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CDateTimeSetHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::DateTimeSet;

    CDateTimeSetHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

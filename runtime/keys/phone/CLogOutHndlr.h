#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Log Out key: after the operator confirms, asks the main frame to log
// the operator out of the position ("Log Out", 32895). Only at a position
// whose "Enable Operator Login" is on. Main thread only.
class CLogOutHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CLogOutHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::LogOut;

    CLogOutHndlr();

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Redial key: dials the number of the last call again.
class CPhoneRedialHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneRedialHndlr)
public:
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

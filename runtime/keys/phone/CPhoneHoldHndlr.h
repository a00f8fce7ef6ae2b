#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Hold key: ends a barge-in, else puts every line this position
// has on line on hold.
class CPhoneHoldHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneHoldHndlr)
public:
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Release key: ends a barge-in, else releases every line this
// position has on line.
class CPhoneReleaseHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneReleaseHndlr)
public:
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

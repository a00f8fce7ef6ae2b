#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Caller ID Clear key: clears the caller ID shown for its line.
class CCallerIDClearHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CCallerIDClearHndlr)
public:
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Flash key: flashes the first line on line for its flash
// interval (94/5).
class CPhoneFlashHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneFlashHndlr)
public:
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

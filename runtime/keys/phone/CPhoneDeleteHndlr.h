#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Book Delete key: a press deletes the selected entry of the phone book shown by the
// Phone Book Display keys of the same phone book.
class CPhoneDeleteHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneDeleteHndlr)
public:
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

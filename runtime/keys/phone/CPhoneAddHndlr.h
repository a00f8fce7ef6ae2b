#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Book Add key: a press adds an entry to the phone book shown by the
// Phone Book Display keys of the same phone book.
class CPhoneAddHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneAddHndlr)
public:
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

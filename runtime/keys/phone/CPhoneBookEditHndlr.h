#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Book Edit key: a press edits the selected entry of the phone book shown by the
// Phone Book Display keys of the same phone book.
class CPhoneBookEditHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneBookEditHndlr)
public:
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Book Search key: a press searches by name in the phone book shown by the
// Phone Book Display keys of the same phone book.
class CPhoneBookSearchHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneBookSearchHndlr)
public:
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

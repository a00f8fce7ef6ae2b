#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Telephone On-line key (latching): switches the local CIC's telephone
// on-line mode (85/0) and the position-wide flag TelephoneOnlineMode(),
// which keeps radio transmissions from muting the telephone microphone.
// The key goes off when the lines are released or the telephone goes on
// hook (event 0 of its function type). Main thread only.
class CTelephoneOnlineHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CTelephoneOnlineHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::TelephoneOnline;
    // The event other keys of the type get when one of them changed.
    static constexpr int kEventKeyChanged = 0x4000;

    CTelephoneOnlineHndlr();

    // State 1 or -1 switches on, anything else off.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;
};

// The position's telephone on-line mode.
int TelephoneOnlineMode();
void SetTelephoneOnlineMode(int on);
// Switches telephone on-line on as a press of a key would, for code
// without a key (the volume macros); the keys follow.
void PressKeylessTelephoneOnline();

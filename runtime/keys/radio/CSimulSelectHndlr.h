#pragma once

#include <cstdint>

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Simul Select key: on, several channels may be selected at once (the
// single channel selected before is remembered); off, the selection is
// emptied and that single channel selected again.
class CSimulSelectHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CSimulSelectHndlr)
public:
    CSimulSelectHndlr();
    // Always accepted; a macro step's latching press (-1) is a press.
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

// The Unselect key: a press unselects every channel and ends simultaneous
// select.
class CUnselectHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CUnselectHndlr)
public:
    CUnselectHndlr();
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

// The event that tells the Simul Select keys the mode (1 on, 0 off).
inline constexpr intptr_t kSimulSelectEvent = 0x4000;

// Both keys end with this announcement: the Simul Select keys follow the
// mode, the Select keys bound to "channel cell control" become pending (on)
// or stop being pending (off).
void AnnounceSimulSelectMode(int mode, const void* source);

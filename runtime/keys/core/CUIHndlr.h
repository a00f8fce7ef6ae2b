#pragma once

#include "runtime/core/device/CProcessHndlr.h"

// The program's UI handler: while it exists the screen views hand the key
// events their key views accept on to the press flow (RunKeyPressFlow). It
// has no worker thread, so its process step never runs, and it keeps no
// state of its own. The program makes one at start-up and keeps it for the
// whole run.
class CUIHndlr : public CProcessHndlr {
    DECLARE_SERIAL_CLASS(CUIHndlr)
public:
    CUIHndlr() = default;
};

#pragma once

#include "runtime/core/threads/CProcessHndlr.h"

class CCanvas;
class CRtFunction;

// The one router through which the screen views hand a key event that the
// key view accepted to the key's handler. It has no worker thread, so its
// process step never runs, and it keeps no state of its own. The program
// makes one at start-up and keeps it for the whole run; the views route
// through it only while it exists.
class CUIHndlr : public CProcessHndlr {
    DECLARE_SERIAL_CLASS(CUIHndlr)
public:
    CUIHndlr() = default;

    // Delivers the event (1 press, 0 release, 3 move) to the run-time key's
    // handler as OnKey (its key view, action, dc, the view's pointer result:
    // 0 or more, 0 on a release) and returns what the handler answers; 0
    // when the key has no handler (the event goes nowhere).
    int RouteKeyEvent(CRtFunction* key, int action, CCanvas* dc, int pointerResult);
};

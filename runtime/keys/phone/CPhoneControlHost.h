#pragma once

#include "runtime/keys/radio/ChannelSelection.h"

class CPhoneLine;
class CPositionRuntime;

// The local control socket's requests to the telephone keys, beside the
// selection's: taking a named line at this position, picking up the held
// line a Hold Pickup key would, and whether the kept Speed Dial key is
// still busy with the line it picked.
//
// It works on the phone lines of the running position it is given, which
// outlives it (one object for the life of the program).
class CPhoneControlHost : public CSelectionControlHost {
public:
    explicit CPhoneControlHost(CPositionRuntime& runtime) : m_runtime(runtime) {}

    // Answers (or picks up from hold) the line when it is idle or on hold;
    // a line on line somewhere is left as it is.
    void TakeLine(CPhoneLine& line) override;
    // Takes the line the Hold Pickup handler finds (held longest, by its
    // kind); nothing when no line is held.
    void PickUpHeldLine(CKeyPressHndlr& holdPickup) override;
    // True while the Speed Dial handler waits for the line it picked for its
    // last call to come on line.
    bool SpeedDialHoldsLine(CKeyPressHndlr& speedDial) override;

private:
    CPositionRuntime& m_runtime;
};

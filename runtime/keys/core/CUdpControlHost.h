#pragma once

class CKeyPressHndlr;
class CPhoneLine;

// What the local control socket's commands ask of the key families that own
// the selection and the telephone lines: each does nothing until its family
// installs its own. Main thread only, as the socket.
class CUdpControlHost {
public:
    virtual ~CUdpControlHost() = default;
    // Unselects every selected channel.
    virtual void DeselectAll() {}
    // Takes the line at this position when it is idle or on hold.
    virtual void TakeLine(CPhoneLine& /*line*/) {}
    // After a Hold Pickup handler was initialised: takes the held line it
    // finds, when there is one.
    virtual void PickUpHeldLine(CKeyPressHndlr& /*holdPickup*/) {}
    // Whether the kept Speed Dial handler still holds the line of its last call.
    virtual bool SpeedDialHoldsLine(CKeyPressHndlr& /*speedDial*/) { return false; }
};

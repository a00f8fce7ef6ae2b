#pragma once

class CKeyPressHndlr;

// The handler that holds this position's transmit: a Transmit key, a list
// transmit, the keyless transmit helper, an Encoder Send key running the
// stack or the live DTMF format key; null when none. Kept in the position
// runtime; a handler that goes while it holds the transmit lets it go.
// Main thread only.
CKeyPressHndlr* TransmitOwner();
void SetTransmitOwner(CKeyPressHndlr* owner);

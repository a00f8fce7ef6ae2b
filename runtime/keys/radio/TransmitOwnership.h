#pragma once

#include "runtime/keys/core/TransmitOwner.h"

class CCardArray;
class CTransmit;
class CTransmitBaseHndlr;
class CTransmitHndlr;

// The position-wide transmit state of the transmit keys. Main thread only.

// The keyless Transmit handler that serves code without a key (the phone
// patch, the encoder), and the function data it may be given; both kept in
// the position runtime.
CTransmitHndlr& TransmitHelper();
CTransmit& TransmitHelperData();

// The channels a list transmit keys (256 entries each): KeyTransmitList
// for keys bound to the selected channels, HelperTransmitList for the
// keyless TransmitHelper.
CCardArray& KeyTransmitList();
CCardArray& HelperTransmitList();

// No transmit owner, and TransmitHelper without function data (start-up
// and tests).
void ResetTransmitOwnership();

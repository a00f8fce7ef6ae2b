#pragma once

#include "runtime/keys/frame/CChannelStatusHandlers.h"

// The status handlers' parts as the program has them built: each operation
// goes to the key family that owns it, and those not built yet answer
// "not in use". The main frame derives from it for what it holds itself
// (the login dialog, the network server link). Main thread only.
class CDefaultChannelStatusParts : public CChannelStatusParts {
public:
    // The phone patch keys' TRC.
    CCardDef* PhonePatchTrc() override;
};

#pragma once

#include "model/CWordListMapOf.h"

class CKeyPressHndlr;

// A map from a 16-bit key to the key handlers that want to hear about it.
// The lists never own the handlers; a handler takes itself out before it goes.
using CHandlerListMap = CWordListMapOf<CKeyPressHndlr>;

// Handlers by circuit address (cards, channels, receivers, lines).
CHandlerListMap& ResourceRegistry();
// Handlers by function type id.
CHandlerListMap& FunctionTypeRegistry();
// Assignable channel keys by assignment number (1 to 64).
CHandlerListMap& AssignableChannelRegistry();

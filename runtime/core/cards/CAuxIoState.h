#pragma once

#include <cstdint>

#include "runtime/core/cards/CIoBitsRecord.h"

// External inputs and relay outputs of a channel or telephone card: one bit
// per external input 0 to 5 (0x3F after reset) and one bit per relay.
class CAuxIoState : public CIoBitsRecord<uint8_t, 0x3F> {};

class CCardDef;

// The external inputs and relays of a runtime TRC, TRI, QPL or QTI card;
// null for any other card.
CAuxIoState* CardAuxIo(CCardDef* card);

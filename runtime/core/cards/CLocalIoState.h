#pragma once

#include <cstdint>

#include "runtime/core/cards/CIoBitsRecord.h"

// The local relay inputs (bits 0 to 11, 0x0FFF after reset) and the relay
// outputs of the position's own interface card.
class CLocalIoState : public CIoBitsRecord<uint16_t, 0x0FFF> {};

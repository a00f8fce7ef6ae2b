#pragma once

#include <cstdint>

#include "platform/CardPacket.h"

// The news to every position (148/2 to 0x8000) that the technician took a
// card off line or put it back: byte 0 1 on line, 0 off line; bytes 1-2 the
// card's index with its hardware card id in the top 4 bits, low byte first.
CCardPacket CardOnOffLinePacket(int cardType, uint16_t index, bool online);

#pragma once

#include <array>
#include <cstdint>
#include <variant>

class CRtCardDef;

// The four bytes of a channel's burst tone field as an encoder packet
// carries them (payload bytes 1 to 4).
using CBurstCode = std::array<uint8_t, 4>;

// What a paging format's BuildPacket aims at: nothing (build the packet from
// the call code), the channel card the built packet goes to, or a burst code
// written into the built packet. A null card counts as nothing.
using CEncoderTarget = std::variant<std::monostate, CRtCardDef*, CBurstCode>;

#pragma once

#include <cstdint>

#include "runtime/core/cards/CRtTrcInfo.h"

// The request state of a TRC's transmit words (the TRC's m_nState): what the
// position last asked of the channel's transmitter. The transmit keys and the
// phone patch both write it. The first three are the card's own.
namespace TransmitRequestState {
inline constexpr int32_t Idle = CTrcTransmitState::kRequestIdle;
inline constexpr int32_t UnkeySent = CTrcTransmitState::kUnkeySent;
inline constexpr int32_t KeySent = CTrcTransmitState::kKeySent;
inline constexpr int32_t Keyed = 4;
inline constexpr int32_t EncoderPage = 32;
inline constexpr int32_t LiveDtmf = 64;
inline constexpr int32_t PhonePatchKeySent = 512;
}  // namespace TransmitRequestState

#pragma once

#include <cstdint>

// The request state of a TRC's transmit words (the TRC's m_nState): what the
// position last asked of the channel's transmitter. The transmit keys and the
// phone patch both write it.
namespace TransmitRequestState {
inline constexpr int32_t Idle = 0;
inline constexpr int32_t UnkeySent = 1;
inline constexpr int32_t KeySent = 2;
inline constexpr int32_t Keyed = 4;
inline constexpr int32_t EncoderPage = 32;
inline constexpr int32_t LiveDtmf = 64;
inline constexpr int32_t PhonePatchKeySent = 512;
}  // namespace TransmitRequestState

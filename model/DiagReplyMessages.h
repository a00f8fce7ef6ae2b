#pragma once

#include <cstdint>

// The messages the background diagnostics post to a diagnostics dialog when
// a card's answer has been put in its reply slot (wParam 0, lParam 0). The
// dialog reads the answer from the slot.
namespace DiagReplyMessage {
inline constexpr uint32_t DamAudio = 1034;
inline constexpr uint32_t LoopTest = 1035;
inline constexpr uint32_t T1Test = 1036;
inline constexpr uint32_t Download = 1037;
inline constexpr uint32_t LineTest = 1057;
inline constexpr uint32_t SourceDest = 1058;
}  // namespace DiagReplyMessage

/*
 * Converts volumes and All Mute levels into the card's level byte and builds the command that
 * carries it. All conversions share the same split into coarse and fine steps and the same cap on
 * the magnitude.
 */
#include "runtime/keys/audio/SpeakerLevels.h"

#include <algorithm>
#include <cstdlib>

#include "model/CardOpcodes.h"
#include "runtime/core/device/CFunctionHndlr.h"

namespace {
constexpr int kMaxMagnitude = 127;
constexpr uint8_t kNegative = 0x80;
}  // namespace

uint8_t SpeakerCode(int speaker) {
    if (speaker < 0 || speaker >= kSpeakerCount) {
        return SpeakerCodes[kSpeakerUnselect];
    }
    return SpeakerCodes[static_cast<size_t>(speaker)];
}

uint8_t LevelMagnitude(int tenths) {
    const int a = std::abs(tenths);
    return static_cast<uint8_t>(std::min((a / 15) * 8 + (a % 15) / 2, kMaxMagnitude));
}

uint8_t VolumeToLevelCode(int percent, int minimum, int maximum) {
    const int lo = minimum;
    const int hi = std::max(maximum, minimum);
    // At 25 percent of 0 to 100, t is 25 and g is 120 - 239 = -119. The magnitude is 7 * 8 + 14 /
    // 2 = 63, and the sign bit makes it 0xBF.
    const int t = lo + ((hi - lo) * percent + 50) / 100;
    const int g = (t * 478 + 50) / 100 - 239;
    const uint8_t magnitude = LevelMagnitude(g);
    return g < 0 ? static_cast<uint8_t>(magnitude | kNegative) : magnitude;
}

uint8_t MutedSpeakerLevel(uint8_t stored, float muteDb) {
    // For -6 dB, a is 59 and d is 3 * 8 + 14 / 2 = 31; a stored 0x10 then gives 16 - 31 = -15,
    // returned as 0x8F.
    const int a = static_cast<int>((muteDb + 0.05F) * -10.0F);
    const int d = (a / 15) * 8 + (a % 15) / 2;
    const int v = stored & 0x7F;
    if ((stored & kNegative) != 0) {
        return static_cast<uint8_t>(std::min(v + d, kMaxMagnitude) | kNegative);
    }
    const int r = v - d;
    if (r < -kMaxMagnitude) {
        return 0xFF;
    }
    if (r < 0) {
        return static_cast<uint8_t>(-r | kNegative);
    }
    return static_cast<uint8_t>(std::min(r, kMaxMagnitude));
}

void PrepareSpeakerLevelCommand(CFunctionHndlr& sender, uint8_t speakerCode, uint8_t level) {
    uint8_t* packet = sender.NewPacketTo(kAddrLocalCic, CardOp::SpeakerLevel, 0, 2);
    packet[CardPacket::kHeaderSize] = speakerCode;
    packet[CardPacket::kHeaderSize + 1] = level;
}

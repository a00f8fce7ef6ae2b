/*
 * Turns slider positions into card levels and back, and works out the lower level of a muted
 * channel. PositionFromLevel searches with LevelFromPosition itself, so the two directions round
 * alike. GetMuteLevel takes the stored volume level and the card's mute setting and passes both to
 * MuteLevelFor.
 */
#include "runtime/keys/radio/ChannelVolumeLevels.h"

#include <algorithm>

#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/keys/core/ChannelState.h"

namespace {

// The card's channel volume runs from 0 to this level.
constexpr int kMaxChannelLevel = 15;
constexpr int kMaxPosition = 100;
}  // namespace

uint8_t LevelFromPosition(int position, int minPercent, int maxPercent) {
    const int p = std::clamp(position, 0, kMaxPosition);
    const int top = std::max(maxPercent, minPercent);
    // Both divisions round to nearest by adding 50: position 50 in range 20 to 80 gives 50
    // percent, then (750 + 50) / 100 = level 8.
    const int percent = minPercent + ((top - minPercent) * p + 50) / 100;
    return static_cast<uint8_t>(std::clamp((percent * kMaxChannelLevel + 50) / 100, 0, kMaxChannelLevel));
}

int PositionFromLevel(int level, int minPercent, int maxPercent) {
    const int low = std::max(minPercent, 0);
    const int high = std::min(maxPercent, kMaxPosition);
    if (high <= low) {
        return low;
    }
    // The level never falls as p rises, so the first hit is the lowest position: level 8 in range
    // 0 to 100 gives 50.
    for (int p = 0; p <= kMaxPosition; ++p) {
        if (LevelFromPosition(p, low, high) >= level) {
            return p;
        }
    }
    return kMaxPosition;
}

uint8_t MuteLevelFor(uint8_t volumeLevel, float positionMuteDb) {
    const int v = volumeLevel;
    if (v == 0) {
        return 0;
    }
    // The setting less half a dB, cut toward zero.
    const int p = static_cast<int>(positionMuteDb - 0.5F);
    // Volume 12 at -6 dB gives p = -6, e = -12 and level 10.
    const int e = p + 3 * v - (v <= 9 ? 45 : 42);
    if (e < -42) {
        return 0;
    }
    const int level = e <= -18 ? (2 * e + 93) / 6 : (2 * e + 87) / 6;
    return static_cast<uint8_t>(std::clamp(level, 0, kMaxChannelLevel));
}

uint8_t GetMuteLevel(CCardDef* card, int subIndex) {
    float positionMute = 0.0F;
    if (const auto* trc = dynamic_cast<const CTrcInfo*>(card)) {
        positionMute = trc->m_fPositionMuteLevel;
    } else if (const auto* tri = dynamic_cast<const CTriInfo*>(card)) {
        const CTriRcvrData* receiver = tri->GetRcvrData(subIndex);
        if (receiver == nullptr) {
            return 0;
        }
        positionMute = receiver->m_fPositionMuteLevel;
    } else {
        return 0;
    }
    return MuteLevelFor(GetChannelVolumeLevel(card, subIndex), positionMute);
}

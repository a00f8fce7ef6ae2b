#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Channel Volume key, a slider (its state is the position 0-100): sets
// its channel's listening level at this position within the channel's
// volume range. While dragged it sends at most one level command per 100 ms;
// the release sends the final level when it was held back, stores it and
// saves the local volumes. Grabbing the slider of a muted channel unmutes
// it. A selected channel's volume cannot be changed (operator message 360).
class CChannelVolumeHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChannelVolumeHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::ChannelVolume;
    // A current level that never matches, so the next level is sent.
    static constexpr uint8_t kNoLevel = 255;

    CChannelVolumeHndlr() = default;

    // The level command of the channel: opcode 81 to the own position, 4
    // bytes: sub-index << 4, card index, level (b's low byte), selected flag
    // (b's second byte).
    int PrepareCommand(int address, int b) override;
    int CanPress(int& event) override;
    // Press (1) grabs the slider, other non-zero events move it, 0 releases
    // it; the slider position comes in the last argument.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Another key moved the channel's volume (event 21, value = position):
    // the slider follows.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;

    // The level of a slider position within the channel's range.
    uint8_t LevelFromPosition(int position) const;
    // The slider position that stands for a level within the channel's range.
    int PositionFromLevel(int level) const;
    // Takes the position's level; sends it unless it is unchanged or the
    // last level command went less than 100 ms ago.
    void SetVolumeFromPosition(int position);
    // Unmutes the channel at its stored level and moves the channel's other
    // volume keys to the matching position.
    void UnmuteForVolume();

    uint8_t GetCurrentLevel() const { return m_byLevel; }

private:
    void SendLevel(uint8_t level);

    uint8_t m_byLevel = kNoLevel;
    uint32_t m_dwLastLevelTick = 0;
};

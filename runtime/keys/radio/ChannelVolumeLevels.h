#pragma once

#include <cstdint>

// Conversions between a channel's volume slider (position 0-100), its
// configured volume range (percent) and the level byte (0-15) the position
// card takes for the channel's audio.

// The level a slider position stands for: the position is clamped to
// 0-100, mapped into the channel's range (max taken as at least min), and
// the percent scaled to 0-15.
uint8_t LevelFromPosition(int position, int minPercent, int maxPercent);

// The slider position that stands for a stored level within the channel's
// range: the lowest position whose level reaches it (100 when none does).
// The range is cut to 0-100; equal (or crossed) limits give the lower one.
int PositionFromLevel(int level, int minPercent, int maxPercent);

// The level a muted channel plays at: its volume level lowered by the
// channel's Position Mute setting (dB, -60 to 0), about one step per 3 dB.
// A level of 0 stays 0; 0 dB leaves the level unchanged.
uint8_t MuteLevelFor(uint8_t volumeLevel, float positionMuteDb);

class CCardDef;

// The mute level of a channel (a TRC, or receiver n of a TRI): its stored
// volume level lowered by its Position Mute setting; 0 for other cards.
uint8_t GetMuteLevel(CCardDef* card, int subIndex);

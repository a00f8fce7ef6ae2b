#pragma once

class CCardArray;
class CCardDef;

// Whether channels may be operated, and the channels selected at this
// position. The results are operator message codes (0: go ahead); callers
// show them. Main thread only.

inline constexpr int kNoFrequency = -1;

// 0 when the TRC's channel may be operated: priority transmit at this
// position overrides everything; otherwise it must not be transmitting or
// waiting to, busied by another position (210) or by an active channel's
// busy lists (22), failed or standby (6, outside Demo Mode; also for no
// card), taken over (7), or asked for a frequency beyond its own (8).
int CheckChannelUsable(CCardDef* trc, int frequency = kNoFrequency);

// Fills `cards` (emptied first) with the usable TRCs of the selected
// channels, in order of selection, and returns 0 when every selected
// channel can transmit; else 200 (a gap in the selection), the first
// channel's CheckChannelUsable code, 10 (nothing selected), 31/32 (only
// receivers or channels without a card), 41/42 (a failed channel). With
// checkBusy: 20 when simultaneous select is on and two of them busy each
// other locally, else 22 when one is busied by an active channel. A full
// array ends the scan with what it holds.
int BuildSelectedChannelList(CCardArray& cards, bool checkBusy);

// Simultaneous select: several channels selected at once. Turning it on
// while a phone patch is on releases the patch with operator message 568.
void SetSimulSelectMode(bool on);
bool IsSimulSelectMode();

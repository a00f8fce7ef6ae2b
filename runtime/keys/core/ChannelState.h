#pragma once

#include <cstdint>

#include "runtime/core/cards/ChannelStatus.h"

class CCardDef;

// The per-position state of a channel kept in the runtime card objects. For
// a TRC the channel's value; for a TRI that of receiver n, n being the
// 1-based sub-index of the key's binding. Other cards (and null) read as
// the default given and ignore writes. Setters write the card and its linked
// redundant card. Main thread only; the cards lock their own fields.
// (GetChannelRxState and IsCardFailed come with the runtime core.)

// Selected at this position.
int GetChannelSelectState(CCardDef* card, int n);
// Sets the selected flag. Selecting a channel other than the phone patch's
// own (neither the card nor its partner is the patch's TRC) while a phone
// patch is on releases the patch with operator message 568. Then the local
// volumes are saved.
void SetChannelSelectState(int on, CCardDef* card, int n);
int IsChannelMuted(CCardDef* card, int n);
// Sets the muted flag, then saves the local volumes.
void SetChannelMuted(int on, CCardDef* card, int n);
// The volume level byte last sent to the card.
uint8_t GetChannelVolumeLevel(CCardDef* card, int n);
void SetChannelVolumeLevel(uint8_t level, CCardDef* card, int n);
void SetChannelVolumeStep(uint8_t step, CCardDef* card, int n);
// The configured volume range of the channel or of receiver n (1 to 3);
// 0 and 100 for other cards.
int GetChannelMinVolume(CCardDef* card, int n);
int GetChannelMaxVolume(CCardDef* card, int n);
// The configured receive level of the channel or of receiver n (1 to 3).
float GetChannelLevelSetting(CCardDef* card, int n);
// The patch group number (0: not patched), and the one before the last
// change (the group the channel is listed under in the patch registry).
uint8_t GetChannelPatchNumber(CCardDef* card, int n);
uint8_t GetChannelPrevPatchNumber(CCardDef* card, int n);
// A radio channel's patch group changed (location: sub-index << 16 | card
// index; the sub-index is a TRI's receiver, 0 for a TRC): the channel moves
// from the group it is listed under in the patch group registry to its
// current one, and event 162 tells its keys of each move (value group << 8,
// plus 1 for the group it joins). Nothing when the group did not change or
// there is no card.
void SetPatchGroupStatus(uint32_t location);

// Saves VULOCAL.SET of the current group (not forced).
void SaveChannelVolumes();

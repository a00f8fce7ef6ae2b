#pragma once

#include <array>
#include <cstdint>

#include "model/cards/CPodInfo.h"

// The position's 15 speakers and the card's speaker level byte.
//
// Speakers are numbered 0 to 14 in the configuration and the position
// state: 0 select, 1 unselect, 2 radio headset, 3 telephone headset, 4 to 13
// monitor 1 to 10, 14 ring sound. The card addresses a speaker by its code.
//
// The level byte is a gain in sign-and-magnitude form: bit 7 set means
// negative; the magnitude m (0 to 127) of a gain of g tenths of a dB is
// (|g| / 15) * 8 + (|g| % 15) / 2, so bits 6-3 count steps of 1.5 dB and
// bits 2-0 steps of 0.2 dB. 0xFF in the position state marks a speaker whose
// level was never set (it is also the lowest gain).

inline constexpr int kSpeakerCount = CPodInfo::kSpeakerCount;
inline constexpr int kSpeakerSelect = 0;
inline constexpr int kSpeakerUnselect = 1;
inline constexpr int kFirstMonitorSpeaker = 4;
inline constexpr int kLastMonitorSpeaker = 13;
inline constexpr int kSpeakerRing = 14;
inline constexpr uint8_t kLevelNotSet = 0xFF;

// The card's speaker code by speaker number.
inline constexpr std::array<uint8_t, kSpeakerCount> SpeakerCodes = {0, 1, 12, 13, 2,  3,  4, 5,
                                                                    6, 7, 8,  9,  10, 11, 19};

// The speaker code of a speaker number; speakers outside 0 to 14 get the
// unselect speaker's code.
uint8_t SpeakerCode(int speaker);

// The magnitude bits (0 to 127) of a gain of `tenths` tenths of a dB
// (taken as its absolute value, capped at 127).
uint8_t LevelMagnitude(int tenths);

// The level byte of a slider percentage within a speaker's minimum and
// maximum volume (percent): a maximum below the minimum is raised to it;
// t = lo + ((hi - lo) * p + 50) / 100, g = (t * 478 + 50) / 100 - 239 tenths
// of a dB (0 % of 0..100 is -23.9 dB, 50 % is 0 dB, 100 % is +23.9 dB).
uint8_t VolumeToLevelCode(int percent, int minimum, int maximum);

// A stored level byte lowered by an All Mute level (dB, -60 to 0): the
// attenuation a = int((muteDb + 0.05) * -10) tenths gives d = magnitude
// steps added to a negative level's magnitude (capped at 127) or taken off
// a positive one (going below zero flips the sign; below -127 gives 0xFF).
uint8_t MutedSpeakerLevel(uint8_t stored, float muteDb);

class CFunctionHndlr;

// Builds the set speaker level command in the sender's buffer: opcode 84 to
// the local CIC, sub-type 0, the speaker code and the level byte.
void PrepareSpeakerLevelCommand(CFunctionHndlr& sender, uint8_t speakerCode, uint8_t level);

#pragma once

#include <span>

// Choice texts of the speaker settings of the speaker and position volume
// keys. The index of a text is the value stored in the field; the editor
// finds a field's value by its text, so the texts stay as they are, blanks
// included.

// CSpeakerVolume speaker: 0 to 3 the fixed speakers, 4 to 13 the monitors,
// 14 the ring sound.
std::span<const char* const> SpeakerVolumeSpeakerChoices();
// CPosVolControl default speaker: 0 the unselect speaker, 1 to 10 the aux
// speakers.
std::span<const char* const> PositionDefaultSpeakerChoices();

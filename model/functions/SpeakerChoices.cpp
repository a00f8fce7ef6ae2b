/*
 * Supplies the speaker names offered for the volume keys, as views of static arrays that stay
 * valid for the whole run.
 */
#include "model/functions/SpeakerChoices.h"

namespace {

// Position is the stored value: "Monitor  1" is 4 and "Monitor 10" is 13, so new texts belong at
// the end.
const char* const kSpeakerVolumeSpeakers[] = {
    "Select Speaker", "Unselect Speaker", "Radio Headset", "Telephone Headset", "Monitor  1",
    "Monitor  2",     "Monitor  3",       "Monitor  4",    "Monitor  5",        "Monitor  6",
    "Monitor  7",     "Monitor  8",       "Monitor  9",    "Monitor 10",        "Ring Sound",
};

const char* const kPositionDefaultSpeakers[] = {
    "Unsel", "Aux 1", "Aux 2", "Aux 3", "Aux 4", "Aux 5", "Aux 6", "Aux 7", "Aux 8", "Aux 9", "Aux 10",
};

}  // namespace

std::span<const char* const> SpeakerVolumeSpeakerChoices() {
    return kSpeakerVolumeSpeakers;
}

std::span<const char* const> PositionDefaultSpeakerChoices() {
    return kPositionDefaultSpeakers;
}

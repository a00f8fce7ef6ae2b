/*
 * Supplies the fixed text lists behind the enumerated channel, ANI and audio settings. Each
 * accessor returns a span over a constant array that lives as long as the program, so callers may
 * keep the span. Inserting or reordering a text changes the meaning of values already stored.
 */
#include "model/functions/ChannelChoices.h"

namespace {

const char* const kAniDisplayTypes[] = {"Call Display", "Emergency Message"};

const char* const kAudioDistributionTypes[] = {"SELECT DISTRIBUTION", "UNSELECT DISTRIBUTION"};

// Index 0 is the current frequency, so the index equals the frequency number: 16 gives "Frequency
// 16". Single digits are padded with a second blank.
const char* const kChannelCellFrequencies[] = {
    "Current Frequency", "Frequency  1", "Frequency  2", "Frequency  3", "Frequency  4", "Frequency  5",
    "Frequency  6",      "Frequency  7", "Frequency  8", "Frequency  9", "Frequency 10", "Frequency 11",
    "Frequency 12",      "Frequency 13", "Frequency 14", "Frequency 15", "Frequency 16",
};

const char* const kChannelCellBurstTypes[] = {"Current Burst", "Single", "DTMF"};

const char* const kChannelCellDisplayFormats[] = {
    "THREE LINES   (N-S-C)",
    "FOUR LINES A  (N-N-S-C)",
    "FOUR LINES B  (N-S-S-C)",
    "FIVE LINES       (N-N-S-S-C)",
};

// Differs from the cell frequency list only at index 0, which rotates here.
const char* const kChannelFrequencies[] = {
    "Rotate",       "Frequency  1", "Frequency  2", "Frequency  3", "Frequency  4", "Frequency  5",
    "Frequency  6", "Frequency  7", "Frequency  8", "Frequency  9", "Frequency 10", "Frequency 11",
    "Frequency 12", "Frequency 13", "Frequency 14", "Frequency 15", "Frequency 16",
};

}  // namespace

std::span<const char* const> AniDisplayTypeChoices() {
    return kAniDisplayTypes;
}

std::span<const char* const> AudioDistributionTypeChoices() {
    return kAudioDistributionTypes;
}

std::span<const char* const> ChannelCellFrequencyChoices() {
    return kChannelCellFrequencies;
}

std::span<const char* const> ChannelCellBurstTypeChoices() {
    return kChannelCellBurstTypes;
}

std::span<const char* const> ChannelCellDisplayFormatChoices() {
    return kChannelCellDisplayFormats;
}

std::span<const char* const> ChannelFrequencyChoices() {
    return kChannelFrequencies;
}

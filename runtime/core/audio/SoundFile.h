#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "runtime/core/audio/CAudioDevice.h"

// A sound file's 16-bit samples (interleaved by channel) and their format.
struct SSoundFile {
    SAudioFormat format;
    std::vector<int16_t> samples;
};

// Reads a sound file (any format the sound file library knows) of at most
// `maxSamples` samples; false when it is missing, not a sound file, empty
// or longer.
bool ReadSoundFile(const std::filesystem::path& path, SSoundFile& sound, int64_t maxSamples);

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// A WAV file as libsndfile reads it: its format and its samples.
struct SWavReadBack {
    int channels = 0;
    int sampleRate = 0;
    int format = 0;  // libsndfile's format word
    std::vector<int16_t> samples;
};

// Nothing when libsndfile cannot open the file.
std::optional<SWavReadBack> ReadWav(const std::filesystem::path& path);
// True when the file is mono, 11025 Hz, 16-bit PCM WAV.
bool IsRecorderFormat(const SWavReadBack& wav);

// `count` bytes of 16-bit samples that tell blocks apart: sample i of block
// `block` is block * 1000 + i % 1000.
std::vector<uint8_t> MarkedBlock(int block, size_t count);
// The samples of MarkedBlock.
std::vector<int16_t> MarkedSamples(int block, size_t count);

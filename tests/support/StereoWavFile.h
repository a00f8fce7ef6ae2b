#pragma once

// Writes a 16-bit stereo WAV with libsndfile: the scripted sound input of
// the tests and benchmarks that run the position program with the
// in-memory sound card. Header only, so test_support itself needs no
// libsndfile; the includer links it.

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

// frames frames at rate Hz; sample(frame) gives the left and right samples.
// False when the file cannot be written whole.
template <typename SampleFn>
bool WriteStereoWav(const std::filesystem::path& path, int rate, int frames, SampleFn sample) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * 2);
    for (int frame = 0; frame < frames; ++frame) {
        const std::pair<int16_t, int16_t> pair = sample(frame);
        samples.push_back(pair.first);
        samples.push_back(pair.second);
    }
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    return sf_close(file) == 0 && written == frames;
}

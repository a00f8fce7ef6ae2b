/*
 * Reads WAV files back through libsndfile, independent of the recorder's own WAV code, and makes
 * the numbered sample patterns that tests compare them with.
 */
#include "tests/runtime_core_recorder/WavReadBack.h"

#include <sndfile.h>

std::optional<SWavReadBack> ReadWav(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return std::nullopt;
    }
    SWavReadBack wav;
    wav.channels = info.channels;
    wav.sampleRate = info.samplerate;
    wav.format = info.format;
    wav.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read =
        sf_read_short(file, wav.samples.data(), static_cast<sf_count_t>(wav.samples.size()));
    // Keeps what was really read, so a file that ends before its stated frame count shows up as
    // too few samples.
    wav.samples.resize(static_cast<size_t>(read));
    sf_close(file);
    return wav;
}

bool IsRecorderFormat(const SWavReadBack& wav) {
    return wav.channels == 1 && wav.sampleRate == 11025 && wav.format == (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

std::vector<uint8_t> MarkedBlock(int block, size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i + 1 < count; i += 2) {
        // The formula must match the one in MarkedSamples. Block 2 runs from 2000 to 2999, so
        // neighbouring blocks share no value.
        const auto sample = static_cast<uint16_t>(block * 1000 + static_cast<int>((i / 2) % 1000));
        bytes[i] = static_cast<uint8_t>(sample & 0xFF);
        bytes[i + 1] = static_cast<uint8_t>(sample >> 8);
    }
    return bytes;
}

std::vector<int16_t> MarkedSamples(int block, size_t count) {
    std::vector<int16_t> samples(count / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(block * 1000 + static_cast<int>(i % 1000));
    }
    return samples;
}

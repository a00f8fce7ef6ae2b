/*
 * Loads a whole sound file into memory as 16-bit samples through libsndfile, checking the size its
 * header gives before reserving memory.
 */
#include "runtime/core/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>

bool ReadSoundFile(const std::filesystem::path& path, SSoundFile& sound, int64_t maxSamples) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return false;
    }
    // Counts samples, not frames: 1000 stereo frames make 2000, and the limit applies to that
    // number.
    const sf_count_t total = info.frames * info.channels;
    bool ok = info.channels > 0 && info.samplerate > 0 && total > 0 && total <= maxSamples;
    if (ok) {
        sound.format = {info.channels, info.samplerate};
        sound.samples.resize(static_cast<size_t>(total));
        const sf_count_t read = sf_read_short(file, sound.samples.data(), total);
        // Fewer samples than announced may arrive; the list is cut to those read, and only an
        // empty one fails.
        sound.samples.resize(static_cast<size_t>(std::max<sf_count_t>(read, 0)));
        ok = !sound.samples.empty();
    }
    sf_close(file);
    return ok;
}

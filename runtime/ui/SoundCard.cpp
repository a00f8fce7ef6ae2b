/*
 * Tries the sources of sound in a fixed order: a given loop file, then the profile's setting, then
 * the machine's own card through PortAudio. MemoryCard builds the in-memory device for the first
 * two and also stands in when PortAudio opens nothing, so the caller gets a device on every path.
 * Each path logs its choice.
 */
#include "runtime/ui/SoundCard.h"

#include <string>

#include "platform/CProfile.h"
#include "platform/Log.h"
#include "runtime/core/audio/CPacedMemoryAudioDevice.h"
#include "runtime/core/audio/CPortAudioDevice.h"
#include "runtime/core/audio/SoundFile.h"

namespace {

// An hour of stereo at the recorder's rate.
constexpr int64_t kMaxLoopSamples = int64_t{3600} * 11025 * 2;

std::unique_ptr<CAudioDevice> MemoryCard(const std::filesystem::path& inputLoop) {
    auto device = std::make_unique<CPacedMemoryAudioDevice>();
    device->Start();
    if (inputLoop.empty()) {
        return device;
    }
    SSoundFile sound;
    if (!ReadSoundFile(inputLoop, sound, kMaxLoopSamples)) {
        // Not fatal: the device is already started and is returned without a loop.
        LogLine("Sound card input " + inputLoop.string() + " cannot be read; the input hears silence");
        return device;
    }
    // The loop is fed as interleaved stereo, so each mono sample is doubled: a, b becomes a, a, b,
    // b.
    if (sound.format.channels == 1) {
        // One channel is heard on both sides.
        std::vector<int16_t> stereo;
        stereo.reserve(sound.samples.size() * 2);
        for (const int16_t sample : sound.samples) {
            stereo.push_back(sample);
            stereo.push_back(sample);
        }
        sound.samples = std::move(stereo);
    }
    device->LoopInput(std::move(sound.samples));
    return device;
}

}  // namespace

std::unique_ptr<CAudioDevice> MakeSoundCard(const CProfile& profile, const std::filesystem::path& inputLoop) {
    // Checked first, so a loop file wins even over a "soundcard" setting of 1.
    if (!inputLoop.empty()) {
        LogLine("Sound card: in memory, its input hearing " + inputLoop.string());
        return MemoryCard(inputLoop);
    }
    if (profile.GetInt("intrecorder", "soundcard", 1) == 0) {
        LogLine("Sound card: in memory (\"soundcard\" is 0)");
        return MemoryCard({});
    }
    std::string why;
    // A null device means none could be opened; the reason left in why goes into the log line
    // below.
    if (std::unique_ptr<CPortAudioDevice> device = CPortAudioDevice::Open(why)) {
        LogLine("Sound card: input \"" + device->InputName() + "\", output \"" + device->OutputName() + "\"");
        return device;
    }
    LogLine("No sound card (" + why + "); sounds and recordings use one in memory");
    return MemoryCard({});
}

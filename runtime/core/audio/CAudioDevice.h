#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

// Why a sound card call failed, as the operator's messages tell them apart.
enum class EAudioError { none, badDevice, allocated, noDriver, noMemory, badFormat, syncError, other };

struct SAudioFormat {
    int channels = 1;
    int sampleRate = 11025;
};

// An open output stream of the sound card: buffers are queued and played in
// turn; the device reports each buffer done through the stream's callback.
class CAudioOutput {
public:
    virtual ~CAudioOutput() = default;
    // The stream's handle, as its done reports carry it.
    virtual int Handle() const = 0;
    // Queues a buffer of 16-bit samples (interleaved by channel).
    virtual EAudioError Write(std::span<const int16_t> samples) = 0;
    // Drops what is queued; each dropped buffer is reported done.
    virtual void Reset() = 0;
};

// The sound card. A done callback runs on the device's own thread: it may
// only post a notification to the main thread.
class CAudioDevice {
public:
    using CDoneCallback = std::function<void(int handle)>;

    virtual ~CAudioDevice() = default;
    // Opens the default output with the format; null and the reason when it
    // cannot.
    virtual std::unique_ptr<CAudioOutput> OpenOutput(const SAudioFormat& format, CDoneCallback done,
                                                     EAudioError& error) = 0;
};

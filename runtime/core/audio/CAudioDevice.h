#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

// Why a sound card call failed, as the operator's messages tell them apart.
enum class EAudioError {
    none,
    badDevice,
    allocated,
    noDriver,
    noMemory,
    badFormat,
    syncError,
    invalidHandle,
    unprepared,
    other
};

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

// An open input stream of the sound card: the owner's buffers are filled
// in the order they were added; each full buffer is reported done through
// the stream's callback, and the owner reads it only after that report and
// adds it again when it is done with it.
class CAudioInput {
public:
    virtual ~CAudioInput() = default;
    virtual int Handle() const = 0;
    // Adds an empty buffer of 16-bit samples (interleaved by channel) to be
    // filled; it must stay alive until it is reported done or the stream
    // is reset.
    virtual EAudioError AddBuffer(std::span<int16_t> buffer) = 0;
    virtual EAudioError Start() = 0;
    // Samples already in the buffer being filled now: the owner may read
    // that much of it before its done report.
    virtual size_t Filled() const = 0;
    // Stops filling and gives every buffer back without a done report.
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
    // Opens the default input with the format; null and the reason when it
    // cannot.
    virtual std::unique_ptr<CAudioInput> OpenInput(const SAudioFormat& format, CDoneCallback done,
                                                   EAudioError& error) = 0;
};

#pragma once

#include <memory>
#include <string>

#include "runtime/core/audio/CAudioDevice.h"

// The position's sound card through PortAudio, on whatever the machine
// offers (ALSA, JACK, PulseAudio or PipeWire through their ALSA devices):
// the default input and output devices, 16-bit samples. Every stream is a
// stream of its own, so input and output run at the same time (full
// duplex). Buffers are played and filled on PortAudio's callback thread,
// which only copies samples and reports done buffers.
class CPortAudioDevice final : public CAudioDevice {
public:
    // Starts PortAudio; null and the reason in `why` when it cannot start
    // or the machine has no default input or no default output device.
    static std::unique_ptr<CPortAudioDevice> Open(std::string& why);
    ~CPortAudioDevice() override;
    CPortAudioDevice(const CPortAudioDevice&) = delete;
    CPortAudioDevice& operator=(const CPortAudioDevice&) = delete;

    std::unique_ptr<CAudioOutput> OpenOutput(const SAudioFormat& format, CDoneCallback done,
                                             EAudioError& error) override;
    std::unique_ptr<CAudioInput> OpenInput(const SAudioFormat& format, CDoneCallback done,
                                           EAudioError& error) override;

    // The names of the default input and output devices.
    std::string InputName() const;
    std::string OutputName() const;

private:
    CPortAudioDevice() = default;
    int m_nextHandle = 1;
};

/*
 * Plays and records through PortAudio's default devices. The device starts the library in Open and
 * ends it in its destructor; in between it hands out output and input objects, each with its own
 * stream and queue. Callers put buffers into the queue, PortAudio's callback moves samples between
 * the queue and the sound card, and each finished buffer is reported through the done callback
 * with the object's handle. An output runs from the moment it is opened, while an input waits for
 * Start.
 */
#include "runtime/core/audio/CPortAudioDevice.h"

#include <fcntl.h>
#include <portaudio.h>
#include <unistd.h>

#include <utility>

#include "runtime/core/audio/CAudioBufferQueues.h"

namespace {

// The sound libraries under PortAudio print every device they fail to find
// while PortAudio looks for devices (a machine without a sound card lists a
// screenful); the outcome is told in one line by the caller instead.
class CQuietStandardError {
public:
    // The redirection holds for the whole process: what other threads print to standard error is
    // lost too while this object lives, so its scope should stay short.
    CQuietStandardError() : m_saved(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, because otherwise it could not be put
        // back.
        if (m_saved >= 0 && null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        // After dup2, standard error holds its own reference to the null device, so this
        // descriptor is not needed any longer.
        if (null >= 0) {
            ::close(null);
        }
    }
    ~CQuietStandardError() {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    // A copy would restore and close the same saved descriptor twice.
    CQuietStandardError(const CQuietStandardError&) = delete;
    CQuietStandardError& operator=(const CQuietStandardError&) = delete;

private:
    int m_saved;
};

// Narrows PortAudio's codes to the reasons callers of the audio interface know. Several codes
// share one reason, so the exact code cannot be recovered from the result.
EAudioError ToAudioError(PaError error) {
    switch (error) {
        case paNoError:
            return EAudioError::none;
        case paInvalidDevice:
        case paBadIODeviceCombination:
            return EAudioError::badDevice;
        case paDeviceUnavailable:
            return EAudioError::allocated;
        case paNotInitialized:
        case paHostApiNotFound:
        case paInvalidHostApi:
            return EAudioError::noDriver;
        case paInsufficientMemory:
            return EAudioError::noMemory;
        case paInvalidSampleRate:
        case paSampleFormatNotSupported:
        case paInvalidChannelCount:
            return EAudioError::badFormat;
        case paTimedOut:
            return EAudioError::syncError;
        case paBadStreamPtr:
            return EAudioError::invalidHandle;
        default:
            return EAudioError::other;
    }
}

// One PortAudio stream in one direction, opened on the default device of
// that direction and closed with the object.
class CPaStream {
public:
    ~CPaStream() {
        // Still null when Open found no default device. Aborting drops sound not yet played, where
        // Pa_StopStream would wait for it.
        if (m_stream != nullptr) {
            Pa_AbortStream(m_stream);
            Pa_CloseStream(m_stream);
        }
    }

    // Opens the stream without starting it. The object behind the user pointer must stay in place
    // until the stream is closed, since the callback works on it.
    PaError Open(bool input, const SAudioFormat& format, PaStreamCallback* callback, void* user) {
        PaStreamParameters parameters{};
        parameters.device = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
        if (parameters.device == paNoDevice) {
            return paInvalidDevice;
        }
        const PaDeviceInfo* info = Pa_GetDeviceInfo(parameters.device);
        parameters.channelCount = format.channels;
        parameters.sampleFormat = paInt16;
        // The high latency of the device gives more room against gaps at the price of delay; 0.1
        // second is used when PortAudio has no information on the device.
        parameters.suggestedLatency =
            info == nullptr ? 0.1 : (input ? info->defaultHighInputLatency : info->defaultHighOutputLatency);
        // Parameters for one side and null for the other make a one-way stream. The block size is
        // left to PortAudio, so the callback must accept a varying number of frames.
        return Pa_OpenStream(&m_stream, input ? &parameters : nullptr, input ? nullptr : &parameters,
                             format.sampleRate, paFramesPerBufferUnspecified, paNoFlag, callback, user);
    }

    // PortAudio returns an error for starting a stream that already runs, so a repeated Start is
    // answered with success here.
    PaError Start() { return Pa_IsStreamActive(m_stream) == 1 ? paNoError : Pa_StartStream(m_stream); }
    void Stop() {
        // Pa_IsStreamStopped gives a negative code on an error, so only a clear 0 leads to the
        // abort.
        if (Pa_IsStreamStopped(m_stream) == 0) {
            Pa_AbortStream(m_stream);
        }
    }

private:
    PaStream* m_stream = nullptr;
};

class CPortAudioOutput final : public CAudioOutput {
public:
    CPortAudioOutput(int handle, int channels, CAudioDevice::CDoneCallback done)
        : m_handle(handle), m_channels(channels), m_done(std::move(done)) {}
    ~CPortAudioOutput() override { m_stream.reset(); }

    EAudioError Open(const SAudioFormat& format) {
        m_stream = std::make_unique<CPaStream>();
        // Once started, the callback can run on its own thread before this method returns; the
        // queue and the done callback it uses exist since construction.
        PaError error = m_stream->Open(false, format, &CPortAudioOutput::Callback, this);
        if (error == paNoError) {
            // The stream plays silence until a buffer is queued.
            error = m_stream->Start();
        }
        return ToAudioError(error);
    }

    int Handle() const override { return m_handle; }

    EAudioError Write(std::span<const int16_t> samples) override {
        m_queue.Push(samples);
        return EAudioError::none;
    }

    // Dropped buffers are reported on the calling thread, while Callback reports on PortAudio's,
    // so the done callback has to cope with both. The stream itself keeps running.
    void Reset() override {
        for (int dropped = m_queue.Clear(); dropped > 0; --dropped) {
            m_done(m_handle);
        }
    }

private:
    static int Callback(const void* /*input*/, void* output, unsigned long frames,
                        const PaStreamCallbackTimeInfo* /*time*/, PaStreamCallbackFlags /*flags*/,
                        void* user) {
        auto& self = *static_cast<CPortAudioOutput*>(user);
        // PortAudio counts frames, the queue samples: 256 stereo frames are 512 samples. The
        // channel count must match the format the stream was opened with; OpenOutput takes both
        // from the same format.
        const std::span<int16_t> out(static_cast<int16_t*>(output),
                                     frames * static_cast<size_t>(self.m_channels));
        // One block may finish several short buffers, and each needs its own report.
        for (int done = self.m_queue.Pull(out); done > 0; --done) {
            self.m_done(self.m_handle);
        }
        // Keeps the stream going with or without queued buffers, so a later Write needs no
        // restart.
        return paContinue;
    }

    int m_handle;
    int m_channels;
    CAudioDevice::CDoneCallback m_done;
    CAudioOutputQueue m_queue;
    // Closed first, so no callback runs on a half-destroyed object.
    std::unique_ptr<CPaStream> m_stream;
};

class CPortAudioInput final : public CAudioInput {
public:
    CPortAudioInput(int handle, int channels, CAudioDevice::CDoneCallback done)
        : m_handle(handle), m_channels(channels), m_done(std::move(done)) {}
    // The stream goes before the queue and the done callback that its callback uses.
    ~CPortAudioInput() override { m_stream.reset(); }

    EAudioError Open(const SAudioFormat& format) {
        m_stream = std::make_unique<CPaStream>();
        return ToAudioError(m_stream->Open(true, format, &CPortAudioInput::Callback, this));
    }

    int Handle() const override { return m_handle; }

    EAudioError AddBuffer(std::span<int16_t> buffer) override {
        m_queue.Add(buffer);
        return EAudioError::none;
    }

    // Needs Open first, which creates the stream object.
    EAudioError Start() override { return ToAudioError(m_stream->Start()); }

    size_t Filled() const override { return m_queue.Filled(); }

    void Reset() override {
        // Stopping first keeps the callback from filling buffers while the caller takes them back.
        // Unlike the output's Reset, this reports nothing done, and Start must be called again
        // afterwards.
        m_stream->Stop();
        m_queue.Clear();
    }

private:
    static int Callback(const void* input, void* /*output*/, unsigned long frames,
                        const PaStreamCallbackTimeInfo* /*time*/, PaStreamCallbackFlags /*flags*/,
                        void* user) {
        auto& self = *static_cast<CPortAudioInput*>(user);
        if (input != nullptr) {
            const std::span<const int16_t> in(static_cast<const int16_t*>(input),
                                              frames * static_cast<size_t>(self.m_channels));
            for (int done = self.m_queue.Push(in); done > 0; --done) {
                self.m_done(self.m_handle);
            }
        }
        return paContinue;
    }

    int m_handle;
    int m_channels;
    CAudioDevice::CDoneCallback m_done;
    CAudioInputQueue m_queue;
    std::unique_ptr<CPaStream> m_stream;
};

std::string DeviceName(PaDeviceIndex index) {
    const PaDeviceInfo* info = index == paNoDevice ? nullptr : Pa_GetDeviceInfo(index);
    // Empty when there is no device or it has no name. The text is copied, since PortAudio owns
    // the original.
    return info != nullptr && info->name != nullptr ? std::string(info->name) : std::string();
}

}  // namespace

std::unique_ptr<CPortAudioDevice> CPortAudioDevice::Open(std::string& why) {
    PaError error = paNoError;
    {
        // Lives only for this block, so standard error is back before the outcome is reported.
        const CQuietStandardError quiet;
        error = Pa_Initialize();
    }
    // No device object exists yet, so Pa_Terminate is not called for a start that failed.
    if (error != paNoError) {
        why = std::string("the sound library did not start: ") + Pa_GetErrorText(error);
        return nullptr;
    }
    // From here the device owns the library's start and ends it.
    std::unique_ptr<CPortAudioDevice> device(new CPortAudioDevice());
    // The input is checked first, so a machine with neither device gets the message about the
    // input. Returning null destroys the device object, and its destructor ends the library again.
    if (Pa_GetDefaultInputDevice() == paNoDevice || Pa_GetDefaultOutputDevice() == paNoDevice) {
        why = Pa_GetDefaultInputDevice() == paNoDevice ? "no sound input device" : "no sound output device";
        return nullptr;
    }
    return device;
}

CPortAudioDevice::~CPortAudioDevice() {
    // Inputs and outputs must be gone by now: Pa_Terminate closes streams still open, and their
    // own destructors would then work on dead pointers.
    Pa_Terminate();
}

std::string CPortAudioDevice::InputName() const {
    return DeviceName(Pa_GetDefaultInputDevice());
}

std::string CPortAudioDevice::OutputName() const {
    return DeviceName(Pa_GetDefaultOutputDevice());
}

std::unique_ptr<CAudioOutput> CPortAudioDevice::OpenOutput(const SAudioFormat& format, CDoneCallback done,
                                                           EAudioError& error) {
    // Inputs and outputs share the counter, and a number is used up even when opening fails.
    auto output = std::make_unique<CPortAudioOutput>(m_nextHandle++, format.channels, std::move(done));
    error = output->Open(format);
    // On failure the object is destroyed on return, which also closes a stream that opened but did
    // not start.
    return error == EAudioError::none ? std::move(output) : nullptr;
}

std::unique_ptr<CAudioInput> CPortAudioDevice::OpenInput(const SAudioFormat& format, CDoneCallback done,
                                                         EAudioError& error) {
    auto input = std::make_unique<CPortAudioInput>(m_nextHandle++, format.channels, std::move(done));
    error = input->Open(format);
    return error == EAudioError::none ? std::move(input) : nullptr;
}

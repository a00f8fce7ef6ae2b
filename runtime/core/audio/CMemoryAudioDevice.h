#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "runtime/core/audio/CAudioDevice.h"

// A sound card in memory, for a position without one and for the tests:
// what is played is kept, input comes from a script, buffers are done when
// the owner says so, and the next call of a kind can be made to fail with
// any reason.
class CMemoryAudioDevice : public CAudioDevice {
public:
    std::unique_ptr<CAudioOutput> OpenOutput(const SAudioFormat& format, CDoneCallback done,
                                             EAudioError& error) override;
    std::unique_ptr<CAudioInput> OpenInput(const SAudioFormat& format, CDoneCallback done,
                                           EAudioError& error) override;

    // The next OpenOutput (OpenInput, AddBuffer, Start of an input, Write of
    // an output) fails with `error`.
    void FailNextOpen(EAudioError error);
    void FailNextInputOpen(EAudioError error);
    void FailNextInputAdd(EAudioError error);
    void FailNextInputStart(EAudioError error);
    void FailNextWrite(EAudioError error);
    // Reports every queued buffer of every open output done.
    void FinishBuffers();
    // Every open output plays `milliseconds` more of what it queued, at its
    // own rate, as a card would in that time: the buffers played to their
    // end are done.
    void PlayFor(uint32_t milliseconds);
    // Played samples are kept for the tests; a position without a sound
    // card keeps none.
    void SetKeepPlayed(bool keep);

    // Samples (interleaved by channel) the input hears next, after those
    // scripted before; once they run out the input hears silence.
    void ScriptInput(std::span<const int16_t> samples);
    // Scripted samples not yet heard.
    size_t ScriptedInput() const;
    // The started inputs hear `samples` more samples: their buffers fill in
    // turn, and each full one is reported done.
    void DeliverInput(size_t samples);

    // Every sample written to any output, in order.
    std::vector<int16_t> Played() const;
    SAudioFormat LastFormat() const;
    SAudioFormat LastInputFormat() const;
    int OpenOutputs() const;
    int OpenInputs() const;
    // Buffers added to open inputs and not yet done.
    int QueuedInputBuffers() const;

private:
    friend class CMemoryAudioOutput;
    friend class CMemoryAudioInput;
    struct SStream {
        int handle = 0;
        CDoneCallback done;
        int channels = 1;
        int sampleRate = 11025;
        uint64_t playClock = 0;  // thousandths of a frame not yet played
        // Samples of each queued buffer not yet played.
        std::deque<size_t> pending;
        bool open = true;
    };
    struct SInputStream {
        int handle = 0;
        CDoneCallback done;
        std::deque<std::span<int16_t>> buffers;
        size_t filled = 0;  // of the first buffer
        bool started = false;
        bool open = true;
    };

    mutable std::mutex m_lock;
    EAudioError m_nextOpenError = EAudioError::none;
    EAudioError m_nextInputOpenError = EAudioError::none;
    EAudioError m_nextInputAddError = EAudioError::none;
    EAudioError m_nextInputStartError = EAudioError::none;
    EAudioError m_nextWriteError = EAudioError::none;
    int m_nextHandle = 1;
    bool m_keepPlayed = true;
    SAudioFormat m_lastFormat;
    SAudioFormat m_lastInputFormat;
    std::vector<int16_t> m_played;
    std::deque<int16_t> m_script;
    std::deque<std::shared_ptr<SStream>> m_streams;
    std::deque<std::shared_ptr<SInputStream>> m_inputs;
};

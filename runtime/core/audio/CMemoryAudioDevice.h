#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/core/audio/CAudioDevice.h"

// A sound card in memory, for a position without one and for the tests:
// what is played is kept, buffers are done when the owner says so, and the
// next open can be made to fail with any reason.
class CMemoryAudioDevice : public CAudioDevice {
public:
    std::unique_ptr<CAudioOutput> OpenOutput(const SAudioFormat& format, CDoneCallback done,
                                             EAudioError& error) override;

    // The next OpenOutput fails with `error`.
    void FailNextOpen(EAudioError error);
    // Reports every queued buffer of every open stream done.
    void FinishBuffers();

    // Every sample written to any output, in order.
    std::vector<int16_t> Played() const;
    SAudioFormat LastFormat() const;
    int OpenOutputs() const;

private:
    friend class CMemoryAudioOutput;
    struct SStream {
        int handle = 0;
        CDoneCallback done;
        int pending = 0;
        bool open = true;
    };

    mutable std::mutex m_lock;
    EAudioError m_nextOpenError = EAudioError::none;
    int m_nextHandle = 1;
    SAudioFormat m_lastFormat;
    std::vector<int16_t> m_played;
    std::deque<std::shared_ptr<SStream>> m_streams;
};
